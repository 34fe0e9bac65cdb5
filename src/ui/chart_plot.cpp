/*
 * Derives the plot rectangle from the axis labels alone, without drawing anything.
 */
#include <algorithm>

#include "ui/chart_parts.hpp"

namespace ui::chart {

tui::Rect chart_plot_area(tui::Rect inner, const tui::Axis& x_axis, const tui::Axis& y_axis) {
  int label_width = 0;
  for (const auto& label : y_axis.labels) label_width = std::max(label_width, label.width());
  const bool has_x = !x_axis.labels.empty() && inner.height >= 3;
  // Labels and axis column take label_width + 1 cells, so one plot column must remain: 5-cell
  // labels need width 7.
  const bool has_y = !y_axis.labels.empty() && label_width + 2 <= inner.width;
  const int x = has_y ? inner.x + label_width + 1 : inner.x;
  return tui::Rect{x, inner.y, std::max(0, inner.right() - x),
                   std::max(0, inner.height - (has_x ? 2 : 0))};
}

}  // namespace ui::chart
