/*
 * Draws the Table view from hand-made tickers and checks which columns a width allows, how figures
 * are rounded and coloured, and how the selection scrolls. A test edits the board, the watchlist
 * or the chart range, renders into a new buffer and reads cells at known positions: row 0 is the
 * border, row 1 the headings, and symbols start on row 2. The app lives through all renders of one
 * test, so flashes, the range and the first visible row carry over from one render to the next.
 * The sparkline tests call `spark_line` directly, without an app.
 */
#include "ui/table.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "frame_support.hpp"
#include "support/test_app.hpp"

namespace {

using frame_test::has_modifier;
using frame_test::text_at;
using frame_test::ticker;
using testing_support::TestApp;
using tui::Modifier;
using ui::table::spark_line;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Columns of a 100-column table: border, selection mark, then the six columns with one blank
// between each.
constexpr int kSymbolX = 3, kPriceX = 14, kChangeX = 27, kPercentX = 38, kRangeX = 48, kSparkX = 68;

std::vector<double> rising(std::size_t n) {
  std::vector<double> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(100.0 + static_cast<double>(i));
  return v;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A bar glyph
// such as "▁" is three bytes and counts once.
std::size_t chars(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string repeat(std::string_view glyph, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += glyph;
  return out;
}

// Compares with the eight bar heights only, so counting matches along a row gives the drawn length
// of the sparkline without its blank padding.
bool is_bar(std::string_view symbol) {
  for (std::string_view level : {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"}) {
    if (symbol == level) return true;
  }
  return false;
}

// Splitting on whitespace makes the heading check independent of padding and alignment; "Lo–Hi"
// has no space and stays one word.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Renders the table alone, without the screen's header line, so y counts from the table's own top
// border. `app` refers into `t`, which must be declared before it.
struct TableFixture : ::testing::Test {
  TestApp t;
  app::App& app = *t.app;
  theme::Theme theme = distinct_theme();

  TableFixture() {
    app.theme = theme;
    // The fixtures' candles are a day apart: over two years every one of them is in view.
    app.chart.range = market::Range::Y2;
  }
  tui::Buffer render(int width, int height = 8) {
    return frame_test::render_view(views::ViewId::Table, app, width, height);
  }
};

TEST_F(TableFixture, ColumnsFollowTheInnerWidth) {
  // A hundred closes are more than the widest sparkline has cells, so the number of bars shows the
  // width of the column and not the length of the history.
  app.board.tickers["AAPL"] = ticker("AAPL", 150.0, 149.0, rising(100));
  struct Case {
    int width;
    std::vector<std::string> headers;
    std::size_t spark;
  };
  // The sparkline takes the width left over, from 8 to 24 cells, and a further column comes in
  // only when 8 remain for it. At 56 it has 18; at 57 it would have 19, but the change column
  // takes ten and a blank, which leaves 8. At 76 the 27 cells left are capped at 24, and at 77 the
  // range column takes 20 of 28.
  const std::vector<Case> cases{
      {34, {"Symbol", "Price"}, 0},
      {35, {"Symbol", "Price", "Δ%"}, 0},  // the price column narrower, for the daily change
      {36, {"Symbol", "Price", "Δ%"}, 0},
      {37, {"Symbol", "Price", "Δ%"}, 0},
      {40, {"Symbol", "Price", "Δ%"}, 0},
      {45, {"Symbol", "Price", "Δ%"}, 0},
      {46, {"Symbol", "Price", "Δ%", "Spark"}, 8},
      {56, {"Symbol", "Price", "Δ%", "Spark"}, 18},
      {57, {"Symbol", "Price", "Δ", "Δ%", "Spark"}, 8},
      {76, {"Symbol", "Price", "Δ", "Δ%", "Spark"}, 24},
      {77, {"Symbol", "Price", "Δ", "Δ%", "Lo–Hi", "Spark"}, 8},
      {100, {"Symbol", "Price", "Δ", "Δ%", "Lo–Hi", "Spark"}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto buf = render(c.width);
    const std::string inner = text_at(buf, 1, 1, c.width - 2);
    EXPECT_EQ(words(inner), c.headers);
    std::size_t bars = 0;
    for (int x = 0; x < c.width; ++x) bars += is_bar(buf.at(x, 2).symbol());
    EXPECT_EQ(bars, c.spark);
  }
}

TEST_F(TableFixture, HundredColumnsPlaceEveryCell) {
  app.board.tickers["AAPL"] = ticker("AAPL", 123.456, 120.0, {3.0, kNaN, 1.0, 2.0});
  const auto buf = render(100);
  EXPECT_EQ(text_at(buf, kSymbolX, 1, 10), "Symbol    ");
  EXPECT_EQ(text_at(buf, kPriceX, 1, 12), "       Price");
  EXPECT_EQ(text_at(buf, kChangeX, 1, 10), "         Δ");
  EXPECT_EQ(text_at(buf, kPercentX, 1, 9), "       Δ%");
  EXPECT_EQ(text_at(buf, kRangeX, 1, 19), "              Lo–Hi");
  EXPECT_EQ(text_at(buf, kSparkX, 1, 5), "Spark");
  EXPECT_TRUE(has_modifier(buf.at(kSymbolX, 1), Modifier::Bold));
  EXPECT_TRUE(has_modifier(buf.at(kSymbolX, 1), Modifier::Underlined));

  EXPECT_EQ(text_at(buf, 1, 2, 12), "▶ AAPL      ");
  EXPECT_EQ(text_at(buf, kPriceX, 2, 12), "      123.46");
  EXPECT_EQ(text_at(buf, kChangeX, 2, 10), "     +3.46");
  EXPECT_EQ(text_at(buf, kPercentX, 2, 9), "   +2.88%");
  // NaN closes take no part in the range; the sparkline has one bar per close.
  EXPECT_EQ(text_at(buf, kRangeX, 2, 19), "          1.00–3.00");
  // The scale runs from 1 to 3. The close of 2 lies halfway, 3.5 of 7 steps, and rounds up to the
  // fifth glyph; NaN is drawn at the bottom like the lowest close.
  EXPECT_EQ(text_at(buf, kSparkX, 2, 5), "█▁▁▅ ");
  // The colour comes from the daily change, +3.46, and not from the closes, which go from 3 down
  // to 2.
  EXPECT_EQ(buf.at(kSparkX, 2).fg, theme.up);
  // Figures are right-aligned, so the last cell of the ten is certain to hold a digit.
  EXPECT_EQ(buf.at(kChangeX + 9, 2).fg, theme.up);
  EXPECT_TRUE(has_modifier(buf.at(kRangeX + 18, 2), Modifier::Dim));
  EXPECT_TRUE(has_modifier(buf.at(kSymbolX, 2), Modifier::Bold));
  EXPECT_EQ(buf.at(0, 0).fg, theme.border);
  EXPECT_EQ(text_at(buf, 1, 0, 11), " Watchlist ");
}

TEST_F(TableFixture, PricesChangesAndTheirColours) {
  enum class Sign { Up, Down, Dim };
  struct Case {
    double price;
    std::optional<double> prev;
    std::string price_text, change, percent;
    Sign sign;  // of the change and the sparkline
    // Kept apart from `sign` because the change and the percentage are rounded separately. From
    // 4999.99 to 5000 the change is +0.01 but the percentage rounds to zero and is dim; from 0.504
    // to 0.5 the change rounds to zero while the percentage is -0.79.
    Sign percent_sign;
  };
  // 0.5 is shown with four decimals, 1.0 and -1.5 with two. Without a previous price both changes
  // are dashes; with a previous price of zero the change is known, but a percentage would divide
  // by zero, so only that is a dash.
  const std::vector<Case> cases{
      {0.5, std::nullopt, "0.5000", "—", "—", Sign::Dim, Sign::Dim},
      {-1.5, std::nullopt, "-1.50", "—", "—", Sign::Dim, Sign::Dim},
      {123.456, 120.0, "123.46", "+3.46", "+2.88%", Sign::Up, Sign::Up},
      {1.0, 0.0, "1.00", "+1.00", "—", Sign::Up, Sign::Dim},
      {99.5, 100.0, "99.50", "-0.50", "-0.50%", Sign::Down, Sign::Down},
      {100.0, 100.0, "100.00", "+0.00", "+0.00%", Sign::Dim, Sign::Dim},
      // A change that rounds to zero is shown, and coloured, as none.
      {99.996, 100.0, "100.00", "+0.00", "+0.00%", Sign::Dim, Sign::Dim},
      {5000.0, 4999.99, "5000.00", "+0.01", "+0.00%", Sign::Up, Sign::Dim},
      {0.5, 0.504, "0.5000", "+0.00", "-0.79%", Sign::Dim, Sign::Down},
  };
  auto trimmed = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price_text);
    app.board.tickers["AAPL"] = ticker("AAPL", c.price, c.prev, {1.0, 2.0});
    const auto buf = render(100);
    EXPECT_EQ(trimmed(text_at(buf, kPriceX, 2, 12)), c.price_text);
    EXPECT_EQ(trimmed(text_at(buf, kChangeX, 2, 10)), c.change);
    EXPECT_EQ(trimmed(text_at(buf, kPercentX, 2, 9)), c.percent);
    // Samples the last cell of the two right-aligned columns and the first cell of the sparkline,
    // which starts at the left. The two closes given to each ticker make sure that a bar stands
    // there.
    for (int x : {kChangeX + 9, kPercentX + 8, kSparkX}) {
      const tui::Cell& cell = buf.at(x, 2);
      switch (x == kPercentX + 8 ? c.percent_sign : c.sign) {
        case Sign::Up:
          EXPECT_EQ(cell.fg, theme.up);
          break;
        case Sign::Down:
          EXPECT_EQ(cell.fg, theme.down);
          break;
        case Sign::Dim:
          EXPECT_EQ(cell.fg, tui::Color::reset());
          EXPECT_TRUE(has_modifier(cell, Modifier::Dim));
          break;
      }
    }
    // The price itself is never coloured by the change, only by a flash.
    EXPECT_EQ(buf.at(kPriceX + 11, 2).fg, tui::Color::reset());
  }
}

TEST_F(TableFixture, PriceFlashColoursThePriceForOneAndAHalfSeconds) {
  app.board.tickers["AAPL"] = ticker("AAPL", 10.0, 11.0);
  // The price is below the previous one, yet the flash is marked as up: the colour expected next
  // can come only from the flash, not from the daily change.
  app.board.flashes["AAPL"] = {t.clock, true};
  auto buf = render(100);
  EXPECT_EQ(buf.at(kPriceX + 11, 2).fg, theme.up);
  EXPECT_TRUE(has_modifier(buf.at(kPriceX + 11, 2), Modifier::Bold));

  app.board.flashes["AAPL"] = {t.clock, false};
  buf = render(100);
  EXPECT_EQ(buf.at(kPriceX + 11, 2).fg, theme.down);

  // The flash is already over at exactly 1500 ms, so the end of the period is exclusive. The test
  // leaves the entry on the board; its age alone ends the colour.
  t.advance(std::chrono::milliseconds(1500));
  buf = render(100);
  EXPECT_EQ(buf.at(kPriceX + 11, 2).fg, tui::Color::reset());
  EXPECT_FALSE(has_modifier(buf.at(kPriceX + 11, 2), Modifier::Bold));
}

TEST_F(TableFixture, SymbolsWithoutDataShowLoadingOrError) {
  app.board.tickers["AAPL"] = ticker("AAPL", 10.0, 9.0);
  app.board.symbol_errors["AAPL"] = "timeout";  // older data wins over a later failure
  app.board.symbol_errors["MSFT"] = "HTTP 404";
  const auto buf = render(100);
  EXPECT_EQ(text_at(buf, kPriceX, 2, 12), "       10.00");
  // Ten cells of symbol, one blank, then the five letters of "error", which start at the left of
  // the price column, unlike a price.
  EXPECT_EQ(text_at(buf, kSymbolX, 3, 10 + 1 + 5), "MSFT       error");
  EXPECT_EQ(buf.at(kPriceX, 3).fg, theme.error);
  EXPECT_EQ(text_at(buf, kSymbolX, 4, 10 + 1 + 1), "NVDA       …");
  EXPECT_TRUE(has_modifier(buf.at(kPriceX, 4), Modifier::Dim));
  // Without data the remaining columns stay blank; the dashes are for a ticker that has a price
  // but lacks a figure.
  EXPECT_EQ(text_at(buf, kChangeX, 3, 60), std::string(60, ' '));
}

TEST_F(TableFixture, RangeNeedsOneUsableClose) {
  // Closes that are all NaN and a ticker with no candles give the same dash for the range, but
  // differ in the sparkline: one bottom bar for each NaN close, and no bar at all without closes.
  app.board.tickers["AAPL"] = ticker("AAPL", 10.0, 9.0, {kNaN, kNaN});
  app.board.tickers["MSFT"] = ticker("MSFT", 10.0, 9.0);
  const auto buf = render(100);
  EXPECT_EQ(text_at(buf, kRangeX + 18, 2, 1), "—");
  EXPECT_EQ(text_at(buf, kRangeX + 18, 3, 1), "—");
  EXPECT_EQ(text_at(buf, kSparkX, 2, 3), "▁▁ ");
  EXPECT_EQ(text_at(buf, kSparkX, 3, 3), "   ");
}

TEST_F(TableFixture, RangeAndSparklineCoverTheChartsWindow) {
  // Five days of hourly candles, as fetched for the averages' warm-up: four days well above the
  // last one, which alone is in the 1d chart.
  market::TickerData data = ticker("AAPL", 123.0, 120.0);
  // The first 96 closes run from 500 to 595 and the last 24 from 100 to 123, so any candle from
  // outside the one-day window would show at once in the range.
  for (int i = 0; i < 120; ++i) {
    const double close = i < 96 ? 500.0 + i : 100.0 + (i - 96);
    data.candles.push_back({1'700'000'000 + i * 3600, close, close, close, close, std::nullopt});
  }
  app.board.tickers["AAPL"] = data;

  app.chart.range = market::Range::D1;
  auto buf = render(100);
  EXPECT_EQ(text_at(buf, kRangeX, 2, 19), "      100.00–123.00");
  // The window holds 24 closes for 24 cells, one bar each, so the line climbs from the lowest
  // level at 100 to the highest at 123.
  EXPECT_EQ(text_at(buf, kSparkX, 2, 1), "▁");
  EXPECT_EQ(text_at(buf, kSparkX + 23, 2, 1), "█");

  // All 120 closes are now in view and each bar averages five. The last bar stands for 119 to 123,
  // near the bottom of a scale that reaches above 500.
  app.chart.range = market::Range::D5;
  buf = render(100);
  EXPECT_EQ(text_at(buf, kRangeX, 2, 19), "      100.00–595.00");
  EXPECT_EQ(text_at(buf, kSparkX + 23, 2, 1), "▁") << "the last day is below the four before";
}

TEST_F(TableFixture, SelectionIsMarkedReversedAndKeptInView) {
  std::vector<std::string> symbols;
  for (int i = 0; i < 20; ++i) symbols.push_back("S" + std::to_string(i));
  app.watchlist.symbols = symbols;
  // The symbols were replaced directly, so the rows have to be refreshed before the next draw.
  app.watchlist.refresh_rows(app.board.tickers);
  app.watchlist.selected = 1;
  auto buf = render(60);
  EXPECT_EQ(text_at(buf, 1, 3, 5), "▶ S1 ");
  // Column 30 is an empty cell for a symbol without data, so this shows that the whole row is
  // reversed and not just its text.
  EXPECT_TRUE(has_modifier(buf.at(30, 3), Modifier::Reversed));
  EXPECT_FALSE(has_modifier(buf.at(30, 2), Modifier::Reversed));
  EXPECT_EQ(text_at(buf, 1, 2, 5), "  S0 ");

  // Header and three rows fit in six lines: row 10 is shown last, and the offset is kept.
  app.watchlist.selected = 10;
  // Two border lines and the heading leave rows 2 to 4 of the six. Rendering itself moves
  // `first_row` to 8, so that symbols 8, 9 and 10 are shown, and the next render starts from that
  // value. Selecting 9 is still inside the window and must not scroll it back to 7.
  buf = render(60, 6);
  EXPECT_EQ(app.watchlist.first_row, 8u);
  EXPECT_EQ(text_at(buf, 1, 4, 6), "▶ S10 ");
  app.watchlist.selected = 9;
  buf = render(60, 6);
  EXPECT_EQ(app.watchlist.first_row, 8u);
  EXPECT_EQ(text_at(buf, 1, 3, 5), "▶ S9 ");
}

TEST(SparkLine, WorkedExamples) {
  // No closes, or no columns, give an empty string and not a row of blanks.
  EXPECT_EQ(spark_line({}, 24), "");
  EXPECT_EQ(spark_line(std::vector<double>{1, 2}, 0), "");
  // A flat history: every mean at the bottom level.
  EXPECT_EQ(spark_line(std::vector<double>(50, 7.0), 24), repeat("▁", 24));
  // Ten closes in 24 columns: one bucket each, levels rounded half away from zero.
  EXPECT_EQ(spark_line(std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 24), "▁▂▃▃▄▅▆▆▇█");
  // A bar's level is its share of the scale times seven, rounded. Here 1 of 14 gives exactly 0.5,
  // which goes up to the second glyph; rounding half to even would leave it at the bottom.
  EXPECT_EQ(spark_line(std::vector<double>{0, 1, 14}, 3), "▁▂█");
  // A NaN bucket sits at the bottom and does not stretch the scale.
  EXPECT_EQ(spark_line(std::vector<double>{0, kNaN, 7}, 3), "▁▁█");
  // With no usable close there is no scale, yet each bucket still gets its bottom bar: two closes
  // in four columns make two bars, not four.
  EXPECT_EQ(spark_line(std::vector<double>{kNaN, kNaN}, 4), "▁▁");
}

TEST(SparkLine, HundredClosesInTwentyFourBucketsEndAtTheTruncatedPosition) {
  // Buckets end at 4, 8, 12, 16, 20, 25, 29, 33, ...: a single high close shows which bucket
  // holds it.
  struct Case {
    // Bucket b, counted from 0, ends before (b + 1) * 100 / 24 cut to a whole number. Bucket 4
    // ends at 20.83, cut to 20, and bucket 5 at exactly 25, so closes 20 to 24 share bucket 5, one
    // more than most buckets hold.
    std::size_t high_index;
    std::size_t bucket;
  };
  for (const auto& c : {Case{3, 0}, Case{4, 1}, Case{19, 4}, Case{20, 5}, Case{24, 5}, Case{25, 6},
                        Case{28, 6}, Case{29, 7}, Case{33, 8}}) {
    SCOPED_TRACE(c.high_index);
    std::vector<double> v(100, 0.0);
    v[c.high_index] = 1000.0;
    const std::string line = spark_line(v, 24);
    ASSERT_EQ(chars(line), 24u);
    // Averaging the high close with its zero neighbours gives 250 or 200, yet the bar is full
    // height: the scale is taken from the bucket means, not from the single closes.
    EXPECT_EQ(line, repeat("▁", c.bucket) + "█" + repeat("▁", 23 - c.bucket));
  }
}

}  // namespace
