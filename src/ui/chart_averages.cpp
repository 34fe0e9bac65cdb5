#include <algorithm>
#include <climits>

#include "tui/widgets/canvas.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

// The cell rows, per cell column, that the lines may have put dots into: copying only these
// keeps the cost with the length of the lines, not the size of the plot.
class TouchedCells {
 public:
  explicit TouchedCells(int columns) : rows_(static_cast<std::size_t>(columns), {INT_MAX, -1}) {}

  // A dot line from (x0, y0) to (x1, y1) stays inside their bounding box.
  void add(int x0, int y0, int x1, int y1) {
    const int top = std::min(y0, y1) / 4, bottom = std::max(y0, y1) / 4;
    for (int col = std::min(x0, x1) / 2; col <= std::max(x0, x1) / 2; ++col) {
      auto& [first, last] = rows_[static_cast<std::size_t>(col)];
      first = std::min(first, top);
      last = std::max(last, bottom);
    }
  }
  int first_row(int col) const { return rows_[static_cast<std::size_t>(col)].first; }
  int last_row(int col) const { return rows_[static_cast<std::size_t>(col)].second; }

 private:
  std::vector<std::pair<int, int>> rows_;
};

}  // namespace

std::array<AverageLine, 2> averages(const ChartContext& ctx) {
  return {AverageLine{ctx.series.sma(ctx.settings.sma_slow), ctx.theme.sma_slow},
          AverageLine{ctx.series.sma(ctx.settings.sma_fast), ctx.theme.sma_fast}};
}

void render_candle_averages(tui::Buffer& buf, const CandlePlot& plot,
                            std::span<const std::size_t> last_index, const ChartContext& ctx) {
  tui::BrailleGrid grid(plot.plot_width, plot.rows);
  TouchedCells touched(plot.plot_width);
  for (const AverageLine& line : averages(ctx)) {
    std::optional<std::pair<int, int>> previous;
    for (std::size_t k = 0; k < last_index.size(); ++k) {
      const auto& value = line.values[last_index[k]];
      const auto y = value ? plot.level(*value, grid.dot_height()) : std::nullopt;
      if (!y) {
        previous.reset();
        continue;
      }
      const int x = 2 * (plot.wick_column(k) - plot.x0);
      const auto [from_x, from_y] = previous.value_or(std::pair{x, *y});
      grid.draw_line(from_x, from_y, x, *y, line.color);
      touched.add(from_x, from_y, x, *y);
      previous = {x, *y};
    }
  }

  // Candle bodies stay in front of the lines; wicks and the previous-close dashes do not.
  for (int col = 0; col < grid.width(); ++col) {
    for (int row = touched.first_row(col); row <= touched.last_row(col); ++row) {
      const std::uint8_t bits = grid.bits(col, row);
      if (bits == 0) continue;
      const int x = plot.x0 + col, y = plot.top_row + row;
      const tui::Cell* cell = buf.get(x, y);
      if (cell == nullptr || is_candle_body(cell->symbol())) continue;
      const char glyph[3] = {'\xE2', static_cast<char>(0xA0 | (bits >> 6)),
                             static_cast<char>(0x80 | (bits & 0x3F))};
      buf.set_glyph(x, y, std::string_view(glyph, 3), tui::fg(grid.color(col, row)));
    }
  }
}

}  // namespace ui::chart
