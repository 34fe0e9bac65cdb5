/*
 * Reads RFC 3339 text into an Instant and writes Unix seconds back in one fixed form. The parser
 * moves a single cursor through date, time, optional fraction and zone; digits and expect advance
 * it only on a match, and the first mismatch ends the parse with no result. Clock fields are
 * range-checked by hand and the date by chrono.
 */
#include "util/time.hpp"

#include <fmt/format.h>

#include <cstddef>

namespace util {

namespace {

// Reads exactly `width` decimal digits at `pos`.
bool digits(std::string_view text, std::size_t& pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  out = value;
  return true;
}

bool expect(std::string_view text, std::size_t& pos, char wanted) {
  if (pos >= text.size() || text[pos] != wanted) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<Instant> parse_rfc3339(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!digits(text, pos, 4, y) || !expect(text, pos, '-') || !digits(text, pos, 2, mo) ||
      !expect(text, pos, '-') || !digits(text, pos, 2, d)) {
    return std::nullopt;
  }
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't')) {
    return std::nullopt;
  }
  ++pos;
  if (!digits(text, pos, 2, h) || !expect(text, pos, ':') || !digits(text, pos, 2, mi) ||
      !expect(text, pos, ':') || !digits(text, pos, 2, s)) {
    return std::nullopt;
  }
  // Second 60 is a leap second.
  if (h > 23 || mi > 59 || s > 60) return std::nullopt;

  nanoseconds fraction{0};
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    std::size_t first = pos;
    // ".123" adds 100000000, 20000000 and 3000000 nanoseconds. After nine digits the scale is 0,
    // so further digits are read but add nothing, and `value` cannot overflow.
    long long scale = 100'000'000;
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == first) return std::nullopt;
    fraction = nanoseconds{value};
  }

  minutes offset{0};
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int oh = 0, om = 0;
    if (!digits(text, pos, 2, oh) || !expect(text, pos, ':') || !digits(text, pos, 2, om) ||
        oh > 23 || om > 59) {
      return std::nullopt;
    }
    // The offset is subtracted below: "-04:00" gives -240 minutes, so 16:05 local time becomes
    // 20:05 UTC.
    offset = minutes{sign * (oh * 60 + om)};
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;

  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Must come before sys_days, which would roll 30 February over into March.
  if (!date.ok()) return std::nullopt;
  // An Instant counts nanoseconds in 64 bits, about 292 years either side of 1970 (1677 to
  // 2262). A time outside that range is refused here, in whole seconds, instead of wrapping.
  const sys_seconds whole = sys_days{date} + hours{h} + minutes{mi} + seconds{s} - offset;
  // The second taken off leaves room for the fraction, which is added after the check.
  constexpr seconds limit = duration_cast<seconds>(Instant::duration::max()) - seconds{1};
  if (whole.time_since_epoch() > limit || whole.time_since_epoch() < -limit) return std::nullopt;
  return Instant{whole} + fraction;
}

std::string format_rfc3339(std::int64_t unix_seconds) {
  using namespace std::chrono;
  sys_seconds time{seconds{unix_seconds}};
  // Rounding down keeps the clock part positive before 1970: -1 falls on 1969-12-31 with 86399
  // seconds left, 23:59:59.
  auto day_start = floor<days>(time);
  year_month_day date{day_start};
  hh_mm_ss clock{time - day_start};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

}  // namespace util
