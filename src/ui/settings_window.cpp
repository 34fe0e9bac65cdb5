/*
 * Builds the settings window as one list of text lines and draws it as a single bordered paragraph
 * over a cleared rectangle. The messages are wrapped before anything is placed, because the number
 * of rows they take sets the window's height. The lines then follow from top to bottom: the
 * welcome text if wanted, one line per entry of app::settings_rows::ROWS, and the footer with the
 * messages. The settings and the app are only read; what changes is the frame and the overlay
 * rectangle in the screen map.
 */
#include "ui/settings_window.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include "app/settings_rows.hpp"
#include "ostrel/model/endpoints.hpp"
#include "source/registry.hpp"
#include "tui/widgets/clear.hpp"
#include "tui/widgets/paragraph.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace ui::settings_window {

namespace {

using app::SettingsRow;
using tui::Modifier;
using RowKind = SettingsRow::Kind;

constexpr int MAX_WIDTH = 74;
constexpr int LABEL_WIDTH = 14;
constexpr std::string_view CURSOR = "▏";

std::string pad_right(std::string_view text, std::size_t width) {
  std::string out;
  return util::append_padded(out, text, width);
}

std::string choice(std::string_view value) { return "‹ " + std::string(value) + " ›"; }

struct RowText {
  std::string value;
  std::string hint;
};

std::string source_hint(std::string_view name) {
  const auto* info = source::registry::find(name);
  // An unknown source name gets Yahoo's description; the hint is empty only when that entry is not
  // found either.
  if (info == nullptr) info = source::registry::find("yahoo");
  return info == nullptr ? std::string() : info->description;
}

// A key's value and hint. The key itself is never shown: while it is typed the buffer is
// masked like the stored value, so a pasted key cannot be read off the screen.
RowText key_row(const app::SettingsState& state, const config::KeyField& field, bool editing) {
  // A key without an entry is treated like an empty one, so both show as "(not set)".
  const auto found = state.key_values.find(std::string(field.name));
  const std::string_view stored =
      found == state.key_values.end() ? std::string_view() : std::string_view(found->second);
  RowText text;
  if (editing) {
    // An empty buffer shows just the cursor, since mask_key would put "(not set)" in front of it.
    // Passing data() as a C string works because CURSOR views a whole literal, which ends in a
    // null character.
    text.value = (state.buffer.empty() ? std::string() : mask_key(state.buffer)) + CURSOR.data();
  } else {
    text.value = mask_key(util::trim(stored));
  }
  // Tested first, so a key that the environment supplies shows the override and not the advice on
  // getting one.
  if (state.env_keys.contains(std::string(field.name))) {
    text.hint = "(env " + std::string(field.env) + " overrides this)";
  } else if (field.name == config::OSTREL_KEY.name && util::is_blank(stored)) {
    text.hint = "get free on " + std::string(ostrel::SITE_HOST) + "/developers";
  }
  return text;
}

RowText row_text(const app::SettingsState& state, const SettingsRow& row, bool editing) {
  switch (row.kind) {
    case RowKind::Source:
      return {choice(state.source_name), source_hint(state.source_name)};
    case RowKind::Key:
      return key_row(state, row.key, editing);
    case RowKind::Every:
      // While editing, the buffer appears as typed, without the unit: "5▏" becomes "5s" once 5 is
      // the stored text.
      return {editing ? state.buffer + std::string(CURSOR) : state.every_text + "s",
              "price refresh interval, seconds (min 2)"};
    case RowKind::NewsOpen:
      // Every value other than "original" is described as opening the article page.
      return {choice(state.link_target),
              state.link_target == "original"
                  ? std::string("enter opens the source site")
                  : "enter opens the article page on " + std::string(ostrel::SITE_HOST)};
    case RowKind::Theme:
      return {choice(state.theme_name), "color preset; p / P cycle it anywhere"};
    case RowKind::Save:
      // Save has neither value nor hint. add_rows draws it by itself and does not call this
      // function for it; the case is there to name every kind in the switch.
      break;
  }
  return {};
}

void add_welcome(std::vector<tui::Line>& lines, const theme::Theme& theme) {
  lines.emplace_back(" Welcome to ostrel-tui.", tui::modifier(Modifier::Bold));
  lines.emplace_back(" Prices work out of the box via Yahoo, no key needed.");
  lines.emplace_back(" The News and Insider views use the Ostrel API: get a free key at");
  lines.push_back(tui::Line{tui::Span(" "), tui::Span(ostrel::site_origin(), tui::fg(theme.accent)),
                            tui::Span(" (Account -> API keys) and paste it below.")});
  lines.emplace_back("");
}

void add_rows(std::vector<tui::Line>& lines, const app::SettingsState& state,
              const theme::Theme& theme) {
  const auto& rows = app::settings_rows::ROWS;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // state.selected is an index into ROWS, so the order of that table is also the order in which
    // the selection moves down the screen.
    const bool selected = i == state.selected;
    const tui::Span marker(selected ? "▶ " : "  ");
    if (rows[i].kind == RowKind::Save) {
      // This blank line is one of the fixed lines that window_area allows for.
      lines.emplace_back("");
      lines.push_back(tui::Line{
          marker,
          tui::Span(rows[i].label(), selected ? tui::modifier(Modifier::Reversed) : tui::Style{})});
      continue;
    }
    // state.editing does not say which row is being typed in; together with the selection it picks
    // one, so the buffer and cursor show in a single row.
    const bool editing = selected && state.editing;
    tui::Style value_style;
    if (editing) {
      value_style = tui::fg(theme.warn);
    } else if (selected) {
      value_style = tui::modifier(Modifier::Reversed);
    }
    RowText text = row_text(state, rows[i], editing);
    // The marker takes 2 cells and the label is padded to 14, so values start 16 cells in, as long
    // as the labels fit LABEL_WIDTH.
    lines.push_back(tui::Line{
        marker, tui::Span(pad_right(rows[i].label(), LABEL_WIDTH), tui::modifier(Modifier::Bold)),
        tui::Span(std::move(text.value), value_style), tui::Span(" "),
        tui::Span(std::move(text.hint), tui::modifier(Modifier::Dim))});
  }
}

