#include <algorithm>
#include <array>

#include "ui/chart_parts.hpp"

namespace ui::chart {

tui::Rect chart_plot_area(tui::Rect inner, const tui::Axis& x_axis, const tui::Axis& y_axis) {
  int label_width = 0;
  for (const auto& label : y_axis.labels) label_width = std::max(label_width, label.width());
  const bool has_x = !x_axis.labels.empty() && inner.height >= 3;
  const bool has_y = !y_axis.labels.empty() && label_width + 2 <= inner.width;
  const int x = has_y ? inner.x + label_width + 1 : inner.x;
  return tui::Rect{x, inner.y, std::max(0, inner.right() - x),
                   std::max(0, inner.height - (has_x ? 2 : 0))};
}

void thin_to_dot_columns(std::vector<tui::Point>& points, const tui::Axis& x_axis,
                         const tui::Axis& y_axis, int dot_width) {
  const double x0 = x_axis.bounds[0], x1 = x_axis.bounds[1];
  const double y0 = y_axis.bounds[0], y1 = y_axis.bounds[1];
  // The braille line drawing's own mapping, so that a run shares one dot column there too.
  const double sx = x1 > x0 ? (dot_width - 1) / (x1 - x0) : 0.0;

  std::size_t out = 0;
  // The run being gathered: indexes of its first, lowest, highest and last point.
  std::size_t first = 0, low = 0, high = 0, last = 0;
  int run_column = -1;
  auto flush = [&] {
    if (run_column < 0) return;
    std::array<std::size_t, 4> keep{first, std::min(low, high), std::max(low, high), last};
    const auto kept = std::unique(keep.begin(), keep.end());
    std::array<tui::Point, 4> chosen{};
    std::size_t count = 0;
    for (auto k = keep.begin(); k != kept; ++k) chosen[count++] = points[*k];
    for (std::size_t k = 0; k < count; ++k) points[out++] = chosen[k];
    run_column = -1;
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const tui::Point p = points[i];
    if (!(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)) {
      flush();
      points[out++] = p;
      continue;
    }
    const int column = static_cast<int>((p.x - x0) * sx + 0.5);
    if (column != run_column) {
      flush();
      run_column = column;
      first = low = high = i;
    }
    last = i;
    if (p.y < points[low].y) low = i;
    if (p.y > points[high].y) high = i;
  }
  flush();
  points.resize(out);
}

}  // namespace ui::chart
