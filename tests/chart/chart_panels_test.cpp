/*
 * Checks the chart's title, its placeholders and its RSI panel. The title is built by calling
 * chart_title directly and compared span by span, text and style together. The other tests fill a
 * Scene, draw it into a buffer and read cells back by row and column, so their coordinates hold
 * only for the buffer sizes used here. The Scene's theme gives each role its own colour, which
 * lets a cell's colour name the role that drew it.
 */
#include <gtest/gtest.h>

#include "chart_scene.hpp"

namespace {

using chart_test::candle;
using chart_test::Scene;
using chart_test::series;
using tui::Modifier;

TEST(ChartTitle, ShowsPriceCurrencyChangeAndTheAveragesTheHistoryFills) {
  const theme::Theme theme = distinct_theme(theme::Borders::Rounded);
  struct Case {
    market::Quote quote;
    std::size_t candles;
    std::optional<bool> flash;
    std::vector<tui::Span> spans;
  };
  const tui::Style symbol = tui::fg(theme.accent).with(Modifier::Bold);
  // The candle counts sit around the average lengths 20 and 100: 100 candles are just enough for
  // SMA100, 50 fill only SMA20, 10 fill neither. In the first case 150.05 - 148.80 = 1.25, and
  // 1.25 / 148.80 is 0.84%. A flash colours the price by its own direction, so the third case has
  // an up-coloured price beside a falling change. In the last one the amount rounds to zero but
  // -0.004 / 0.504 is still -0.79%, which keeps the down colour.
  const Case cases[] = {
      {{"AAPL", 150.05, 148.80, "USD"},
       100,
       std::nullopt,
       {{" AAPL ", symbol},
        {"150.05", {}},
        {" USD ", {}},
        {"+1.25 (+0.84%) ", tui::fg(theme.up)},
        {"SMA20 ", tui::fg(theme.sma_fast)},
        {"SMA100 ", tui::fg(theme.sma_slow)}}},
      {{"AAPL", 150.05, std::nullopt, std::nullopt},
       50,
       std::nullopt,
       {{" AAPL ", symbol},
        {"150.05", {}},
        {"  ", {}},
        {"— ", tui::fg(theme.flat)},
        {"SMA20 ", tui::fg(theme.sma_fast)}}},
      {{"BTC-USD", 0.5, 0.6, std::nullopt},
       10,
       true,
       {{" BTC-USD ", symbol},
        {"0.5000", tui::fg(theme.up).with(Modifier::Bold | Modifier::Reversed)},
        {"  ", {}},
        {"-0.10 (-16.67%) ", tui::fg(theme.down)}}},
      // A fall too small to show is no fall.
      {{"MSFT", 399.996, 400.0, std::nullopt},
       10,
       std::nullopt,
       {{" MSFT ", symbol}, {"400.00", {}}, {"  ", {}}, {"+0.00 (+0.00%) ", tui::fg(theme.flat)}}},
      {{"MSFT", 0.5, 0.504, std::nullopt},
       10,
       std::nullopt,
       {{" MSFT ", symbol}, {"0.5000", {}}, {"  ", {}}, {"+0.00 (-0.79%) ", tui::fg(theme.down)}}},
  };
  for (const auto& c : cases) {
    const tui::Line title =
        ui::chart::chart_title(c.quote.symbol, c.quote, c.candles, true, 20, 100, theme, c.flash);
    EXPECT_EQ(title.spans, c.spans) << c.quote.symbol << " " << c.candles;
  }
  // With the averages switched off even 500 candles add no SMA span: symbol, price, currency and
  // change remain.
  const market::Quote quote{"AAPL", 1, 1.0, std::nullopt};
  EXPECT_EQ(ui::chart::chart_title("AAPL", quote, 500, false, 20, 100, theme, {}).spans.size(), 4u);
}

TEST(ChartPanel, PlaceholdersWhileThereIsNothingToChart) {
  Scene s;
  auto buf = s.draw(40, 6);
  EXPECT_NE(buf.row_text(0).find(" AAPL "), std::string::npos);
  EXPECT_EQ(chart_test::cells(buf, 1, 1, 15), "AAPL: loading…");
  EXPECT_TRUE(tui::contains(buf.at(1, 1).modifier, Modifier::Dim));

  // The escape sequence must not reach a cell, where it would act on the real terminal; the
  // readable text on both sides of it has to survive.
  s.app().board.symbol_errors["AAPL"] = "HTTP 404\x1b[2J gone";
  buf = s.draw(40, 6);
  const std::string line = buf.row_text(1);
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  EXPECT_NE(line.find("AAPL: HTTP 404"), std::string::npos) << line;
  EXPECT_NE(line.find("gone"), std::string::npos) << line;
  EXPECT_EQ(buf.at(1, 1).fg, s.theme().error);

  // The stored error is still on the board here, so this also shows that data, even a single
  // candle, takes precedence over it.
  s.set_data({candle(0, 1, 1, 1, 1)}, 1);
  buf = s.draw(40, 6);
  EXPECT_NE(buf.row_text(1).find("not enough history for a chart"), std::string::npos);
  EXPECT_TRUE(tui::contains(buf.at(1, 1).modifier, Modifier::Dim));
}

// Fifteen closes whose fourteen moves are seven rises and three falls of 1 (and four
// standstills): an RSI(14) of exactly 70; swapped, exactly 30.
std::vector<market::Candle> rsi_history(bool rising) {
  const double moves[] = {1, 1, 1, 1, 1, 1, 1, -1, -1, -1, 0, 0, 0, 0};
  std::vector<market::Candle> out{candle(1'700'000'000, 100, 100, 100, 100)};
  for (double move : moves) {
    // Each close builds on the one before. The net move is 7 - 3 = 4, so the history ends at 104
    // when rising and at 96 when swapped.
    const double close = out.back().close + (rising ? move : -move);
    out.push_back(candle(out.back().time + 60, close, close, close, close));
  }
  return out;
}

TEST(RsiPanel, ColoursTheLastValueAtTheBoundaries) {
  // Both limits are inclusive: exactly 70 already takes the down colour and exactly 30 the up
  // colour.
  const std::pair<bool, std::string_view> cases[] = {{true, "70.0 "}, {false, "30.0 "}};
  for (const auto& [rising, value] : cases) {
    Scene s;
    s.app().chart.show_rsi = true;
    const auto candles = rsi_history(rising);
    s.set_data(candles, candles.back().close);
    const auto buf = s.draw(60, 20);

    const std::string title = buf.row_text(12);
    const auto at = title.find(std::string(" RSI(14) ") + std::string(value));
    ASSERT_NE(at, std::string::npos) << title;
    // Counted in columns, not taken from `at`, which is a byte offset: the border glyphs before
    // the text take several bytes but one cell each. Column 0 is the border, so the value starts
    // at 1 + 9 = 10.
    const int value_x = 1 + static_cast<int>(std::string_view(" RSI(14) ").size());
    EXPECT_EQ(chart_test::cells(buf, 12, value_x, value_x + 4), value.substr(0, 4));
    EXPECT_EQ(buf.at(value_x, 12).fg, rising ? s.theme().down : s.theme().up) << value;
    EXPECT_EQ(buf.at(2, 12).fg, s.theme().accent);
    // The y labels 100 and 0, at the top and bottom of the panel's plot.
    EXPECT_EQ(chart_test::cells(buf, 13, 1, 4), "100");
    EXPECT_EQ(chart_test::cells(buf, 18, 1, 4), "  0");
  }
}

TEST(RsiPanel, NeedsTwentyLinesAndEnoughHistory) {
  Scene s;
  s.app().chart.show_rsi = true;
  s.set_data(rsi_history(true), 104);
  // One line below the minimum height the panel is left out altogether, so no row may carry its
  // title.
  for (int y = 0; y < 19; ++y) {
    EXPECT_EQ(s.draw(60, 19).row_text(y).find("RSI("), std::string::npos) << y;
  }
  s.app().chart.show_rsi = false;
  EXPECT_EQ(s.draw(60, 20).row_text(12).find("RSI("), std::string::npos);

  s.app().chart.show_rsi = true;
  auto short_history = rsi_history(true);
  // Fourteen candles give thirteen moves, one too few for RSI(14). The panel keeps its place and
  // title and explains itself inside.
  short_history.pop_back();
  s.set_data(short_history, 104);
  const auto buf = s.draw(60, 20);
  EXPECT_NE(buf.row_text(12).find(" RSI(14) "), std::string::npos) << buf.row_text(12);
  EXPECT_NE(buf.row_text(13).find("not enough history for RSI(14)"), std::string::npos);
}

}  // namespace
