/*
 * Checks RFC 3339 parsing at both ends of the instant range by comparing whole Unix seconds, with
 * a refused time carried through as nullopt.
 */
#include "util/time.hpp"

#include <gtest/gtest.h>

namespace {

std::optional<std::int64_t> seconds_of(std::string_view text) {
  auto instant = util::parse_rfc3339(text);
  if (!instant) return std::nullopt;
  // Rounds down, not toward zero: an instant 1.5 s before 1970 gives -2.
  return std::chrono::floor<std::chrono::seconds>(*instant).time_since_epoch().count();
}

}  // namespace

// An instant counts nanoseconds in 64 bits: times beyond its range are refused, not wrapped.
TEST(Rfc3339, TimesOutsideTheInstantRangeAreNotTimes) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  // The largest count, 2^63 - 1 ns, is about 9223372036.85 s, or 23:47:16.85 on 2262-04-11, so :15
  // fits and :17 does not.
  const Case cases[] = {
      {"2024-05-01T13:30:00Z", 1714570200},
      {"2262-04-11T23:47:15Z", 9223372035},
      {"1677-09-21T00:12:45Z", -9223372035},
      {"2262-04-11T23:47:17Z", std::nullopt},
      {"2263-01-01T00:00:00Z", std::nullopt},
      {"1677-01-01T00:00:00Z", std::nullopt},
      {"9999-12-31T23:59:59.999999999-23:59", std::nullopt},
      {"0000-01-01T00:00:00+23:59", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(seconds_of(c.text), c.seconds) << c.text;
}
