/*
 * Turns slots of candles into coloured glyphs, with two half rows to each screen row.
 * render_price_candles maps prices to half rows through CandlePlot, then asks candle_column for
 * the glyph of each row a candle spans. The averages are drawn later and use is_candle_body to
 * recognise bodies in the buffer, so that test and candle_column must agree on the body glyphs.
 */
#include <algorithm>
#include <cmath>

#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

constexpr std::string_view kFull = "█";
constexpr std::string_view kUpperHalf = "▀";
constexpr std::string_view kLowerHalf = "▄";
constexpr std::string_view kWick = "│";
constexpr std::string_view kWickUpper = "╵";
constexpr std::string_view kWickLower = "╷";

// Up or down by open and close; a candle that did not move follows its close against the
// previous slot's close, and the very first one is flat.
tui::Color candle_color(const market::Candle& candle, const market::Candle* previous,
                        const theme::Theme& theme) {
  if (candle.open < candle.close) return theme.up;
  if (candle.close < candle.open) return theme.down;
  if (previous == nullptr) return theme.flat;
  // Reached only when open equals close, or when one is NaN; a close equal to the previous one
  // counts as up.
  return candle.close < previous->close ? theme.down : theme.up;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> bucket_ranges(std::size_t count,
                                                               std::size_t buckets) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  ranges.reserve(buckets);
  for (std::size_t k = 0; k < buckets; ++k) {
    // Each run ends where the next begins, so no candle is lost or repeated: 10 candles in 4
    // buckets give [0, 2), [2, 5), [5, 7) and [7, 10).
    ranges.emplace_back(k * count / buckets, (k + 1) * count / buckets);
  }
  return ranges;
}

CandleGlyph candle_column(int row, HalfRows body, HalfRows wick) {
  const int upper = 2 * row, lower = 2 * row + 1;
  // The body wins over the wick in a shared cell. Body 3 to 4 with wick 1 to 6 gives, from row 0
  // down: lower wick, lower half, upper half, upper wick.
  if (body.contains(upper)) return {body.contains(lower) ? kFull : kUpperHalf, true};
  if (body.contains(lower)) return {kLowerHalf, true};
  const bool wick_upper = wick.contains(upper), wick_lower = wick.contains(lower);
  if (wick_upper && wick_lower) return {kWick, false};
  if (wick_lower) return {kWickLower, false};
  if (wick_upper) return {kWickUpper, false};
  return {};
}

std::optional<int> CandlePlot::level(double price, int steps) const {
  const double fraction = (top - price) / (top - bottom);
  // Equal top and bottom divide by zero and also end here. Otherwise, on a scale from 100 to 110
  // with 20 steps, 107.5 is step 5, and 100 would be step 20 but is clamped to 19.
  if (!std::isfinite(fraction)) return std::nullopt;
  return static_cast<int>(std::clamp(std::floor(fraction * steps), 0.0, steps - 1.0));
}

bool is_candle_body(std::string_view symbol) {
  return symbol == kFull || symbol == kUpperHalf || symbol == kLowerHalf;
}

void render_price_candles(tui::Buffer& buf, const CandlePlot& plot,
                          std::span<const market::Candle> slots, const theme::Theme& theme) {
  const market::Candle* previous = nullptr;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const market::Candle& candle = slots[k];
    const tui::Style style = tui::fg(candle_color(candle, previous, theme));
    // Set before the skip below, so the next candle is compared with this one even if it is not
    // drawn.
    previous = &candle;

    const auto body_top = plot.half_row(std::max(candle.open, candle.close));
    const auto body_bottom = plot.half_row(std::min(candle.open, candle.close));
    if (!body_top || !body_bottom) continue;  // a candle without prices has nothing to show
    const HalfRows body{*body_top, *body_bottom};
    // A high or low that is not a number falls back to the body's edge, which leaves no wick on
    // that side.
    const HalfRows wick{plot.half_row(candle.high).value_or(body.from),
                        plot.half_row(candle.low).value_or(body.to)};

    const int body_x = plot.slot_start(k) + 1, wick_x = plot.wick_column(k);
    const int first_row = std::min(body.from, wick.from) / 2;
    const int last_row = std::max(body.to, wick.to) / 2;
    for (int row = first_row; row <= last_row; ++row) {
      const CandleGlyph glyph = candle_column(row, body, wick);
      if (glyph.glyph.empty()) continue;
      const int y = plot.top_row + row;
      if (!glyph.body) {
        buf.set_glyph(wick_x, y, glyph.glyph, style);
        continue;
      }
      for (int x = body_x; x < body_x + plot.body_width(); ++x) {
        buf.set_glyph(x, y, glyph.glyph, style);
      }
    }
  }
}

}  // namespace ui::chart
