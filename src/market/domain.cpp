/*
 * Translates ranges and intervals to their names and lengths in seconds, and names back to enum
 * values. Everything goes by position: the enum value indexes the tables, and parse_variant casts
 * the index of a matching name back. Reordering the enumerators therefore means reordering the
 * tables too.
 */
#include "market/domain.hpp"

#include <algorithm>

namespace market {

namespace {

constexpr std::array<std::string_view, 7> RANGE_NAMES{"1d", "5d", "1mo", "3mo", "6mo", "1y", "2y"};
// Calendar spans, not trading time: 5d covers a full week of seven days (604800), months count 30
// days and years 365.
constexpr std::array<std::int64_t, 7> RANGE_SPANS{86400,    604800,   2592000, 7776000,
                                                  15552000, 31536000, 63072000};
constexpr std::array<std::string_view, 7> INTERVAL_NAMES{"1m",  "2m",  "5m", "15m",
                                                         "30m", "60m", "1d"};
constexpr std::array<std::int64_t, 7> INTERVAL_SECONDS{60, 120, 300, 900, 1800, 3600, 86400};

bool same_name(std::string_view a, std::string_view b, bool ignore_case) {
  if (!ignore_case) return a == b;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

template <class E, std::size_t N>
util::Result<E> parse_variant(const std::array<std::string_view, N>& names, std::string_view text,
                              bool ignore_case) {
  for (std::size_t i = 0; i < N; ++i) {
    // The cast is valid only while the enumerators count up from zero without gaps.
    if (same_name(names[i], text, ignore_case)) return static_cast<E>(i);
  }
  return util::fail("invalid variant: " + std::string(text));
}

}  // namespace

std::string_view name(Range range) { return RANGE_NAMES[static_cast<std::size_t>(range)]; }
std::string_view name(Interval interval) {
  return INTERVAL_NAMES[static_cast<std::size_t>(interval)];
}
std::int64_t span_seconds(Range range) { return RANGE_SPANS[static_cast<std::size_t>(range)]; }
std::int64_t length_seconds(Interval interval) {
  return INTERVAL_SECONDS[static_cast<std::size_t>(interval)];
}

util::Result<Range> parse_range(std::string_view text, bool ignore_case) {
  return parse_variant<Range>(RANGE_NAMES, text, ignore_case);
}
util::Result<Interval> parse_interval(std::string_view text, bool ignore_case) {
  return parse_variant<Interval>(INTERVAL_NAMES, text, ignore_case);
}

}  // namespace market
