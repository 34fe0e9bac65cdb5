/*
 * Feeds the same numbers to two accumulators, in bulk through add_each and one at a time through
 * add, and expects equal ends from both. NaN must never count, so input without a real number
 * leaves both empty.
 */
#include "market/bounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Bounds, LanesGiveTheEndsOfOneByOneAndIgnoreNaN) {
  struct Case {
    std::vector<double> values;
    bool empty;
    double low, high;
  };
  const Case cases[] = {
      {{}, true, 0, 0},
      {{kNan, kNan, kNan, kNan, kNan}, true, 0, 0},
      {{7}, false, 7, 7},
      {{3, 9, kNan, 1, 4, 8, 2}, false, 1, 9},             // not a multiple of the lanes
      {{kNan, 5, 5, 5, 5, 5, 5, 5, 5, -2}, false, -2, 5},  // an end in the tail
      {{1e9, -1e9, 0, 0, 0, 0, 0, 0}, false, -1e9, 1e9},
  };
  for (const auto& c : cases) {
    market::Bounds lanes;
    lanes.add_each(std::span<const double>(c.values), [](double v) { return v; });
    market::Bounds one_by_one;
    for (double v : c.values) one_by_one.add(v);
    EXPECT_EQ(lanes.empty(), c.empty) << c.values.size();
    EXPECT_EQ(one_by_one.empty(), c.empty);
    // Without a counted value there are no ends to compare, so the zeros in the empty rows are not
    // checked.
    if (c.empty) continue;
    EXPECT_EQ(lanes.low(), c.low);
    EXPECT_EQ(lanes.high(), c.high);
    EXPECT_EQ(one_by_one.low(), c.low);
    EXPECT_EQ(one_by_one.high(), c.high);
  }

  market::Bounds with_optional;
  // An empty optional must not count as 0, or the low checked below would be 0 instead of 4.5.
  with_optional.add(std::optional<double>{});
  EXPECT_TRUE(with_optional.empty());
  with_optional.add(std::optional<double>{4.5});
  EXPECT_EQ(with_optional.low(), 4.5);
}

}  // namespace
