#include "util/nearest_word.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(EditDistance, CountsEachKindOfEditOnce) {
  struct Case {
    std::string_view a, b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"every", "every", 0},
      {"evrey", "every", 1},  // two neighbours swapped
      {"sma_fats", "sma_fast", 1},
      {"evry", "every", 1},    // one left out
      {"everyy", "every", 1},  // one too many
      {"evesy", "every", 1},   // one replaced
      {"ca", "abc", 3},        // a swap and an insertion cannot share the letters
      {"source", "sorcue", 2},
      {"kitten", "sitting", 3},
      {"abc", "cba", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::edit_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(util::edit_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestWord, SuggestsOnlyWhatIsCloseEnough) {
  constexpr std::array<std::string_view, 6> NAMES{"every", "range",    "sma",
                                                  "rsi",   "sma_fast", "sma_slow"};
  struct Case {
    std::string_view word;
    std::optional<std::string_view> nearest;
  };
  const Case cases[] = {
      {"evrey", "every"},
      {"Every", "every"},
      {"rnage", "range"},
      {"rangge", "range"},
      {"evxyz", std::nullopt},  // 3 edits
      {"rxi", "rsi"},           // short: 1 edit
      {"sam", "sma"},           // a swap is one edit
      {"xyz", std::nullopt},    // short: 2 edits are too many
      {"smaa", "sma"},
      {"sma_fats", "sma_fast"},  // closer to sma_fast (1) than sma_slow (3)
      {"sma_sast", "sma_fast"},  // 1 from sma_fast, 2 from sma_slow
      {"sma_", "sma"},
      {"every", std::nullopt},  // known: nothing to suggest
      {"", std::nullopt},
      {std::string_view("a very long key that is like no name at all"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(util::nearest_word(c.word, NAMES), c.nearest) << c.word;
}

// Of two candidates at the same distance, the one listed first wins.
TEST(NearestWord, TiesGoToTheFirstCandidate) {
  constexpr std::array<std::string_view, 2> AB{"mouse", "house"};
  constexpr std::array<std::string_view, 2> BA{"house", "mouse"};
  EXPECT_EQ(util::nearest_word("louse", AB), "mouse");
  EXPECT_EQ(util::nearest_word("louse", BA), "house");
}

}  // namespace
