#include <gtest/gtest.h>

#include "chart_scene.hpp"

namespace {

using chart_test::candle;
using chart_test::cells;
using chart_test::Scene;
using chart_test::series;

// Prices between 150 and 160 give the labels 149.50, 155.00 and 160.50: a gutter of 6
// columns, so the plot starts at column 8 (border, gutter, blank) and a 69-column area leaves
// 60 columns for it. 24 lines leave 21 plot rows (42 half rows) and a label row.
constexpr int kWidth = 69;
constexpr int kHeight = 24;
constexpr int kX0 = 8;
constexpr int kTopRow = 1;
constexpr int kRows = 21;

bool blank(const tui::Cell& cell) { return cell.symbol() == " "; }

// Gently rising candles from 150 to about 158.
std::vector<market::Candle> rising(std::size_t count) {
  return series(count, 1'700'000'000, 60, [](std::size_t i, std::int64_t t) {
    const double open = 150 + static_cast<double>(i) * 0.04;
    return candle(t, open, open + 0.02, open, open + 0.02);
  });
}

TEST(CandleChart, GroupsTwoHundredCandlesIntoThirtySlotsOfTwoColumns) {
  // A spike on one candle shows which slot took it: buckets start at k * 200 / 30.
  const std::pair<std::size_t, int> spikes[] = {{5, 0}, {6, 1}, {192, 28}, {193, 29}};
  for (const auto& [spiked, slot] : spikes) {
    Scene s;
    auto candles = rising(200);
    candles[spiked].high = 160;
    s.set_data(candles, candles.back().close);
    const auto buf = s.draw(kWidth, kHeight);

    // The wick of the spiked slot alone reaches the top row (half row 1 is 160).
    for (int k = 0; k < 30; ++k) {
      const std::string top = cells(buf, kTopRow, kX0 + 2 * k + 1, kX0 + 2 * k + 2);
      EXPECT_EQ(top, k == slot ? "╷" : " ") << "spike " << spiked << " slot " << k;
    }
    // Every slot is one gap column and one body column.
    for (int y = kTopRow; y < kTopRow + kRows; ++y) {
      for (int k = 0; k < 30; ++k) EXPECT_TRUE(blank(buf.at(kX0 + 2 * k, y))) << k << "," << y;
    }
    for (int k = 0; k < 30; ++k) {
      bool drawn = false;
      for (int y = kTopRow; y < kTopRow + kRows; ++y) drawn |= !blank(buf.at(kX0 + 2 * k + 1, y));
      EXPECT_TRUE(drawn) << "slot " << k;
    }
  }
}

TEST(CandleChart, TenCandlesTakeFourColumnsEachAgainstTheRightEdge) {
  Scene s;
  // A body from 152 to 158 with wicks out to 150 and 160.
  auto candles = series(10, 1'700'000'000, 60,
                        [](std::size_t, std::int64_t t) { return candle(t, 152, 160, 150, 158); });
  s.set_data(candles, 158);
  const auto buf = s.draw(kWidth, kHeight);

  for (int y = kTopRow; y < kTopRow + kRows; ++y) {
    EXPECT_EQ(cells(buf, y, kX0, kX0 + 20), std::string(20, ' ')) << "row " << y;
  }
  // h(160) = 1, h(158) = 9, h(152) = 32, h(150) = 40: wick-only rows hold the wick column
  // alone, body rows fill the three body columns.
  for (int k = 0; k < 10; ++k) {
    const int start = kX0 + 20 + 4 * k;
    EXPECT_EQ(cells(buf, kTopRow + 0, start, start + 4), "  ╷ ") << k;
    EXPECT_EQ(cells(buf, kTopRow + 3, start, start + 4), "  │ ") << k;
    EXPECT_EQ(cells(buf, kTopRow + 4, start, start + 4), " ▄▄▄") << k;
    EXPECT_EQ(cells(buf, kTopRow + 10, start, start + 4), " ███") << k;
    EXPECT_EQ(cells(buf, kTopRow + 16, start, start + 4), " ▀▀▀") << k;
    EXPECT_EQ(cells(buf, kTopRow + 20, start, start + 4), "  ╵ ") << k;
    EXPECT_EQ(buf.at(start + 1, kTopRow + 10).fg, s.theme().up);
  }
}