// `text` wrapped to the window's inner width, each row indented: a message saying what to do
// must be read to its end.
std::vector<tui::Line> wrapped_rows(std::string_view text, tui::Style style, int window_width) {
  constexpr int INDENT = 2;
  // Two border columns and the indent come off: a window 74 wide leaves 70 for text. The lower
  // bound of 1 keeps the wrapping width positive when the window has shrunk to nothing.
  const int width = std::max(1, window_width - 2 - INDENT);
  std::vector<tui::Line> rows;
  const tui::Line whole{std::string(text)};  // the wrapped rows point into it
  for (const auto& row : tui::wrap_line(whole, width)) {
    std::string indented(INDENT, ' ');
    // The bytes are copied into a string of the row's own, because `whole` is gone once this
    // function returns.
    for (const auto& grapheme : row) indented += grapheme.bytes;
    rows.emplace_back(std::move(indented), style);
  }
  return rows;
}

// The configuration path as the window shows it, the home directory as "~".
std::string shown_path(const std::filesystem::path& path) {
  // Without a known home directory the path is shown in full.
  const auto home = config::home_directory();
  return home ? shorten_home(path.string(), home->string()) : path.string();
}

// What the window says about the file while it is not used because it could not be: the path,
// why, and what Save does about it.
std::optional<std::string> file_problem(const app::App& app) {
  // Both optionals are dereferenced below, so the message needs the problem and the path as well
  // as the flag.
  if (!app.config_unusable || !app.config_problem || !app.config_path) return std::nullopt;
  return "Could not use " + shown_path(*app.config_path) + ": " + *app.config_problem +
         ". Save keeps the old file as " +
         config::backup_path(*app.config_path).filename().string() + ".";
}

// The rows above the key hints: the file's problem and the status, each wrapped; one blank row
// when there is neither.
std::vector<tui::Line> message_rows(const app::App& app, const app::SettingsState& settings,
                                    int window_width) {
  std::vector<tui::Line> rows;
  const auto add = [&](std::string_view text, tui::Color color) {
    auto wrapped = wrapped_rows(text, tui::fg(color), window_width);
    std::move(wrapped.begin(), wrapped.end(), std::back_inserter(rows));
  };
  if (const auto problem = file_problem(app)) add(*problem, app.theme.warn);
  if (settings.status) add(*settings.status, app.theme.error);
  // Keeps the count at 1 or more: render subtracts the one message row that the window's base
  // height already holds.
  if (rows.empty()) rows.emplace_back("");
  return rows;
}

