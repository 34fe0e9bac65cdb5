/*
 * Draws the key help from one static table. Each entry becomes a line, with bound actions looked
 * up in the current key map, and the number of lines then decides the window's height and how far
 * it can scroll. Rendering writes the window's area and its scroll limit to the screen map,
 * leaving the application state untouched. The small layout helpers are also declared in the
 * header for use elsewhere.
 */
#include "ui/help.hpp"

#include <algorithm>
#include <string>

#include "tui/widgets/block.hpp"
#include "tui/widgets/clear.hpp"
#include "tui/widgets/paragraph.hpp"
#include "util/utf8.hpp"

namespace ui::help {
namespace {

using tui::Modifier;
using Kind = Entry::Kind;

constexpr int kMaxWidth = 66;
constexpr std::size_t kKeysColumn = 10;
constexpr std::size_t kDescriptionColumn = 39;

// Quit is only a filler here and in fixed(): help_lines reads the action of Bound entries alone.
constexpr Entry heading(std::string_view text) {
  return {Kind::Heading, keymap::Action::Quit, {}, text};
}
constexpr Entry bound(keymap::Action action) { return {Kind::Bound, action, {}, {}}; }
constexpr Entry fixed(std::string_view keys, std::string_view text) {
  return {Kind::Fixed, keymap::Action::Quit, keys, text};
}

// Lines cut off by the window would otherwise go unnoticed: the last section ends flush with the
// border.
std::string scroll_cue(int scroll, int max_scroll) {
  // With max_scroll 40, scroll 0 gives the down arrow, 10 both and 40 the up arrow. A window that
  // shows everything has a maximum of 0 and gets no cue.
  const bool above = scroll > 0, below = scroll < max_scroll;
  if (!above && !below) return {};
  return std::string(" ") + (above && below ? "↑↓" : above ? "↑" : "↓") + " more ·";
}

}  // namespace

tui::BorderType border_type(const theme::Theme& theme) {
  return theme.borders == theme::Borders::Plain ? tui::BorderType::Plain : tui::BorderType::Rounded;
}

namespace {

// Table order is display order. A new heading also brings a blank line, which help_lines inserts.
constexpr Entry kEntries[] = {
    heading("Global"),
    bound(keymap::Action::Help),
    bound(keymap::Action::Settings),
    bound(keymap::Action::Refresh),
    bound(keymap::Action::NextTheme),
    bound(keymap::Action::PrevTheme),
    bound(keymap::Action::NextView),
    bound(keymap::Action::PrevView),
    fixed("1-9", "jump to a view"),
    bound(keymap::Action::Quit),
    fixed("esc", "quit, close an overlay"),
    fixed("ctrl-c", "force quit"),
    heading("Navigate"),
    bound(keymap::Action::Up),
    bound(keymap::Action::Down),
    bound(keymap::Action::Left),
    bound(keymap::Action::Right),
    bound(keymap::Action::PageUp),
    bound(keymap::Action::PageDown),
    bound(keymap::Action::Open),
    bound(keymap::Action::Card),
    heading("News & Insider"),
    bound(keymap::Action::CycleScope),
    bound(keymap::Action::CycleLayout),
    bound(keymap::Action::ScoreUp),
    bound(keymap::Action::ScoreDown),
    heading("Chart"),
    bound(keymap::Action::ChartStyle),
    bound(keymap::Action::ToggleSma),
    bound(keymap::Action::ToggleRsi),
    bound(keymap::Action::NextPreset),
    bound(keymap::Action::PrevPreset),
    heading("Terminal"),
    fixed("ctrl-z", "suspend (fg resumes)"),
    fixed("ctrl-l", "redraw the whole screen"),
    heading("Watchlist"),
    bound(keymap::Action::AddSymbol),
    bound(keymap::Action::RemoveSymbol),
    bound(keymap::Action::MoveSymbolUp),
    bound(keymap::Action::MoveSymbolDown),
    bound(keymap::Action::CycleSort),
    bound(keymap::Action::Filter),
    heading("Lists"),
    bound(keymap::Action::First),
    bound(keymap::Action::Last),
    fixed("mouse", "click a tab or row; wheel moves"),
    heading("Alerts"),
    bound(keymap::Action::Alert),
    heading("Configuration"),
    bound(keymap::Action::Warnings),
};

}  // namespace

// A view of kEntries, not a copy; the array has static storage, so the span stays valid. The
// extern declaration in the header gives this const object external linkage.
const std::span<const Entry> HELP(kEntries);

tui::Line help_line(std::string_view keys, std::string_view description, std::string_view note) {
  std::string keys_cell(1, ' ');
  // The leading space, the padded keys and this extra space put the description at column 12 when
  // the keys fit in their 10. The space also separates keys that fill the column completely.
  util::append_padded(keys_cell, keys, kKeysColumn) += ' ';
  std::string description_cell;
  util::append_padded(description_cell, description, kDescriptionColumn);
  return tui::Line{
      tui::Span(std::move(keys_cell)),
      tui::Span(std::move(description_cell)),
      tui::Span(note, tui::modifier(Modifier::Dim)),
  };
}

std::vector<tui::Line> help_lines(const keymap::Keymap& keymap, tui::Color accent) {
  std::vector<tui::Line> lines;
  lines.reserve(HELP.size() + 3);
  const tui::Style heading_style = tui::fg(accent).with(Modifier::Bold);
  for (const Entry& entry : HELP) {
    switch (entry.kind) {
      case Kind::Heading:
        // The blank line goes between sections, so the first heading stays at the top.
        if (!lines.empty()) lines.emplace_back();
        lines.emplace_back(entry.text, heading_style);
        break;
      case Kind::Bound:
        lines.push_back(help_line(keymap.action_labels(entry.action),
                                  keymap::action_help(entry.action),
                                  keymap::action_name(entry.action)));
        break;
      case Kind::Fixed:
        lines.push_back(help_line(entry.keys, entry.text, ""));
        break;
    }
  }
  return lines;
}

tui::Rect centred(tui::Rect frame, int width, int height) {
  // Clamping comes before the offsets are computed, so an oversized request cannot push the window
  // out of the frame, and a negative size becomes 0. In an 80 x 24 frame, 66 x 20 lands at x = 7,
  // y = 2 from the frame's origin.
  width = std::clamp(width, 0, frame.width);
  height = std::clamp(height, 0, frame.height);
  return {frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2, width,
          height};
}

// Two of the three added rows are for the borders, the third stays blank. For 60 lines in an 80 x
// 24 frame the result is 66 x 22. Very small frames make the differences negative, which centred
// turns into 0.
tui::Rect window_area(tui::Rect frame, int line_count) {
  return centred(frame, std::min(frame.width - 4, kMaxWidth),
                 std::min(frame.height - 2, line_count + 3));
}

void render(tui::Frame& frame, const app::App& app, const app::KeyHelp& help,
            app::ScreenMap& screen) {
  std::vector<tui::Line> lines = help_lines(app.resolved.keymap, app.theme.accent);
  // Taken before the lines are moved into the paragraph.
  const int count = static_cast<int>(lines.size());
  const tui::Rect area = window_area(frame.area(), count);
  screen.overlay = area;
  // The borders take two rows: 60 lines in a window 22 high leave 60 - 20 = 40 rows to scroll. The
  // inner max keeps a window without inner rows from adding to the count.
  const int max_scroll = std::max(0, count - std::max(0, area.height - 2));
  // The stored scroll may exceed the limit, for instance after the terminal has grown, and is cut
  // only for this drawing. The limit goes into the screen map for whoever handles scrolling.
  const auto scroll = static_cast<std::uint16_t>(std::min<int>(help.scroll, max_scroll));
  screen.overlay_max_scroll = static_cast<std::uint16_t>(std::min(max_scroll, 65535));

  // Wipes the cells of the view underneath, which would otherwise show through wherever the help
  // text leaves gaps.
  frame.render(tui::Clear{}, area);
  tui::Block block;
  block.borders(tui::Borders::All)
      .border_type(border_type(app.theme))
      .border_style(tui::fg(app.theme.border))
      .title(tui::Line(" Keys ", tui::fg(app.theme.accent)))
      .title_bottom(tui::Line(
          scroll_cue(scroll, max_scroll) + " remap: [keybindings] in config.toml · esc close ",
          tui::modifier(Modifier::Dim)));
  frame.render(tui::Paragraph(tui::Text(std::move(lines))).block(std::move(block)).scroll(scroll),
               area);
}

}  // namespace ui::help
