/*
 * Chooses between the dashboard and a centred notice by the frame's size, and writes the notice
 * straight into the buffer, clipped so that it fits a terminal of whatever size.
 */
#include "ui/too_small.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app/screen_size.hpp"
#include "tui/unicode.hpp"
#include "ui/ui.hpp"

namespace ui {

void draw_too_small(tui::Frame& frame) {
  const tui::Rect area = frame.area();
  const std::string lines[] = {
      "terminal too small",
      fmt::format("{}x{}, needs {}x{}", area.width, area.height, app::kMinWidth, app::kMinHeight),
      "q or esc quits",
  };
  // Matched to `lines` by index, so the two arrays must stay the same length.
  const tui::Style styles[] = {tui::modifier(tui::Modifier::Bold), tui::Style{},
                               tui::modifier(tui::Modifier::Dim)};
  // A terminal 2 lines high shows the first two lines, from its top.
  const int count = std::min<int>(std::size(lines), area.height);
  const int top = area.y + (area.height - count) / 2;
  for (int i = 0; i < count; ++i) {
    const int width = std::min(tui::display_width(lines[i]), area.width);
    frame.buffer().set_string(area.x + (area.width - width) / 2, top + i, lines[i], styles[i],
                              width);
  }
}

app::ScreenMap draw_screen(tui::Frame& frame, const app::App& app) {
  if (!app::too_small(frame.area())) return draw(frame, app);
  draw_too_small(frame);
  // An empty map, since the notice has nothing to click.
  return {};
}

}  // namespace ui
