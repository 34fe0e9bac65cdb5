#include "util/wrap.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

// Tabs, presets and sources step through their lists with this: whatever the step, the result is
// an index of the list, the same one a walk of `step` single steps would reach.
TEST(WrappedIndex, StepsWrapAroundInBothDirections) {
  struct Case {
    std::size_t index;
    int step;
    std::size_t count;
    std::size_t expected;
  };
  const Case cases[] = {
      {0, 1, 5, 1},  {4, 1, 5, 0},  {0, -1, 5, 4},  {3, 0, 5, 3},       {4, 5, 5, 4},
      {2, 12, 5, 4}, {2, -7, 5, 0}, {1, -13, 5, 3}, {4, INT_MAX, 5, 1}, {0, INT_MIN, 5, 2},
      {0, 1, 1, 0},  {0, -1, 1, 0}, {0, 7, 1, 0},   {8, -1, 9, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::wrapped_index(c.index, c.step, c.count), c.expected)
        << c.index << " stepped by " << c.step << " in " << c.count;
  }
}