TEST(CandleChart, ACandleThatNeverMovedIsOneHalfRowOfBody) {
  Scene s;
  auto candles = series(10, 1'700'000'000, 60, [](std::size_t i, std::int64_t t) {
    return i == 4 ? candle(t, 155, 155, 155, 155) : candle(t, 150, 160, 150, 160);
  });
  s.set_data(candles, 160);
  const auto buf = s.draw(kWidth, kHeight);

  const int start = kX0 + 20 + 4 * 4;
  int marked_rows = 0;
  for (int y = kTopRow; y < kTopRow + kRows; ++y) {
    const std::string slot = cells(buf, y, start, start + 4);
    if (slot == "    ") continue;
    ++marked_rows;
    // h(155) = floor(5.5 / 11 * 42) = 21: the lower half of row 10.
    EXPECT_EQ(y, kTopRow + 10);
    EXPECT_EQ(slot, " ▄▄▄");
  }
  EXPECT_EQ(marked_rows, 1);
}

TEST(CandleChart, ColoursFollowTheMoveOrThePreviousClose) {
  Scene s;
  // Slot 0 unmoved (flat), 1 up, 2 down, 3 unmoved below slot 2's close (down), 4 unmoved
  // at slot 3's close (up).
  const std::vector<market::Candle> candles{
      candle(0, 155, 155, 155, 155), candle(60, 151, 159, 151, 159),
      candle(120, 158, 158, 152, 152), candle(180, 151, 151, 151, 151),
      candle(240, 151, 151, 151, 151)};
  s.set_data(candles, 151);
  const auto buf = s.draw(kWidth, kHeight);

  const tui::Color expected[] = {s.theme().flat, s.theme().up, s.theme().down, s.theme().down,
                                 s.theme().up};
  for (int k = 0; k < 5; ++k) {
    const int body_x = kX0 + 60 - (5 - k) * 4 + 1;
    bool checked = false;
    for (int y = kTopRow; y < kTopRow + kRows; ++y) {
      if (blank(buf.at(body_x, y))) continue;
      EXPECT_EQ(buf.at(body_x, y).fg, expected[k]) << "slot " << k << " row " << y;
      checked = true;
    }
    EXPECT_TRUE(checked) << "slot " << k;
  }
}

TEST(CandleChart, PreviousCloseDashesRunUnderTheCandlesAndAcrossTheMargin) {
  Scene s;
  s.chart_settings(
      [](config::ChartSettings& c) { c.right_margin_pct = 20; });  // 12 of the 60 plot columns
  auto candles = series(6, 1'700'000'000, 60,
                        [](std::size_t, std::int64_t t) { return candle(t, 151, 160, 150, 159); });
  s.set_data(candles, 159, 155.0);
  const auto buf = s.draw(kWidth, kHeight);

  // h(155) = 21: row 10. Candle area 48 columns, 6 slots of 4 from column 8 + 24.
  const int y = kTopRow + 10;
  for (int x = kX0; x < kX0 + 24; ++x) {
    EXPECT_EQ(cells(buf, y, x, x + 1), (x - kX0) % 2 == 0 ? "╌" : " ") << x;
    if ((x - kX0) % 2 == 0) {
      EXPECT_EQ(buf.at(x, y).fg, s.theme().ref_line);
    }
  }
  EXPECT_EQ(cells(buf, y, kX0 + 24, kX0 + 28), "╌███");  // the body wins
  EXPECT_EQ(cells(buf, y, kX0 + 48, kX0 + 60), "╌ ╌ ╌ ╌ ╌ ╌ ");
}

TEST(CandleChart, MarginCarriesTheLastPriceLineAndPrice) {
  Scene s;
  s.chart_settings([](config::ChartSettings& c) { c.right_margin_pct = 20; });
  auto candles = series(6, 1'700'000'000, 60, [](std::size_t, std::int64_t t) {
    return candle(t, 151, 160, 150, 158.5);
  });
  s.set_data(candles, 158.5, 150.5);
  auto buf = s.draw(kWidth, kHeight);

  // h(158.5) = floor(2 / 11 * 42) = 7: row 3.
  const int y = kTopRow + 3;
  EXPECT_EQ(cells(buf, y, kX0 + 48, kX0 + 60), "──────158.50");
  EXPECT_EQ(buf.at(kX0 + 48, y).fg, s.theme().up);
  EXPECT_EQ(buf.at(kX0 + 55, y).fg, s.theme().up);
  EXPECT_TRUE(tui::contains(buf.at(kX0 + 55, y).modifier, tui::Modifier::Bold));
  EXPECT_FALSE(tui::contains(buf.at(kX0 + 55, y).modifier, tui::Modifier::Reversed));

  s.flash(false);
  buf = s.draw(kWidth, kHeight);
  EXPECT_EQ(buf.at(kX0 + 55, y).fg, s.theme().down);
  EXPECT_TRUE(
      tui::contains(buf.at(kX0 + 55, y).modifier, tui::Modifier::Bold | tui::Modifier::Reversed));
  EXPECT_EQ(buf.at(kX0 + 48, y).fg, s.theme().up);  // the line keeps its colour
}