void add_footer(std::vector<tui::Line>& lines, const app::App& app,
                std::vector<tui::Line> messages) {
  const tui::Style dim = tui::modifier(Modifier::Dim);
  lines.emplace_back("");
  std::move(messages.begin(), messages.end(), std::back_inserter(lines));
  lines.emplace_back("  ↑↓ move · ←→ change · enter edit / save · esc close", dim);
  // Without a path the line is left out, but window_area still counts it, so the window is one
  // blank line taller than its text.
  if (app.config_path) lines.emplace_back("  config: " + shown_path(*app.config_path), dim);
}

}  // namespace

tui::Rect window_area(tui::Rect frame, bool welcome, int extra_lines) {
  // Of the fixed 10 lines, 7 are used: two borders, the blank above Save, the blank that opens the
  // footer, one message row, the key hints and the path. The welcome text's 5 lines make it 15.
  // Lines added to add_welcome or add_footer beyond the 3 spare ones must be counted here, or the
  // bottom of the text is cut off.
  const int rows = static_cast<int>(app::settings_rows::ROWS.size()) + extra_lines;
  // Leaves a cell free on both sides where it can: a frame 60 wide gives 58 at offset 1, one 100
  // wide gives 74 at offset 13. A frame narrower than 2 gives 0, not a negative width.
  const int width = std::max(0, std::min(frame.width - 2, MAX_WIDTH));
  const int height = std::max(0, std::min(frame.height - 2, rows + (welcome ? 15 : 10)));
  return tui::Rect{frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2,
                   width, height};
}

// The length is counted in characters, not bytes, so 15 characters give bullets alone and 16 add
// the last four, whatever their encoding. The number of bullets is fixed and does not tell the
// key's length.
std::string mask_key(std::string_view key) {
  constexpr std::string_view BULLETS = "••••••";
  // The last four characters tell keys apart; shown from a short key they would give away
  // too large a part of it.
  constexpr std::size_t SHOWN = 4;
  constexpr std::size_t LONG_ENOUGH = 16;
  const std::size_t length = util::char_count(key);
  if (length == 0) return "(not set)";
  if (length < LONG_ENOUGH) return std::string(BULLETS);
  return std::string(BULLETS) + std::string(util::last_chars(key, SHOWN));
}

std::string shorten_home(std::string_view path, std::string_view home) {
  // An empty home is ruled out first, because find would match it at 0 and put "~" before an
  // unchanged path. With home "/home/u", "/home/u/.config/a" becomes "~/.config/a".
  const std::size_t at = home.empty() ? std::string_view::npos : path.find(home);
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, at)) + "~" + std::string(path.substr(at + home.size()));
}

void render(tui::Frame& frame, const app::App& app, const app::SettingsState& settings,
            app::ScreenMap& screen) {
  const bool welcome = settings.welcome;
  // The width does not depend on extra_lines, so this first call without them gives the final
  // width to wrap to; the height has to wait for the wrapped rows.
  auto messages = message_rows(app, settings, window_area(frame.area(), welcome).width);
  const int extra_lines = static_cast<int>(messages.size()) - 1;
  const tui::Rect area = window_area(frame.area(), welcome, extra_lines);
  screen.overlay = area;
  // The view is already drawn underneath; without clearing, its text would remain in cells that
  // the paragraph leaves unwritten.
  frame.render(tui::Clear{}, area);

  std::vector<tui::Line> lines;
  if (welcome) add_welcome(lines, app.theme);
  add_rows(lines, settings, app.theme);
  add_footer(lines, app, std::move(messages));

  const auto line_set = app.theme.borders == theme::Borders::Plain ? tui::BorderType::Plain
                                                                   : tui::BorderType::Rounded;
  const auto block = tui::Block()
                         .borders(tui::Borders::All)
                         .border_type(line_set)
                         .border_style(tui::fg(app.theme.border))
                         .title(tui::Line(" Settings ", tui::fg(app.theme.accent)));
  frame.render(tui::Paragraph(tui::Text(std::move(lines))).block(block), area);
}

}  // namespace ui::settings_window
