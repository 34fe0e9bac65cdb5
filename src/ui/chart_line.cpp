/*
 * Draws the line mode by collecting datasets for the chart widget instead of painting cells. On
 * the x axis the visible candles count from 0, and any space past the last one is the margin,
 * crossed by a level line at the last price. The previous close, averages, closes and margin line
 * are added in that order. While the price flashes, the margin line's cells are restyled once the
 * widget has rendered, which needs the same plot area and axes that the widget uses.
 */
#include <algorithm>
#include <array>

#include "tui/widgets/canvas.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

using Segment = std::array<tui::Point, 2>;

tui::Axis price_axis(const PriceScale& scale) {
  const auto labels = scale.labels();
  return tui::Axis{{scale.bottom, scale.top},
                   {tui::Span(labels[0]), tui::Span(labels[1]), tui::Span(labels[2])},
                   tui::modifier(tui::Modifier::Dim)};
}

tui::Axis time_axis(std::span<const market::Candle> visible, double right) {
  const std::int64_t right_time = time_at(visible, right);
  const char* pattern = time_pattern(visible.front().time, right_time);
  // The middle label is the time halfway along the axis, margin included, so it need not fall on
  // the middle candle.
  return tui::Axis{{0, right},
                   {tui::Span(time_label(visible.front().time, pattern)),
                    tui::Span(time_label(time_at(visible, right / 2), pattern)),
                    tui::Span(time_label(right_time, pattern))},
                   tui::modifier(tui::Modifier::Dim)};
}

// The points of an average from the first visible candle on, where it has a value.
std::vector<tui::Point> average_points(const AverageLine& line, std::size_t start) {
  std::vector<tui::Point> points;
  // `start` must not exceed the number of values, or this unsigned subtraction wraps around.
  points.reserve(line.values.size() - start);
  for (std::size_t i = start; i < line.values.size(); ++i) {
    // x is relative to the window, to line up with the closes: with start 50, the value at index
    // 53 lands at x = 3.
    if (line.values[i]) points.push_back({static_cast<double>(i - start), *line.values[i]});
  }
  return points;
}

// The chart widget draws a dataset in its colour only; a flashing price also shows bold and
// reversed, so the cells of the margin line get that style afterwards.
void emphasise_margin_line(tui::Buffer& buf, tui::Rect plot, const tui::Axis& x_axis,
                           const tui::Axis& y_axis, const Segment& line, tui::Style style) {
  if (plot.empty()) return;
  // A cell holds 2 dots across and 4 down, so a plot of 40 by 10 cells maps to 80 by 40 dots;
  // dividing by the same numbers below leads back to cells.
  const tui::DotMapping mapping{x_axis.bounds, y_axis.bounds, plot.width * 2, plot.height * 4};
  int from_x = 0, from_y = 0, to_x = 0, to_y = 0;
  if (!mapping.to_dots(line[0].x, line[0].y, from_x, from_y) ||
      !mapping.to_dots(line[1].x, line[1].y, to_x, to_y)) {
    return;
  }
  const int first = from_x / 2, last = to_x / 2;
  // The line is level, so the row of its first point serves for both ends. Both end columns are
  // included: cells 30 to 39 make a width of 10.
  buf.set_style(tui::Rect{plot.x + first, plot.y + from_y / 4, last - first + 1, 1}, style);
}

}  // namespace

void render_line_chart(tui::Buffer& buf, tui::Rect area, const ChartContext& ctx) {
  const market::Quote& quote = ctx.quote();
  const std::size_t n = ctx.visible.size();
  // Needs at least one visible candle, as n - 1 is unsigned; render_chart passes on only histories
  // of two or more.
  const auto last_x = static_cast<double>(n - 1);
  const double right = x_max(n, ctx.settings.right_margin_pct);

  market::Bounds bounds;
  // Only closes count here, since highs and lows are not drawn in this mode; the averages do not
  // widen the scale either.
  bounds.add_each(ctx.visible, [](const market::Candle& candle) { return candle.close; });
  bounds.add(quote.prev_close);
  bounds.add(quote.price);
  const tui::Axis x_axis = time_axis(ctx.visible, right);
  const tui::Axis y_axis = price_axis(PriceScale::from(bounds));
  const tui::Block block = ctx.theme.panel_titled({}).title(
      chart_title(ctx.symbol, quote, ctx.data.candles.size(), ctx.show_sma, ctx.settings.sma_fast,
                  ctx.settings.sma_slow, ctx.theme, ctx.flash));

  const tui::Rect plot =
      chart_plot_area(block.inner(area.intersection(buf.area())), x_axis, y_axis);

  std::vector<tui::Dataset> datasets;
  datasets.reserve(5);
  // Declared outside the branch that fills it, like the average points below, so that the points
  // live until the chart has been rendered.
  Segment prev_close_line{};
  if (quote.prev_close) {
    prev_close_line = {tui::Point{0, *quote.prev_close}, tui::Point{right, *quote.prev_close}};
    datasets.push_back({{}, prev_close_line, tui::fg(ctx.theme.ref_line)});
  }
  std::array<std::vector<tui::Point>, 2> average_lines;
  if (ctx.show_sma) {
    const auto lines = averages(ctx);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      average_lines[i] = average_points(lines[i], ctx.start);
      datasets.push_back({{}, average_lines[i], tui::fg(lines[i].color)});
    }
  }
  std::vector<tui::Point> closes;
  closes.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    closes.push_back({static_cast<double>(i), ctx.visible[i].close});
  }
  const tui::Color color = price_color(quote, ctx.theme);
  datasets.push_back({{}, closes, tui::fg(color)});
  const Segment margin_line{tui::Point{last_x, quote.price}, tui::Point{right, quote.price}};
  // Without room right of the last candle the segment would have no length, so it is neither added
  // nor restyled.
  const bool has_margin = right > last_x;
  if (has_margin) {
    const tui::Style style = ctx.flash ? flash_style(*ctx.flash, ctx.theme) : tui::fg(color);
    datasets.push_back({{}, margin_line, style});
  }

  tui::Chart(std::move(datasets))
      .block(block)
      .x_axis(x_axis)
      .y_axis(y_axis)
      .legend(false)
      .render(area, buf);
  if (has_margin && ctx.flash) {
    emphasise_margin_line(buf, plot, x_axis, y_axis, margin_line,
                          tui::modifier(tui::Modifier::Bold | tui::Modifier::Reversed));
  }
}

}  // namespace ui::chart
