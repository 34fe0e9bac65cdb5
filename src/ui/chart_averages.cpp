#include "market/indicators.hpp"
#include "tui/widgets/canvas.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

std::array<AverageLine, 2> averages(const ChartContext& ctx) {
  return {AverageLine{indicators::sma(ctx.closes, ctx.settings.sma_slow), ctx.theme.sma_slow},
          AverageLine{indicators::sma(ctx.closes, ctx.settings.sma_fast), ctx.theme.sma_fast}};
}

void render_candle_averages(tui::Buffer& buf, const CandlePlot& plot,
                            std::span<const std::size_t> last_index, const ChartContext& ctx) {
  tui::BrailleGrid grid(plot.plot_width, plot.rows);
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
      if (previous) {
        grid.draw_line(previous->first, previous->second, x, *y, line.color);
      } else {
        grid.set_dot(x, *y, line.color);
      }
      previous = {x, *y};
    }
  }

  // The grid's own render would paint over the candle bodies, which stay in front.
  for (int row = 0; row < grid.height(); ++row) {
    for (int col = 0; col < grid.width(); ++col) {
      const std::uint8_t bits = grid.bits(col, row);
      const int x = plot.x0 + col, y = plot.top_row + row;
      const tui::Cell* cell = buf.get(x, y);
      if (bits == 0 || cell == nullptr || is_candle_body(cell->symbol())) continue;
      const char glyph[3] = {'\xE2', static_cast<char>(0xA0 | (bits >> 6)),
                             static_cast<char>(0x80 | (bits & 0x3F))};
      buf.set_glyph(x, y, std::string_view(glyph, 3), tui::fg(grid.color(col, row)));
    }
  }
}

}  // namespace ui::chart