TEST(CandleChart, NoMarginMeansNoPriceLineAndTheLastSlotTimeOnTheRight) {
  Scene s;
  // 2023-11-14 22:13:20 UTC, then every minute.
  auto candles = series(10, 1'700'000'000, 60, [](std::size_t, std::int64_t t) {
    return candle(t, 151, 160, 150, 158.5);
  });
  s.set_data(candles, 158.5, 150.5);
  const auto buf = s.draw(kWidth, kHeight);

  for (int y = kTopRow; y < kTopRow + kRows; ++y) {
    EXPECT_EQ(buf.row_text(y).find("─"), std::string::npos) << y;
  }
  const int label_row = kTopRow + kRows;
  EXPECT_EQ(cells(buf, label_row, kX0, kX0 + 5), "22:13");
  EXPECT_EQ(cells(buf, label_row, kWidth - 6, kWidth - 1), "22:22");
  // The middle slot (5, 22:18) centred on its slot: column 8 + 20 + 20 + 2, minus 2.
  EXPECT_EQ(cells(buf, label_row, kX0 + 40, kX0 + 45), "22:18");
  EXPECT_TRUE(tui::contains(buf.at(kX0, label_row).modifier, tui::Modifier::Dim));
  // Price labels right-aligned in the gutter: top, middle, bottom.
  EXPECT_EQ(cells(buf, kTopRow, 1, kX0), "160.50 ");
  EXPECT_EQ(cells(buf, kTopRow + kRows / 2, 1, kX0), "155.00 ");
  EXPECT_EQ(cells(buf, kTopRow + kRows - 1, 1, kX0), "149.50 ");
}

TEST(CandleChart, AveragesStayBehindTheBodies) {
  Scene s;
  s.app().chart.show_sma = true;
  s.chart_settings([](config::ChartSettings& c) { c.sma_fast = 2; });
  s.chart_settings([](config::ChartSettings& c) { c.sma_slow = 3; });
  // Every close is 160, so both averages run through the top row of the bodies (half row 1).
  auto candles = series(10, 1'700'000'000, 60,
                        [](std::size_t, std::int64_t t) { return candle(t, 150, 160, 150, 160); });
  s.set_data(candles, 160);
  const auto buf = s.draw(kWidth, kHeight);

  for (int k = 0; k < 10; ++k) {
    const int start = kX0 + 20 + 4 * k;
    EXPECT_EQ(cells(buf, kTopRow, start + 1, start + 4), "▄▄▄") << k;
  }
  // Between the first and the last slot with an average the gap columns carry the line, in
  // the colour drawn last (fast).
  for (int k = 2; k < 10; ++k) {
    const tui::Cell& gap = buf.at(kX0 + 20 + 4 * k, kTopRow);
    EXPECT_TRUE(chart_test::is_braille(gap.symbol())) << "slot " << k << ": " << gap.symbol();
    EXPECT_EQ(gap.fg, s.theme().sma_fast) << k;
  }
  EXPECT_EQ(cells(buf, kTopRow, kX0, kX0 + 20), std::string(20, ' '));
  const std::string title = buf.row_text(0);
  EXPECT_NE(title.find("SMA2 SMA3 "), std::string::npos) << title;
}

TEST(CandleChart, TooSmallAnAreaLeavesThePanelEmpty) {
  Scene s;
  s.set_data(series(10, 0, 60, [](std::size_t, std::int64_t t) { return candle(t, 1, 2, 1, 2); }),
             2);
  const auto buf = s.draw(10, 4);  // inner 8 x 2: fewer than three rows
  EXPECT_EQ(cells(buf, 1, 1, 9), std::string(8, ' '));
  EXPECT_EQ(cells(buf, 2, 1, 9), std::string(8, ' '));
  const auto narrow = s.draw(11, 10);  // inner width 9 = gutter 6 + 3
  for (int y = 1; y < 9; ++y) EXPECT_EQ(cells(narrow, y, 1, 10), std::string(9, ' ')) << y;
}

TEST(CandleChart, ANarrowPlotKeepsItsLabelsInsideTheArea) {
  Scene s;
  s.set_data(series(10, 1'700'000'000, 60,
                    [](std::size_t, std::int64_t t) { return candle(t, 1, 2, 1, 2); }),
             2);
  // Inner width 10: a gutter of 6 ("0.9500"), a blank and a plot of 3 columns.
  const auto buf = s.draw(20, 10, tui::Rect{0, 0, 12, 10});
  EXPECT_EQ(cells(buf, 8, 8, 12), "22:│");
  for (int y = 0; y < 10; ++y) EXPECT_EQ(cells(buf, y, 12, 20), std::string(8, ' ')) << y;
}

}  // namespace
