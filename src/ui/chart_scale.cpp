/*
 * Holds the arithmetic behind the chart's axes, plus the colours of the last price. A range
 * becomes a cutoff time, the cutoff a start index, and the index the visible subspan. Price bounds
 * become a padded scale, and x positions are turned into times that run on into the empty right
 * margin. The functions keep no state, but several expect a non-empty series sorted by time.
 */
#include <algorithm>
#include <cmath>
#include <ctime>

#include "market/price_format.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

constexpr std::int64_t kDay = 86'400;
// Spans up to two whole days read better as clock times than as dates.
constexpr std::int64_t kClockSpanLimit = 2 * kDay + 1;

}  // namespace

std::int64_t look_back(market::Range range) {
  switch (range) {
    case market::Range::D1:
      return kDay;
    case market::Range::D5:
      return 7 * kDay;  // a trading week and its weekend
    case market::Range::Mo1:
      return 30 * kDay;
    case market::Range::Mo3:
      return 90 * kDay;
    case market::Range::Mo6:
      return 180 * kDay;
    case market::Range::Y1:
      return 365 * kDay;
    case market::Range::Y2:
      break;
  }
  // Reached by the two-year case through its break, and the fallback for a value outside the
  // enumerators.
  return 730 * kDay;
}

// Expects at least two candles in ascending time. upper_bound finds the first candle strictly
// later than the cutoff, so one exactly on it is left out. The cap at size - 2 keeps two candles
// visible even when a long gap precedes the last one.
std::size_t visible_start(std::span<const market::Candle> candles, market::Range range) {
  const std::int64_t cutoff = candles.back().time - look_back(range);
  const auto after =
      std::upper_bound(candles.begin(), candles.end(), cutoff,
                       [](std::int64_t t, const market::Candle& c) { return t < c.time; });
  const auto at_or_before = static_cast<std::size_t>(after - candles.begin());
  return std::min(at_or_before, candles.size() - 2);
}

std::span<const market::Candle> visible_candles(std::span<const market::Candle> candles,
                                                market::Range range) {
  // Guards visible_start, where back() and size() - 2 need two candles.
  if (candles.size() < 2) return candles;
  return candles.subspan(visible_start(candles, range));
}

PriceScale PriceScale::from(const market::Bounds& bounds) {
  const double low = bounds.empty() ? 0.0 : bounds.low();
  const double high = bounds.empty() ? 0.0 : bounds.high();
  // Bounds 100 to 110 give max(0.5, 0.055), so the scale runs from 99.5 to 110.5. A flat 200 has
  // no span and gets 0.1 from the second term.
  double pad = std::max((high - low) * 0.05, std::fabs(high) * 0.0005);
  // Written as a negated comparison so that a NaN pad is replaced too. For all-zero bounds it
  // keeps top above bottom.
  if (!(pad > 1e-9)) pad = 1e-9;
  return PriceScale{low - pad, high + pad};
}

std::array<std::string, 3> PriceScale::labels() const {
  return {market::format_price(bottom), market::format_price((bottom + top) / 2),
          market::format_price(top)};
}

const char* time_pattern(std::int64_t first, std::int64_t right_edge) {
  return right_edge - first < kClockSpanLimit ? "%H:%M" : "%d %b";
}

std::int64_t time_at(std::span<const market::Candle> candles, double x) {
  // The series must not be empty: size() - 1 would wrap.
  const auto last = static_cast<double>(candles.size() - 1);
  if (x <= last) {
    const double index = std::clamp(std::round(x), 0.0, last);
    return candles[static_cast<std::size_t>(index)].time;
  }
  const std::int64_t first_time = candles.front().time, last_time = candles.back().time;
  // With one candle `last` is 0, and the spacing below would be 0 / 0.
  if (candles.size() == 1) return last_time;
  // Candles at 0, 60 and 120 have a step of 60, so x = 4 gives 120 + 60 * 2 = 240.
  const double step = static_cast<double>(last_time - first_time) / last;
  return last_time + static_cast<std::int64_t>(step * (x - last));
}

std::string time_label(std::int64_t unix_seconds, const char* pattern) {
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, length);
}

double x_max(std::size_t count, int margin_pct) {
  const auto last = static_cast<double>(count > 0 ? count - 1 : 0);
  if (margin_pct <= 0) return last;
  // The margin must stay below 100. For 91 points and 10 %, 90 * 100 / 90 = 100, so the last point
  // sits at 90 of 100.
  return last * 100.0 / (100.0 - margin_pct);
}

tui::Color price_color(const market::Quote& quote, const theme::Theme& theme) {
  if (!quote.prev_close) return theme.flat;
  return *quote.prev_close > quote.price ? theme.down : theme.up;
}

tui::Style flash_style(bool up, const theme::Theme& theme) {
  return tui::fg(up ? theme.up : theme.down).with(tui::Modifier::Bold | tui::Modifier::Reversed);
}

}  // namespace ui::chart
