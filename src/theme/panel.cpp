/*
 * Builds a panel's bordered, titled block from the theme's own line set and colours, leaving the
 * drawing to the caller.
 */
#include "theme/theme.hpp"

namespace theme {

tui::Block Theme::panel_titled(std::string_view title) const {
  auto line_set = borders == Borders::Plain ? tui::BorderType::Plain : tui::BorderType::Rounded;
  return tui::Block()
      .borders(tui::Borders::All)
      .border_type(line_set)
      .border_style(tui::fg(border))
      .title(tui::Line(title, tui::fg(accent).with(tui::Modifier::Bold)));
}

}  // namespace theme
