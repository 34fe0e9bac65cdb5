/*
 * Draws a chart from the outside in: the block, the axis lines and labels, the dots and last the
 * legend. The widest y label and the height at hand fix the plot rectangle first, because
 * everything later is placed from it. The x labels go through spaced_labels(), which picks those
 * with room. All datasets share one braille grid, which is written to the buffer once.
 */
#include "tui/widgets/chart.hpp"

#include <algorithm>

#include "tui/widgets/canvas.hpp"
#include "tui/widgets/label_spacing.hpp"

namespace tui {
namespace {

constexpr std::string_view kVertical = "│";
constexpr std::string_view kHorizontal = "─";
constexpr std::string_view kCorner = "└";

}  // namespace

void Chart::render(Rect area, Buffer& buf) const {
  area = begin_widget(area, buf, style_, block_);
  if (area.empty()) return;

  // Three rows are the least that hold the labels, the axis line and one row of plot.
  const bool has_x = !x_axis_.labels.empty() && area.height >= 3;
  int y_label_width = 0;
  for (const auto& l : y_axis_.labels) y_label_width = std::max(y_label_width, l.width());
  // The 2 stands for the axis line's column and at least one column of plot.
  const bool has_y = !y_axis_.labels.empty() && y_label_width + 2 <= area.width;

  const int x_label_row = area.bottom() - 1;
  // Without an x axis this is one past the last row, and without a y axis the column below is one
  // before the first, so the plot formula needs no special cases.
  const int x_axis_row = has_x ? x_label_row - 1 : area.bottom();
  const int y_axis_col = has_y ? area.x + y_label_width : area.x - 1;
  const Rect plot{y_axis_col + 1, area.y, area.right() - (y_axis_col + 1), x_axis_row - area.y};

  if (has_x) {
    for (int x = y_axis_col + 1; x < area.right(); ++x) {
      buf.set_glyph(x, x_axis_row, kHorizontal, x_axis_.style);
    }
    const int n = static_cast<int>(x_axis_.labels.size());
    std::vector<LabelExtent> extents;
    extents.reserve(x_axis_.labels.size());
    for (int i = 0; i < n; ++i) {
      const int w = x_axis_.labels[static_cast<std::size_t>(i)].width();
      // With plot.x 5, width 21 and three labels the anchors are 5, 15 and 25; labels 6 cells wide
      // then start at 5, 12 and 20. A lone label is handled apart, as n - 1 would divide by zero.
      const int anchor = n == 1 ? plot.x : plot.x + i * (plot.width - 1) / (n - 1);
      int x = i == 0 ? anchor : i == n - 1 ? anchor - w + 1 : anchor - w / 2;
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires, when a label is wider than the area.
      x = std::clamp(x, area.x, std::max(area.x, area.right() - w));
      extents.push_back({x, std::min(w, area.right() - x)});
    }
    const std::vector<bool> kept = spaced_labels(extents);
    for (std::size_t i = 0; i < extents.size(); ++i) {
      if (!kept[i]) continue;
      const Span& label = x_axis_.labels[i];
      buf.set_string(extents[i].x, x_label_row, label.content, x_axis_.style.patch(label.style),
                     area.right() - extents[i].x);
    }
  }
  if (has_y) {
    for (int y = area.y; y < x_axis_row; ++y)
      buf.set_glyph(y_axis_col, y, kVertical, y_axis_.style);
    const int n = static_cast<int>(y_axis_.labels.size());
    for (int i = 0; i < n && plot.height > 0; ++i) {
      const Span& label = y_axis_.labels[static_cast<std::size_t>(i)];
      // Rows count upwards from the bottom: with height 10, three labels land 0, 4 and 9 rows
      // above the last plot row.
      const int y =
          n == 1 ? plot.bottom() - 1 : plot.bottom() - 1 - i * (plot.height - 1) / (n - 1);
      const int x = area.x + y_label_width - label.width();
      buf.set_string(x, y, label.content, y_axis_.style.patch(label.style), y_label_width);
    }
  }
  if (has_x && has_y) buf.set_glyph(y_axis_col, x_axis_row, kCorner, x_axis_.style);
  if (plot.empty()) return;

  BrailleGrid grid(plot.width, plot.height);
  const DotMapping mapping{x_axis_.bounds, y_axis_.bounds, grid.dot_width(), grid.dot_height()};
  for (const auto& ds : datasets_) {
    const Color color = ds.style.fg.value_or(Color::reset());
    // A line dataset with a single point has no segment to draw, so it is drawn as a dot.
    if (ds.graph_type == GraphType::Scatter || ds.data.size() == 1) {
      CanvasContext ctx(grid, mapping);
      for (const auto& p : ds.data) ctx.draw_point(p.x, p.y, color);
      continue;
    }
    mapping.draw_polyline(grid, ds.data, color);
  }
  grid.render(plot, buf);
  if (legend_) render_legend(plot, buf);
}

void Chart::render_legend(Rect plot, Buffer& buf) const {
  int names = 0, width = 0;
  for (const auto& ds : datasets_) {
    if (ds.name.empty()) continue;
    ++names;
    width = std::max(width, Span(ds.name).width());
  }
  if (names == 0) return;
  const int w = width + 2, h = names + 2;
  // Cross-multiplied to avoid the rounding of a division: at 1/4 of a plot 80 wide, a box of 20
  // fits and one of 21 does not.
  if (w * legend_width_[1] > plot.width * legend_width_[0] ||
      h * legend_height_[1] > plot.height * legend_height_[0]) {
    return;
  }
  const Rect box{plot.right() - w, plot.y, w, h};
  // Wipes the dots already drawn under the box.
  buf.clear(box);
  Block().borders(Borders::All).render(box, buf);
  int y = box.y + 1;
  for (const auto& ds : datasets_) {
    if (ds.name.empty()) continue;
    buf.set_string(box.x + 1, y++, ds.name, ds.style, width);
  }
}

}  // namespace tui
