/*
 * Shows the settings warnings as a bulleted card over the screen, sized to its text. The lines are
 * built first, measured to choose a height, then handed to the card drawer. The application state
 * is only read: the window's place and its scroll limit go back through `screen`.
 */
#include "ui/warnings_window.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "tui/widgets/block.hpp"
#include "tui/widgets/clear.hpp"
#include "ui/article.hpp"
#include "ui/help.hpp"

namespace ui::warnings_window {

namespace {

// Wide enough for a warning naming a table, a key and a value on one or two lines.
constexpr int kMaxWidth = 80;

std::vector<tui::Line> warning_lines(const app::App& app) {
  std::vector<tui::Line> lines;
  if (app.resolved.warnings.empty()) {
    lines.emplace_back("No warnings: every setting was taken as written.",
                       tui::modifier(tui::Modifier::Dim));
  }
  for (const std::string& warning : app.resolved.warnings) {
    lines.emplace_back("• " + warning);
  }
  return lines;
}

}  // namespace

void render(tui::Frame& frame, const app::App& app, const app::WarningsWindow& window,
            app::ScreenMap& screen) {
  std::vector<tui::Line> lines = warning_lines(app);
  const int width = std::min(frame.area().width - 4, kMaxWidth);
  const tui::Rect tallest = help::centred(frame.area(), width, frame.area().height - 2);
  const int rows = article::estimated_height(lines, tallest);
  // The two extra rows are the top and bottom borders: 3 rows of text ask for a height of 5. A
  // longer list stops at the tallest rectangle and has to scroll.
  const tui::Rect area = help::centred(frame.area(), width, std::min(tallest.height, rows + 2));
  screen.overlay = area;

  const std::string file =
      app.config_path ? app.config_path->filename().string() : std::string("the file");
  // The cells under the window are wiped first, or the view below could show through where the
  // card writes nothing.
  frame.render(tui::Clear{}, area);
  tui::Block block;
  block.borders(tui::Borders::All)
      .border_type(help::border_type(app.theme))
      .border_style(tui::fg(app.theme.border))
      .title(tui::Line(" Warnings ", tui::fg(app.theme.accent)))
      .title_bottom(
          tui::Line(" fix them in " + file + " · esc close ", tui::modifier(tui::Modifier::Dim)));
  screen.overlay_max_scroll =
      article::render_card(frame.buffer(), area, std::move(block), std::move(lines), window.scroll);
}

}  // namespace ui::warnings_window
