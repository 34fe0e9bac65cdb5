#include "ui/too_small.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "tui/unicode.hpp"

namespace ui {

bool too_small(tui::Rect area) { return area.width < kMinWidth || area.height < kMinHeight; }

void draw_too_small(tui::Frame& frame) {
  const tui::Rect area = frame.area();
  const std::string lines[] = {
      "terminal too small",
      fmt::format("{}x{}, needs {}x{}", area.width, area.height, kMinWidth, kMinHeight),
      "q or esc quits",
  };
  const tui::Style styles[] = {tui::modifier(tui::Modifier::Bold), tui::Style{},
                               tui::modifier(tui::Modifier::Dim)};
  const int count = std::min<int>(std::size(lines), area.height);
  const int top = area.y + (area.height - count) / 2;
  for (int i = 0; i < count; ++i) {
    const int width = std::min(tui::display_width(lines[i]), area.width);
    frame.buffer().set_string(area.x + (area.width - width) / 2, top + i, lines[i], styles[i],
                              width);
  }
}

}  // namespace ui
