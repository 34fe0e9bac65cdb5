#include <gtest/gtest.h>

#include "chart_scene.hpp"

namespace {

using chart_test::candle;
using chart_test::is_braille;
using chart_test::Scene;
using chart_test::series;

struct ColouredCells {
  int count = 0;
  int min_x = 1 << 20, max_x = -1, min_y = 1 << 20, max_y = -1;
  void add(int x, int y) {
    ++count;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
};

// The braille cells drawn in `color`, and where they lie.
ColouredCells braille_in(const tui::Buffer& buf, tui::Color color,
                         tui::Modifier required = tui::Modifier::None) {
  ColouredCells found;
  for (int y = 0; y < buf.area().height; ++y) {
    for (int x = 0; x < buf.area().width; ++x) {
      const tui::Cell& cell = buf.at(x, y);
      if (!is_braille(cell.symbol()) || cell.fg != color) continue;
      if (required != tui::Modifier::None && !tui::contains(cell.modifier, required)) continue;
      found.add(x, y);
    }
  }
  return found;
}

// 30 closes rising from 100 to 129, a previous close of 110 and a margin of a fifth.
void rising_line(Scene& s) {
  s.app().chart.line_chart = true;
  s.app().chart.show_sma = true;
  s.chart_settings([](config::ChartSettings& c) { c.sma_fast = 5; });
  s.chart_settings([](config::ChartSettings& c) { c.sma_slow = 10; });
  s.chart_settings([](config::ChartSettings& c) { c.right_margin_pct = 20; });
  s.set_data(series(30, 1'700'000'000, 60,
                    [](std::size_t i, std::int64_t t) {
                      const double close = 100 + static_cast<double>(i);
                      return candle(t, close, close, close, close);
                    }),
             129, 110.0, "USD");
}

TEST(LineChart, DrawsBothAveragesThePreviousCloseAndTheCloses) {
  Scene s;
  rising_line(s);
  const auto buf = s.draw(80, 20);
  const theme::Theme& theme = s.theme();

  const auto prev_close = braille_in(buf, theme.ref_line);
  const auto closes = braille_in(buf, theme.up);
  EXPECT_GT(braille_in(buf, theme.sma_slow).count, 0);
  EXPECT_GT(braille_in(buf, theme.sma_fast).count, 0);
  ASSERT_GT(closes.count, 0);
  ASSERT_GT(prev_close.count, 0);
  // A flat line at 110, under the closes that cross it, out to the plot's right edge (the
  // margin included) where nothing else is drawn at its height.
  EXPECT_EQ(prev_close.min_y, prev_close.max_y);
  EXPECT_EQ(prev_close.max_x, 78);
  // The last price runs on into the margin in the closes' colour.
  EXPECT_EQ(closes.max_x, 78);
  EXPECT_EQ(braille_in(buf, theme.up, tui::Modifier::Reversed).count, 0);

  const std::string title = buf.row_text(0);
  EXPECT_NE(title.find(" AAPL 129.00 USD +19.00 (+17.27%) SMA5 SMA10 "), std::string::npos)
      << title;
  EXPECT_NE(buf.row_text(18).find("22:13"), std::string::npos) << buf.row_text(18);
}

TEST(LineChart, AFlashingPriceShowsItsMarginLineReversed) {
  Scene s;
  rising_line(s);
  s.flash(false);
  const auto buf = s.draw(80, 20);

  const auto flashing = braille_in(buf, s.theme().down, tui::Modifier::Reversed);
  ASSERT_GT(flashing.count, 0);
  EXPECT_EQ(flashing.min_y, flashing.max_y);
  EXPECT_EQ(flashing.max_x, 78);
  // The margin is the last fifth of the plot: the line starts near the last close.
  EXPECT_GT(flashing.min_x, 60);
  EXPECT_TRUE(tui::contains(buf.at(flashing.max_x, flashing.min_y).modifier, tui::Modifier::Bold));
}

TEST(LineChart, WithoutAMarginTheClosesEndAtTheRightEdge) {
  Scene s;
  rising_line(s);
  s.chart_settings([](config::ChartSettings& c) { c.right_margin_pct = 0; });
  const auto buf = s.draw(80, 20);
  EXPECT_EQ(braille_in(buf, s.theme().up).max_x, 78);
  // 30 minutes from 22:13:20: the right label is the last candle's time.
  EXPECT_EQ(chart_test::cells(buf, 18, 74, 79), "22:42") << buf.row_text(18);
}

TEST(TimeLabels, TwoDaysExactlyStillShowClockTimes) {
  // 2023-11-14 22:13:20 UTC and a candle two days (plus one second) later.
  struct Case {
    bool line;
    std::int64_t span;
    std::string_view first;
    std::string_view last;
  };
  const Case cases[] = {
      {true, 172'800, "22:13", "22:13"},
      {true, 172'801, "14 Nov", "16 Nov"},
      {false, 172'800, "22:13", "22:13"},
      {false, 172'801, "14 Nov", "16 Nov"},
  };
  for (const auto& c : cases) {
    Scene s;
    s.app().chart.line_chart = c.line;
    s.set_data(
        {candle(1'700'000'000, 10, 11, 9, 10), candle(1'700'000'000 + c.span, 10, 11, 9, 10)}, 10);
    const auto buf = s.draw(60, 12);
    const std::string labels = buf.row_text(10);
    const std::string where = std::string(c.line ? "line " : "candles ") + std::to_string(c.span);
    EXPECT_NE(labels.find(c.first), std::string::npos) << where << ": " << labels;
    const int last_x = 59 - static_cast<int>(c.last.size());
    EXPECT_EQ(chart_test::cells(buf, 10, last_x, 59), c.last) << where << ": " << labels;
  }
}

}  // namespace
