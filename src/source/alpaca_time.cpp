/*
 * Translates chart intervals, ranges and timestamps between the program's own forms and those of
 * Alpaca's API, with whole seconds since 1970 as the common unit.
 */
#include "source/alpaca_time.hpp"

#include <array>

namespace source::alpaca {

namespace {

// Indexed by the numeric value of market::Interval, so order and length must follow that enum.
constexpr std::array<std::string_view, 7> TIMEFRAMES{"1Min",  "2Min",  "5Min", "15Min",
                                                     "30Min", "1Hour", "1Day"};

}  // namespace

std::string_view timeframe(market::Interval interval) {
  return TIMEFRAMES[static_cast<std::size_t>(interval)];
}

std::optional<std::int64_t> parse_rfc3339(std::string_view text) {
  auto instant = util::parse_rfc3339(text);
  if (!instant) return std::nullopt;
  // Fractions round towards the past: 12:00:00.9 becomes 12:00:00.
  return std::chrono::floor<std::chrono::seconds>(*instant).time_since_epoch().count();
}

std::string start_time(market::Range range, std::chrono::system_clock::time_point now) {
  auto seconds = std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
  // With now at 1000000 and a span of 86400 seconds, the start is 913600.
  return format_rfc3339(seconds - market::span_seconds(range));
}

}  // namespace source::alpaca
