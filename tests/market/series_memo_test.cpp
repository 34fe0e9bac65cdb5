#include "market/series_memo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "market/indicators.hpp"

namespace {

std::vector<market::Candle> candles_of(const std::vector<double>& closes) {
  std::vector<market::Candle> out;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    out.push_back({static_cast<std::int64_t>(i) * 60, closes[i], closes[i], closes[i], closes[i],
                   std::nullopt});
  }
  return out;
}

TEST(SeriesMemo, AnswersForTheCandlesLastGivenAndOnlyWorksThemOutAgainAfterAChange) {
  std::vector<double> closes{10, 11, 12, 11, 13, 14, 13, 15, 16, 15, 17, 18, 17, 19, 20, 21};
  auto candles = candles_of(closes);
  indicators::SeriesMemo memo;
  memo.update(candles);
  EXPECT_EQ(std::vector<double>(memo.closes().begin(), memo.closes().end()), closes);
  EXPECT_EQ(memo.sma(3), indicators::sma(closes, 3));
  EXPECT_EQ(memo.rsi(14), indicators::rsi(closes, 14));

  // The same closes again (another frame): the very same values are handed out.
  const auto* sma_before = &memo.sma(3);
  memo.update(candles);
  EXPECT_EQ(&memo.sma(3), sma_before);

  // A patched last candle, another candle, a NaN close: each gives the new series' values.
  const std::vector<std::vector<double>> changes{
      {10, 11, 12, 11, 13, 14, 13, 15, 16, 15, 17, 18, 17, 19, 20, 25},
      {10, 11, 12, 11, 13, 14, 13, 15, 16, 15, 17, 18, 17, 19, 20, 25, 24},
      {10, 11, 12, 11, 13, 14, 13, 15, 16, 15, 17, 18, 17, 19, 20, 25, std::nan("")},
  };
  for (const auto& changed : changes) {
    memo.update(candles_of(changed));
    const auto expected_sma = indicators::sma(changed, 3);
    const auto& sma = memo.sma(3);
    ASSERT_EQ(sma.size(), expected_sma.size());
    for (std::size_t i = 0; i + 1 < sma.size(); ++i) EXPECT_EQ(sma[i], expected_sma[i]) << i;
    EXPECT_EQ(sma.back().has_value(), expected_sma.back().has_value());
    if (!std::isnan(changed.back())) {
      EXPECT_EQ(sma.back(), expected_sma.back());
    }
    EXPECT_EQ(memo.rsi(14).size(), changed.size());
  }
  // NaN is kept as it is: the same NaN series again still matches.
  const auto* nan_sma = &memo.sma(3);
  memo.update(candles_of(changes.back()));
  EXPECT_EQ(&memo.sma(3), nan_sma);
}

TEST(SeriesMemo, PeriodsChangeWithoutLosingTheValuesHandedOutForTheOther) {
  const std::vector<double> closes{5, 6, 7, 8, 9, 8, 7, 6, 5, 6, 7, 8, 9, 10, 11};
  indicators::SeriesMemo memo;
  memo.update(candles_of(closes));
  memo.sma(2);
  memo.sma(3);
  // A settings change of both periods: the first answer must still be intact after the second
  // is worked out (and the older periods are let go).
  const auto& slow = memo.sma(5);
  const auto& fast = memo.sma(4);
  EXPECT_EQ(slow, indicators::sma(closes, 5));
  EXPECT_EQ(fast, indicators::sma(closes, 4));
  EXPECT_EQ(memo.sma(2), indicators::sma(closes, 2));
  EXPECT_EQ(memo.rsi(4), indicators::rsi(closes, 4));
  EXPECT_EQ(memo.rsi(6), indicators::rsi(closes, 6));
}

}  // namespace
