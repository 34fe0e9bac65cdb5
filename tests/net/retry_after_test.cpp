#include "net/retry_after.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using std::chrono::seconds;

// 2015-10-21T07:28:00Z, the moment the dates below are read at.
const std::chrono::system_clock::time_point kNow{seconds{1445412480}};

struct Case {
  std::string value;
  std::optional<seconds> wait;
};

TEST(RetryAfter, SecondsOrAnHttpDateElseNothing) {
  const Case cases[] = {
      {"120", seconds{120}},
      {"0", seconds{0}},
      {" 7\t", seconds{7}},
      // Dates in all three forms a server may send, 90 s ahead.
      {"Wed, 21 Oct 2015 07:29:30 GMT", seconds{90}},
      {"Wednesday, 21-Oct-15 07:29:30 GMT", seconds{90}},
      {"Wed Oct 21 07:29:30 2015", seconds{90}},
      {"Wed Oct  1 07:29:30 2015", seconds{0}},  // one-digit day, in the past
      // The date of the report: now, so no wait at all; a past date is no wait either.
      {"Wed, 21 Oct 2015 07:28:00 GMT", seconds{0}},
      {"Tue, 20 Oct 2015 07:28:00 GMT", seconds{0}},
      // Beyond a day is cut to a day, however many digits it has.
      {"Thu, 22 Oct 2015 07:28:01 GMT", seconds{86400}},
      {"86401", seconds{86400}},
      {"99999999999999999999999999", seconds{86400}},
      // Neither form.
      {"", std::nullopt},
      {"soon", std::nullopt},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"12s", std::nullopt},
      {"Wed, 21 Oct 2015 07:28:00 UTC", std::nullopt},
      {"Wed, 21 oct 2015 07:28:00 GMT", std::nullopt},
      {"Wed, 31 Feb 2015 07:28:00 GMT", std::nullopt},
      {"Wed, 21 Oct 2015 24:00:00 GMT", std::nullopt},
      {"Wed, 21 Oct 2015 07:28:00 GMT trailing", std::nullopt},
      {"Wed, 21 Oct 15 07:28:00 GMT", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::parse_retry_after(c.value, kNow), c.wait) << '"' << c.value << '"';
  }
}

TEST(RetryAfter, TwoDigitYearsLookAtMostFiftyYearsAhead) {
  // Read in 2015: "65" is 2065, "66" already 1966 (a past date, no wait).
  EXPECT_EQ(net::parse_retry_after("Saturday, 21-Oct-66 07:28:00 GMT", kNow), seconds{0});
  const auto far = net::parse_retry_after("Wednesday, 21-Oct-65 07:28:00 GMT", kNow);
  EXPECT_EQ(far, net::MAX_RETRY_AFTER);
}

}  // namespace
