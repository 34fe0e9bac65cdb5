/*
 * Divides the body between three panels drawn by other modules: news in the lower half if there is
 * height for it, table and chart side by side in the rest. The table alone is handed the screen
 * map, so the news and chart panels note nothing in it.
 */
#include "ui/split.hpp"

#include "tui/layout.hpp"
#include "ui/chart.hpp"
#include "ui/news.hpp"
#include "ui/table.hpp"

namespace ui {

using tui::Constraint;

const std::vector<Hint>& SplitView::hints() const {
  static const std::vector<Hint> hints{
      {{keymap::Action::Quit}, "", "quit"},
      {{}, "tab/1-9", "view"},
      {{keymap::Action::Up, keymap::Action::Down}, "", "select"},
      {{keymap::Action::CycleScope}, "", "scope"},
      {{keymap::Action::ChartStyle, keymap::Action::ToggleSma, keymap::Action::ToggleRsi},
       "",
       "chart"},
      {{keymap::Action::NextPreset}, "", "interval"},
      {{keymap::Action::Refresh}, "", "refresh"},
      {{keymap::Action::Settings}, "", "settings"},
      {{keymap::Action::Help}, "", "help"},
  };
  return hints;
}

void SplitView::render(tui::Frame& frame, tui::Rect area, const app::App& app,
                       app::ScreenMap& screen) const {
  // Stays the whole body when the news is left out: 15 lines all go to table and chart, while 16
  // give them 8.
  tui::Rect upper = area;
  if (area.height >= kMinLinesForNews) {
    const auto halves =
        tui::Layout::vertical({Constraint::Percentage(50), Constraint::Percentage(50)}).split(area);
    upper = halves[0];
    news::render_panel(frame, halves[1], app);
  }
  // On 80 columns the table gets 36, which is 32 inside its frame and just enough for symbol,
  // price and daily percent. At 34 columns the percent would be dropped.
  const auto sides =
      tui::Layout::horizontal({Constraint::Percentage(45), Constraint::Percentage(55)})
          .split(upper);
  table::render_table(frame, sides[0], app, screen);
  chart::render_chart(frame, sides[1], app);
}

}  // namespace ui
