#pragma once
// The pieces both chart modes share: the visible window, the price scale with its labels, the
// time labels and the x extent that makes room for the right margin. Internal to the chart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/resolved/resolved.hpp"
#include "market/bounds.hpp"
#include "market/domain.hpp"
#include "market/series_memo.hpp"
#include "theme/theme.hpp"
#include "tui/buffer.hpp"
#include "tui/rect.hpp"
#include "tui/widgets/chart.hpp"
#include "ui/chart.hpp"

namespace ui::chart {

// The vertical scale: the bounds padded by 5 % of the span (at least 0.05 % of the top value).
struct PriceScale {
  double bottom = 0;
  double top = 1;

  static PriceScale from(const market::Bounds& bounds);
  // Bottom, middle and top in the price number format.
  std::array<std::string, 3> labels() const;
};

// "%H:%M" when the span from the first visible candle to the right edge is at most two days,
// else "%d %b".
const char* time_pattern(std::int64_t first, std::int64_t right_edge);

// The time at position x in candle units over `candles` (0 = first): a candle's own time up
// to the last one, extrapolated at the average spacing past it.
std::int64_t time_at(std::span<const market::Candle> candles, double x);

// The x extent of a chart of `count` points that keeps `margin_pct` % of the width empty on
// the right.
double x_max(std::size_t count, int margin_pct);

// Where the toolkit's chart widget puts its plot inside `inner`: right of the y labels and
// their axis column, above the x axis row and its labels (each only when the axis has labels).
tui::Rect chart_plot_area(tui::Rect inner, const tui::Axis& x_axis, const tui::Axis& y_axis);

// Everything a chart mode draws from.
struct ChartContext {
  std::string_view symbol;
  const market::TickerData& data;
  std::size_t start = 0;                    // first visible candle
  std::span<const market::Candle> visible;  // candles from `start` on
  indicators::SeriesMemo& series;           // every close, with its averages
  const config::ChartSettings& settings;
  const theme::Theme& theme;
  bool show_sma = false;
  std::optional<bool> flash;  // price flash direction (true: up)

  const market::Quote& quote() const { return data.quote; }
};

// Colour of the last price against the previous close: `flat` without one, `down` below it,
// else `up`.
tui::Color price_color(const market::Quote& quote, const theme::Theme& theme);
// The last price while it flashes (true: up).
tui::Style flash_style(bool up, const theme::Theme& theme);

void render_line_chart(tui::Buffer& buf, tui::Rect area, const ChartContext& ctx);
void render_candle_chart(tui::Buffer& buf, tui::Rect area, const ChartContext& ctx);

// The slow, then the fast average over every close, with their colours.
struct AverageLine {
  std::span<const std::optional<double>> values;
  tui::Color color;
};
std::array<AverageLine, 2> averages(const ChartContext& ctx);

// Whether a cell shows part of a candle body.
bool is_candle_body(std::string_view symbol);

// The averages in candle mode: a braille line through each slot's value, kept off candle
// bodies. `last_index[k]` is the index (into every close) of slot k's last candle.
void render_candle_averages(tui::Buffer& buf, const CandlePlot& plot,
                            std::span<const std::size_t> last_index, const ChartContext& ctx);

}  // namespace ui::chart
