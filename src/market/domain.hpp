#pragma once
// The vocabulary in which market data travels: candles, quotes, one symbol's snapshot, and the
// two period enumerations that every data source understands.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.hpp"

namespace market {

// The times a bar may have: the span an RFC 3339 time may name (1677 to 2262). A chart subtracts
// and extrapolates bar times; within this span that stays far from the 64-bit limits.
inline constexpr std::int64_t MAX_BAR_TIME = 9'223'372'035;
constexpr bool is_bar_time(std::int64_t unix_seconds) {
  return unix_seconds >= -MAX_BAR_TIME && unix_seconds <= MAX_BAR_TIME;
}

struct Candle {
  std::int64_t time = 0;  // start of the bar, Unix seconds
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  std::optional<double> volume;

  bool operator==(const Candle&) const = default;
};

struct Quote {
  std::string symbol;
  double price = 0;
  std::optional<double> prev_close;
  std::optional<std::string> currency;

  bool operator==(const Quote&) const = default;
};

struct TickerData {
  Quote quote;
  std::vector<Candle> candles;  // oldest first

  bool operator==(const TickerData&) const = default;
};

// How much history to fetch and show. The order is the stepping and comparison order.
enum class Range : std::uint8_t { D1, D5, Mo1, Mo3, Mo6, Y1, Y2 };

// The width of one candle.
enum class Interval : std::uint8_t { M1, M2, M5, M15, M30, M60, D1 };

inline constexpr std::array<Range, 7> ALL_RANGES{Range::D1,  Range::D5, Range::Mo1, Range::Mo3,
                                                 Range::Mo6, Range::Y1, Range::Y2};
inline constexpr std::array<Interval, 7> ALL_INTERVALS{Interval::M1,  Interval::M2,  Interval::M5,
                                                       Interval::M15, Interval::M30, Interval::M60,
                                                       Interval::D1};

std::string_view name(Range range);
std::string_view name(Interval interval);
std::int64_t span_seconds(Range range);
std::int64_t length_seconds(Interval interval);

// "invalid variant: {text}" when no name matches; ignore_case compares ASCII letters without case.
util::Result<Range> parse_range(std::string_view text, bool ignore_case);
util::Result<Interval> parse_interval(std::string_view text, bool ignore_case);

// A chart period: how much history and how wide a candle.
struct Period {
  Range range = Range::D1;
  Interval interval = Interval::M5;

  bool operator==(const Period&) const = default;
};

}  // namespace market
