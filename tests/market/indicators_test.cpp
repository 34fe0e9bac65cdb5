/*
 * Checks the moving average and the relative strength index against worked examples read from CSV
 * fixtures, then against small series whose results can be done by hand. Both functions return one
 * optional per input close, so warm-up elements are empty and the result keeps the input's length.
 */
#include "market/indicators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/env.hpp"

namespace {

using Series = std::vector<std::optional<double>>;

struct Example {
  std::vector<double> closes;
  Series expected;
};

// Reads "index,close,expected" rows; an empty expected cell is a warm-up element.
Example read_example(const std::string& fixture) {
  std::istringstream in(testing_support::read_fixture(fixture));
  Example example;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    // Blank lines, such as one at the end of the file, would make std::stod throw.
    if (line.empty()) continue;
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    // For the row "0,22.27," the commas are at 1 and 7, so five characters from index 2 give 22.27
    // and the rest is empty, which becomes nullopt.
    example.closes.push_back(std::stod(line.substr(first + 1, second - first - 1)));
    const std::string expected = line.substr(second + 1);
    example.expected.push_back(expected.empty() ? std::nullopt
                                                : std::optional(std::stod(expected)));
  }
  return example;
}

void expect_matches_published(const Series& actual, const Series& expected) {
  // The loop indexes both series by the same i, so a length mismatch has to end the helper here.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i].has_value(), expected[i].has_value()) << "index " << i;
    // The published values are rounded to two decimals.
    if (expected[i]) {
      // Rounding to two decimals moves a value by up to 0.005; the extra 0.0001 leaves room for
      // floating-point error.
      EXPECT_NEAR(*actual[i], *expected[i], 0.0051) << "index " << i;
    }
  }
}

}  // namespace

// StockCharts ChartSchool, "Moving Averages - Simple and Exponential" (cs-movavg.xls, Intel 2010).
TEST(Sma, MatchesStockChartsWorkedExample) {
  const Example example = read_example("indicators/sma10-stockcharts.csv");
  expect_matches_published(indicators::sma(example.closes, 10), example.expected);
}

// StockCharts ChartSchool, "Relative Strength Index (RSI)" (cs-rsi.xls, QQQQ closes).
TEST(Rsi, MatchesStockChartsWorkedExample) {
  const Example example = read_example("indicators/rsi14-stockcharts.csv");
  expect_matches_published(indicators::rsi(example.closes, 14), example.expected);
}

TEST(Sma, WarmUpAndDegeneratePeriods) {
  const std::vector<double> values{1, 2, 3, 4};
  EXPECT_EQ(indicators::sma(values, 2), (Series{std::nullopt, 1.5, 2.5, 3.5}));
  // A period of 0 or one longer than the input has no full window, so all four elements stay
  // empty.
  EXPECT_EQ(indicators::sma(values, 0), Series(4));
  EXPECT_EQ(indicators::sma(values, 5), Series(4));
  EXPECT_EQ(indicators::sma(values, 4), (Series{std::nullopt, std::nullopt, std::nullopt, 2.5}));
  EXPECT_EQ(indicators::sma(values, 1), (Series{1, 2, 3, 4}));
  EXPECT_TRUE(indicators::sma({}, 3).empty());
  EXPECT_TRUE(indicators::sma({}, 0).empty());
}

TEST(Sma, WindowOfNegativeZerosStaysNegativeZero) {
  // -0.0 == 0.0 is true, so only signbit can tell them apart. A sum started at +0.0 would lose the
  // sign, as 0.0 + -0.0 is +0.0.
  const std::vector<double> values{-0.0, -0.0};
  const Series result = indicators::sma(values, 2);
  ASSERT_TRUE(result[1].has_value());
  EXPECT_TRUE(std::signbit(*result[1]));
}

TEST(Rsi, NeedsOneMoreCloseThanThePeriod) {
  const std::vector<double> closes{1, 2, 3};
  EXPECT_EQ(indicators::rsi(closes, 3), Series(3));
  EXPECT_EQ(indicators::rsi(closes, 0), Series(3));
  // Three closes make two moves: enough for period 2, not for 3. Both moves are gains, hence 100.
  EXPECT_EQ(indicators::rsi(closes, 2), (Series{std::nullopt, std::nullopt, 100.0}));
  EXPECT_TRUE(indicators::rsi({}, 14).empty());
}

TEST(Rsi, MonotoneSeriesGiveTheExtremes) {
  const std::vector<double> flat(20, 7.0);
  std::vector<double> rising, falling;
  for (int i = 0; i < 20; ++i) {
    rising.push_back(10.0 + i);
    falling.push_back(50.0 - i);
  }
  struct Case {
    const std::vector<double>& closes;
    double level;
  };
  // The flat series has neither gains nor losses and is expected in the middle, at 50.
  for (const Case& c : {Case{flat, 50.0}, Case{rising, 100.0}, Case{falling, 0.0}}) {
    const Series result = indicators::rsi(c.closes, 5);
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (i < 5) {
        EXPECT_FALSE(result[i].has_value()) << i;
      } else {
        ASSERT_TRUE(result[i].has_value()) << i;
        EXPECT_DOUBLE_EQ(*result[i], c.level) << i;
      }
    }
  }
}

TEST(Rsi, PeriodOneFollowsEachStep) {
  const std::vector<double> closes{5, 6, 4, 4, 9};
  // The moves are +1, -2, 0 and +5. With period 1 nothing carries over from earlier moves, so the
  // unchanged close gives 50.
  EXPECT_EQ(indicators::rsi(closes, 1), (Series{std::nullopt, 100.0, 0.0, 50.0, 100.0}));
}

TEST(Rsi, MixedMovesStayBetweenTheExtremes) {
  // Gains 2 and 1 against a loss of 1 over period 3: avg gain 1, avg loss 1/3, RSI 75.
  const std::vector<double> closes{10, 12, 11, 12};
  const Series result = indicators::rsi(closes, 3);
  ASSERT_TRUE(result[3].has_value());
  EXPECT_DOUBLE_EQ(*result[3], 75.0);
}
