#include "ui/chart.hpp"

namespace ui::chart {

void render_chart(tui::Frame& frame, tui::Rect area, app::App& app) {
  (void)frame;
  (void)area;
  (void)app;
}

}  // namespace ui::chart
