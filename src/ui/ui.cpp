/*
 * Draws one frame of the dashboard: the header in the first row, the current view in the middle,
 * the footer in the last row, and the open overlay over them. A single screen map is passed
 * through these steps and returned, so it describes the frame just drawn. The kind of open overlay
 * is looked at twice, once for the footer's key hints and once for drawing, and a new kind has to
 * be considered in both places.
 */
#include "ui/ui.hpp"

#include <fmt/format.h>

#include <optional>
#include <type_traits>
#include <variant>

#include "tui/layout.hpp"
#include "tui/text.hpp"
#include "ui/alert_window.hpp"
#include "ui/article.hpp"
#include "ui/footer_fit.hpp"
#include "ui/footer_prompt.hpp"
#include "ui/header.hpp"
#include "ui/help.hpp"
#include "ui/screen_map.hpp"
#include "ui/settings_window.hpp"
#include "ui/warnings_window.hpp"
#include "util/utf8.hpp"

namespace ui {
namespace {

using tui::Modifier;
using tui::Span;
using tui::Style;

// The overlays' own keys; the last one closes the overlay, so it is the one kept when the line
// is too narrow.
const std::vector<std::string_view> kSettingsHints{"↑↓ move", "←→ change", "enter edit/save",
                                                   "esc close"};
const std::vector<std::string_view> kCardHints{"↑↓/jk scroll", "pgup/pgdn page",
                                               "⏎ open in browser", "esc/v close"};
const std::vector<std::string_view> kHelpHints{"↑↓/jk scroll", "pgup/pgdn page", "esc/? close"};
const std::vector<std::string_view> kWarningsHints{"↑↓/jk scroll", "pgup/pgdn page", "esc close"};
// Long enough for any symbol and a readable cause; error bodies can be kilobytes.
constexpr std::size_t kFooterErrorChars = 120;

const Style kDim = tui::modifier(Modifier::Dim);

// Keys bound to actions are read from the keymap, so a changed binding shows up in the hint. The
// fixed text counts only when there are no actions: {{}, "tab/1-9", "view"} gives "tab/1-9 view".
std::string hint_text(const Hint& hint, const keymap::Keymap& keymap) {
  std::string out = hint.actions.empty() ? std::string(hint.keys) : keymap.labels(hint.actions);
  out += ' ';
  out += hint.label;
  return out;
}

std::vector<Span> dim_spans(const std::vector<std::string_view>& texts) {
  std::vector<Span> spans;
  spans.reserve(texts.size());
  for (std::string_view text : texts) spans.emplace_back(text, kDim);
  return spans;
}

// An overlay that has keys of its own names them; otherwise the view does.
std::vector<Span> footer_hints(const app::App& app) {
  // The result is null for kinds without a list here, such as the prompt, the alert window or no
  // overlay at all, and the view's hints are used then. The pointer may outlive the visit because
  // the lists are at namespace scope.
  const auto* overlay_hints = app.overlay.visit([](const auto& open) {
    using T = std::decay_t<decltype(open)>;
    const std::vector<std::string_view>* hints = nullptr;
    if constexpr (std::is_same_v<T, app::SettingsState>) hints = &kSettingsHints;
    if constexpr (std::is_same_v<T, app::ArticleCard>) hints = &kCardHints;
    if constexpr (std::is_same_v<T, app::KeyHelp>) hints = &kHelpHints;
    if constexpr (std::is_same_v<T, app::WarningsWindow>) hints = &kWarningsHints;
    return hints;
  });
  if (overlay_hints) return dim_spans(*overlay_hints);
  std::vector<Span> spans;
  for (const Hint& hint : view(app.view).hints()) {
    spans.emplace_back(hint_text(hint, app.resolved.keymap), kDim);
  }
  return spans;
}

// The overlay on top of the view, if one draws over it (a prompt lives in the footer).
void render_overlay(tui::Frame& frame, const app::App& app, app::ScreenMap& screen) {
  app.overlay.visit([&](const auto& open) {
    using T = std::decay_t<decltype(open)>;
    if constexpr (std::is_same_v<T, app::ArticleCard>) {
      article::render(frame, app, open, screen);
    } else if constexpr (std::is_same_v<T, app::KeyHelp>) {
      help::render(frame, app, open, screen);
    } else if constexpr (std::is_same_v<T, app::SettingsState>) {
      settings_window::render(frame, app, open, screen);
    } else if constexpr (std::is_same_v<T, app::AlertWindow>) {
      alert_window::render(frame, app, open, screen);
    } else if constexpr (std::is_same_v<T, app::WarningsWindow>) {
      warnings_window::render(frame, app, open, screen);
    } else {
      // A new kind of overlay must say here how it is drawn.
      static_assert(std::is_same_v<T, app::Prompt> || std::is_same_v<T, std::monostate>);
    }
  });
}

tui::Line footer(const app::App& app, int width) {
  // A prompt takes the whole line; hints, status and errors are not shown while it is open.
  if (auto prompt = footer_prompt::prompt_line(app)) return std::move(*prompt);
  std::vector<Span> hints = footer_prompt::status_spans(app);
  for (Span& hint : footer_hints(app)) hints.push_back(std::move(hint));
  std::optional<Span> error;
  // One message at most, in order of precedence: the notice, then a symbol's error, then
  // configuration warnings not yet seen. It is kept apart from the hints so that fit_footer can
  // tell the two from each other.
  if (app.notice) {
    error = Span("  " + *app.notice, tui::fg(app.theme.error).with(Modifier::Bold));
  } else if (!app.board.symbol_errors.empty()) {
    // Just the first entry of the map is shown; the next one appears when this one is gone.
    const auto& [symbol, message] = *app.board.symbol_errors.begin();
    // The limit applies to the joined text, so the two spaces and the symbol use up part of the
    // 120 characters.
    error = Span(ellipsize("  " + symbol + ": " + message, kFooterErrorChars),
                 tui::fg(app.theme.error).with(Modifier::Bold));
  } else if (!app.warnings_seen && !app.resolved.warnings.empty()) {
    const std::size_t count = app.resolved.warnings.size();
    // Reads "1 config warning · … lists it" or "3 config warnings · … lists them", with the key's
    // label in the gap.
    error = Span(fmt::format("  {} config warning{} · {} lists {}", count, count == 1 ? "" : "s",
                             app.resolved.keymap.action_labels(keymap::Action::Warnings),
                             count == 1 ? "it" : "them"),
                 tui::fg(app.theme.error).with(Modifier::Bold));
  }
  return fit_footer(std::move(hints), std::move(error), width);
}

// The Table view's hints, which every view without a list of its own shows.
const std::vector<Hint>& default_hints() {
  static const std::vector<Hint> hints{
      {{keymap::Action::Quit}, "", "quit"},
      {{}, "tab/1-9", "view"},
      {{keymap::Action::Up, keymap::Action::Down}, "", "select"},
      {{keymap::Action::NextPreset}, "", "interval"},
      {{keymap::Action::Refresh}, "", "refresh"},
      {{keymap::Action::Settings}, "", "settings"},
      {{keymap::Action::Help}, "", "help"},
  };
  return hints;
}

}  // namespace

const std::vector<Hint>& View::hints() const { return default_hints(); }

std::string footer_line(std::span<const Hint> hints, const keymap::Keymap& keymap) {
  std::string out;
  for (const Hint& hint : hints) {
    // The first hint gets a leading space and later ones the separator. The test on `out` works
    // because hint_text always adds at least a space. No hints give an empty string.
    out += out.empty() ? " " : " · ";
    out += hint_text(hint, keymap);
  }
  return out;
}

std::string ellipsize(std::string_view text, std::size_t max) {
  // A max of 0 means no limit, which also keeps max - 1 below from wrapping around. The ellipsis
  // counts towards the limit: 10 characters with a max of 5 become 4 and "…".
  if (max == 0 || util::char_count(text) <= max) return std::string(text);
  return std::string(util::first_chars(text, max - 1)) + "…";
}

app::ScreenMap draw(tui::Frame& frame, const app::App& app) {
  app::ScreenMap screen;
  // The header and footer ask for one row each and the view takes what is left, which may be
  // nothing.
  const auto rows = tui::Layout::vertical({tui::Constraint::Length(1), tui::Constraint::Min(0),
                                           tui::Constraint::Length(1)})
                        .split(frame.area());
  tui::Buffer& buf = frame.buffer();
  const tui::Line header = header_line(app, rows[0].width);
  buf.set_line(rows[0].x, rows[0].y, header, rows[0].width);
  // Takes the same line and rectangle that were just drawn; a header built for another width could
  // put the tabs in other columns.
  screen_map::note_tabs(screen, header, rows[0]);
  view(app.view).render(frame, rows[1], app, screen);
  buf.set_line(rows[2].x, rows[2].y, footer(app, rows[2].width), rows[2].width);
  // Comes last, because later writes to the buffer replace earlier ones and the overlay has to
  // cover the view.
  render_overlay(frame, app, screen);
  return screen;
}

}  // namespace ui
