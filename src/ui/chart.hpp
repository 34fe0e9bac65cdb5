#pragma once
// The price chart of the selected symbol: a line chart of closes or candles drawn cell by cell
// with half-block glyphs, moving averages, the previous-close line, an empty right margin that
// carries the last price, and an optional RSI panel underneath.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "market/domain.hpp"
#include "theme/theme.hpp"
#include "tui/frame.hpp"
#include "tui/text.hpp"

namespace ui::chart {

void render_chart(tui::Frame& frame, tui::Rect area, const app::App& app);

// Seconds before the last candle that the range shows.
std::int64_t look_back(market::Range range);

// Index of the first visible candle: the first one later than the look-back before the last
// candle, but never so late that fewer than two candles remain. `candles` holds at least two.
std::size_t visible_start(std::span<const market::Candle> candles, market::Range range);

// The candles the chart shows for `range`: those from visible_start on, or all of them when there
// are fewer than two. The history fetched reaches further back, for the averages' warm-up; what
// else describes "the range" (the table's Lo–Hi and sparkline) uses this window, so that it
// agrees with the chart.
std::span<const market::Candle> visible_candles(std::span<const market::Candle> candles,
                                                market::Range range);

// " {symbol} ", the price (flash-styled while `flash` holds a direction: true is up), the
// currency, the change against the previous close and, with `show_sma`, the averages that the
// number of candles can fill.
tui::Line chart_title(std::string_view symbol, const market::Quote& quote, std::size_t candles,
                      bool show_sma, std::size_t fast, std::size_t slow, const theme::Theme& theme,
                      std::optional<bool> flash);

// The time in the local time zone formatted with the strftime pattern; empty when the time
// cannot be represented.
std::string time_label(std::int64_t unix_seconds, const char* pattern);

// Inclusive range of half rows (0 = upper half of the top row) that a candle's body or wick
// covers.
struct HalfRows {
  int from = 0;
  int to = -1;
  bool contains(int half) const { return half >= from && half <= to; }
};

// What one row of a candle shows; `body` glyphs fill the body columns, the others go into the
// wick column only. An empty glyph draws nothing.
struct CandleGlyph {
  std::string_view glyph;
  bool body = false;
};

// The glyph for screen row `row` (half rows 2 * row and 2 * row + 1).
CandleGlyph candle_column(int row, HalfRows body, HalfRows wick);

// `count` candles grouped into `buckets` runs [begin, end): bucket k starts at k * count /
// buckets (rounded down). Every bucket is non-empty while buckets <= count.
std::vector<std::pair<std::size_t, std::size_t>> bucket_ranges(std::size_t count,
                                                               std::size_t buckets);

// Where the candle mode draws: the plot's columns and rows, the margin and the slot grid.
struct CandlePlot {
  int x0 = 0;           // first plot column
  int top_row = 0;      // first plot row
  int plot_width = 0;   // pw: candle area plus margin
  int rows = 0;         // R
  int margin = 0;       // m
  int candle_area = 0;  // ca
  int slot_width = 2;   // w: 2, 3 or 4
  std::size_t slots = 0;
  double bottom = 0;  // price scale
  double top = 1;

  int slot_start(std::size_t k) const {
    return x0 + candle_area - static_cast<int>(slots - k) * slot_width;
  }
  int body_width() const { return slot_width - 1; }
  int wick_column(std::size_t k) const { return slot_start(k) + 1 + body_width() / 2; }
  // The step (0 at the top) of a price on a scale of `steps` steps from top to bottom, clamped
  // to it; none for a price that is not a number.
  std::optional<int> level(double price, int steps) const;
  // h(v): the half row of a price.
  std::optional<int> half_row(double price) const { return level(price, 2 * rows); }
};

// The candles of `slots` (one per slot, left to right), coloured by direction.
void render_price_candles(tui::Buffer& buf, const CandlePlot& plot,
                          std::span<const market::Candle> slots, const theme::Theme& theme);

// What the RSI panel needs of the chart: the RSI over all closes, where the visible candles
// start, how many there are, the RSI's period and the width of the right margin.
struct RsiInput {
  std::span<const std::optional<double>> rsi;
  std::size_t start = 0;
  std::size_t visible = 0;
  std::size_t period = 14;
  int right_margin_pct = 0;
};

void render_rsi(tui::Frame& frame, tui::Rect area, const RsiInput& input,
                const theme::Theme& theme);

}  // namespace ui::chart
