/*
 * Checks the arithmetic that turns a list of candles into chart columns, glyphs, time labels and a
 * price scale, by calling each helper directly without drawing anything. Every test builds its own
 * input, so no state or order links them. Expected values are worked out by hand for edges such as
 * exact halves, a range of exactly two days, a single candle and a flat price.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "ui/chart_parts.hpp"

namespace {

using market::Candle;
using market::Range;
using ui::chart::HalfRows;

// Only the times matter to the callers: candle i sits at i * 3600 seconds, so a count of candles
// is also a count of hours.
std::vector<Candle> hourly(std::size_t count) {
  std::vector<Candle> out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(Candle{static_cast<std::int64_t>(i) * 3600, 1, 1, 1, 1, {}});
  }
  return out;
}

TEST(BucketRanges, GroupsTwoHundredCandlesIntoThirtyRunsOfSixOrSeven) {
  const auto ranges = ui::chart::bucket_ranges(200, 30);
  ASSERT_EQ(ranges.size(), 30u);
  std::size_t next = 0;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    // Ranges are half-open, and each must start where the last one ended. With the final check
    // that the end is 200, this proves that no candle is dropped or counted twice.
    EXPECT_EQ(ranges[k].first, next) << "bucket " << k;
    EXPECT_EQ(ranges[k].first, k * 200 / 30);
    const std::size_t size = ranges[k].second - ranges[k].first;
    EXPECT_TRUE(size == 6 || size == 7) << "bucket " << k << " holds " << size;
    next = ranges[k].second;
  }
  EXPECT_EQ(next, 200u);
  EXPECT_EQ(ranges[1].first, 6u);
  // 29 * 200 / 30 is 193.33, cut to 193, so the last bucket holds the seven candles 193 to 199.
  EXPECT_EQ(ranges[29].first, 193u);
}

TEST(BucketRanges, OnePerCandleWhenThereAreAsManyBucketsAsCandles) {
  const auto ranges = ui::chart::bucket_ranges(4, 4);
  const std::vector<std::pair<std::size_t, std::size_t>> expected{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  EXPECT_EQ(ranges, expected);
}

// Cell row r covers half rows 2r and 2r + 1, and both ends of a HalfRows are inclusive: row 2 is
// halves 4 and 5, so a body of 3 to 4 fills just the upper one. Where a body takes one half and
// the wick the other, the body's glyph wins and the wick half is not shown.
TEST(CandleColumn, PicksTheGlyphOfEachHalfRowCombination) {
  struct Case {
    int row;
    HalfRows body;
    HalfRows wick;
    std::string_view glyph;
    bool body_glyph;
  };
  const Case cases[] = {
      {2, {4, 5}, {4, 5}, "█", true},   // both halves body
      {2, {3, 4}, {0, 9}, "▀", true},   // body ends in the upper half
      {2, {5, 8}, {0, 9}, "▄", true},   // body starts in the lower half
      {2, {4, 4}, {4, 4}, "▀", true},   // open = close = high = low on an upper half
      {2, {5, 5}, {5, 5}, "▄", true},   // ... on a lower half
      {1, {6, 7}, {0, 7}, "│", false},  // wick through the cell
      {1, {6, 7}, {3, 7}, "╷", false},  // wick starts in the lower half
      {3, {2, 5}, {2, 6}, "╵", false},  // wick ends in the upper half
      {4, {2, 5}, {2, 6}, "", false},   // below the candle
      {0, {2, 5}, {2, 6}, "", false},   // above it
  };
  for (const auto& c : cases) {
    const auto glyph = ui::chart::candle_column(c.row, c.body, c.wick);
    EXPECT_EQ(glyph.glyph, c.glyph) << "row " << c.row << " body " << c.body.from << "-"
                                    << c.body.to << " wick " << c.wick.from << "-" << c.wick.to;
    EXPECT_EQ(glyph.body, c.body_glyph) << "row " << c.row;
  }
}

TEST(VisibleStart, EachRangeLooksBackItsOwnSpan) {
  // 800 days of hourly candles: the visible count is the look-back in hours.
  const auto candles = hourly(800 * 24);
  const std::pair<Range, std::size_t> cases[] = {
      {Range::D1, 24},        {Range::D5, 7 * 24},   {Range::Mo1, 30 * 24}, {Range::Mo3, 90 * 24},
      {Range::Mo6, 180 * 24}, {Range::Y1, 365 * 24}, {Range::Y2, 730 * 24},
  };
  for (const auto& [range, visible] : cases) {
    const std::size_t start = ui::chart::visible_start(candles, range);
    // The candle exactly one look-back older than the last is left out; counting it would give 25
    // for D1.
    EXPECT_EQ(candles.size() - start, visible) << market::name(range);
  }
}

TEST(VisibleStart, KeepsTheLastTwoCandlesOfASparseHistory) {
  std::vector<Candle> candles = hourly(5);
  candles.push_back(Candle{100 * 86'400, 1, 1, 1, 1, {}});
  // Only candle 5 lies within a day of the end, yet the start is 4, so two candles remain.
  EXPECT_EQ(ui::chart::visible_start(candles, Range::D1), 4u);
  EXPECT_EQ(ui::chart::visible_start(candles, Range::Y2), 0u);
}

TEST(TimeAt, TakesTheNearestCandleThenExtrapolatesAtTheAverageSpacing) {
  const std::vector<Candle> candles{
      {0, 1, 1, 1, 1, {}}, {60, 1, 1, 1, 1, {}}, {150, 1, 1, 1, 1, {}}};
  EXPECT_EQ(ui::chart::time_at(candles, 0), 0);
  EXPECT_EQ(ui::chart::time_at(candles, 1.4), 60);
  EXPECT_EQ(ui::chart::time_at(candles, 1.5), 150);  // halves round up
  EXPECT_EQ(ui::chart::time_at(candles, 2), 150);
  // 75 s per candle on average: half a candle past the last is 37.5 s, truncated.
  EXPECT_EQ(ui::chart::time_at(candles, 2.5), 187);
  const std::vector<Candle> one{{500, 1, 1, 1, 1, {}}};
  // A single candle has no spacing to extrapolate with, so its own time comes back.
  EXPECT_EQ(ui::chart::time_at(one, 3), 500);
}

TEST(TimePattern, SwitchesToDatesPastTwoDays) {
  EXPECT_STREQ(ui::chart::time_pattern(1000, 1000 + 172'800), "%H:%M");
  EXPECT_STREQ(ui::chart::time_pattern(1000, 1000 + 172'801), "%d %b");
}

TEST(TimeLabel, IsEmptyOutsideTheDateLibrarysRange) {
  EXPECT_EQ(ui::chart::time_label(LLONG_MAX, "%H:%M"), "");
}

TEST(PriceScale, PadsAFlatHistorySoTheLabelsDiffer) {
  market::Bounds flat;
  for (int i = 0; i < 3; ++i) flat.add(100.0);
  // The NaN must leave the bounds untouched, or the expected limits below would not hold.
  flat.add(std::nan(""));
  const auto scale = ui::chart::PriceScale::from(flat);
  EXPECT_DOUBLE_EQ(scale.bottom, 99.95);
  EXPECT_DOUBLE_EQ(scale.top, 100.05);
  const std::array<std::string, 3> labels{"99.95", "100.00", "100.05"};
  EXPECT_EQ(scale.labels(), labels);

  market::Bounds zero;
  zero.add(0.0);
  const auto at_zero = ui::chart::PriceScale::from(zero);
  // A pad in proportion to the price would vanish at zero; the tiny fixed one keeps top above
  // bottom.
  EXPECT_DOUBLE_EQ(at_zero.bottom, -1e-9);
  EXPECT_DOUBLE_EQ(at_zero.top, 1e-9);
}

TEST(PriceScale, PadsByFivePercentOfTheSpan) {
  market::Bounds bounds;
  bounds.add(150.0);
  bounds.add(160.0);
  const auto scale = ui::chart::PriceScale::from(bounds);
  // The pad goes on both sides: 5% of 10 is 0.5, making the scale 11 high.
  EXPECT_DOUBLE_EQ(scale.bottom, 149.5);
  EXPECT_DOUBLE_EQ(scale.top, 160.5);
}

}  // namespace
