// The screen at the size most terminals open at (80x24) and below the width the whole header
// and footer need: what gives way first, and what never does.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "frame_support.hpp"
#include "support/env.hpp"
#include "support/test_app.hpp"
#include "support/view_tabs.hpp"
#include "ui/footer_fit.hpp"
#include "ui/header.hpp"
#include "ui/ui.hpp"
#include "util/utf8.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::trimmed_row;
using testing_support::TestApp;
using testing_support::view_tabs;

// Cells of a line as text, for the fitting functions that return one.
std::string text_of(const tui::Line& line) {
  std::string out;
  for (const tui::Span& span : line.spans) out += span.content;
  return out;
}

// The cell where `needle` starts in row y, or -1.
int column_of(const tui::Buffer& buf, int y, std::string_view needle) {
  for (int x = 0; x < buf.area().width; ++x) {
    if (frame_test::text_at(buf, x, y, buf.area().width - x).starts_with(needle)) return x;
  }
  return -1;
}

TEST(FitFooter, DropsHintsFromTheRightButTheLastThenCutsTheError) {
  const std::vector<std::string> hints{"q quit", "tab view", "r refresh", "? help"};
  struct Case {
    int width;
    std::optional<std::string> error;
    std::string expected;
  };
  const Case cases[] = {
      {80, std::nullopt, " q quit · tab view · r refresh · ? help"},
      {39, std::nullopt, " q quit · tab view · r refresh · ? help"},
      {38, std::nullopt, " q quit · tab view · ? help"},
      {10, std::nullopt, " ? help"},
      {80, "  X: down", " q quit · tab view · r refresh · ? help  X: down"},
      {40, "  X: down", " q quit · tab view · ? help  X: down"},
      {25, "  X: down", " q quit · ? help  X: down"},
      {24, "  X: down", " ? help  X: down"},
      {16, "  X: down", " ? help  X: down"},
      {12, "  X: down", " ? help  X:…"},
      {8, "  X: down", " ? help…"},
      {7, "  X: down", " ? help"},
      {6, "  X: 日本語", " ? help"},
      {13, "  X: 日本語", " ? help  X: …"},  // a wide character is not split
  };
  for (const Case& c : cases) {
    std::vector<tui::Span> spans(hints.begin(), hints.end());
    std::optional<tui::Span> error;
    if (c.error) error = tui::Span(*c.error);
    const tui::Line line = ui::fit_footer(std::move(spans), std::move(error), c.width);
    EXPECT_EQ(text_of(line), c.expected) << c.width << " " << c.error.value_or("");
    if (c.width >= 7) {
      EXPECT_LE(line.width(), c.width) << c.width;
    }
  }
  EXPECT_EQ(text_of(ui::fit_footer({}, tui::Span("  X: down"), 6)), "  X: …");
  EXPECT_EQ(text_of(ui::fit_footer({}, std::nullopt, 6)), "");
}

struct Narrow : ::testing::Test {
  testing_support::ScopedEnv env;
  TestApp t;
  app::App& app = *t.app;
  theme::Theme theme = distinct_theme();

  Narrow() {
    env.set("TZ", "UTC");
    tzset();
    app.theme = theme;
    app.board.last_update =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'722'456'007));
  }
  ~Narrow() override { tzset(); }
};

TEST_F(Narrow, EveryViewAt80x24KeepsTheStateTheHelpAndTheError) {
  struct Case {
    views::ViewId view;
    std::string footer;
    std::string footer_with_error;
  };
  const Case cases[] = {
      {views::ViewId::Split,
       " q quit · tab/1-9 view · ↑↓ select · f scope · c/m/i chart · t interval · ? help",
       " q quit · tab/1-9 view · ↑↓ select · f scope · ? help  MSFT: HTTP 503"},
      {views::ViewId::News,
       " q quit · ↑↓ article · ←→ ticker · ⏎ open · v card · x layout · f scope · ? help",
       " q quit · ↑↓ article · ←→ ticker · ⏎ open · v card · ? help  MSFT: HTTP 503"},
      {views::ViewId::Table, " q quit · tab/1-9 view · ↑↓ select · t interval · r refresh · ? help",
       " q quit · tab/1-9 view · ↑↓ select · t interval · ? help  MSFT: HTTP 503"},
      {views::ViewId::Chart,
       " q quit · tab/1-9 view · ↑↓ select · c style · m sma · i rsi · ? help",
       " q quit · tab/1-9 view · ↑↓ select · c style · m sma · ? help  MSFT: HTTP 503"},
      {views::ViewId::Insider,
       " q quit · 1-9 view · ↑↓ article · ←→ ticker · ⏎ open · v card · +- size · ? help",
       " q quit · 1-9 view · ↑↓ article · ←→ ticker · ⏎ open · ? help  MSFT: HTTP 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(views::view_title(c.view));
    // Only the current view's tab keeps its title.
    const std::string header =
        " ostrel-tui · yahoo " + view_tabs(c.view) + " · ostrel ✓ · upd 20:00:07 · 5m";
    app.view = c.view;
    app.board.symbol_errors.clear();
    auto buf = draw_screen(app, 80, 24);
    EXPECT_EQ(trimmed_row(buf, 0), header);
    EXPECT_EQ(trimmed_row(buf, 23), c.footer);

    app.board.symbol_errors["MSFT"] = "HTTP 503";
    buf = draw_screen(app, 80, 24);
    EXPECT_EQ(trimmed_row(buf, 0), header);
    EXPECT_EQ(trimmed_row(buf, 23), c.footer_with_error);
    EXPECT_EQ(buf.at(column_of(buf, 23, "MSFT"), 23).fg, theme.error);

    // A long reason takes the whole line after the help hint and is cut at the screen's edge.
    app.board.symbol_errors["MSFT"] = "HTTP 503 Service Unavailable: " + std::string(200, 'x');
    buf = draw_screen(app, 80, 24);
    const std::string footer = trimmed_row(buf, 23);
    EXPECT_TRUE(footer.starts_with(" ? help  MSFT: HTTP 503 Service Unavailable: xx")) << footer;
    EXPECT_EQ(frame_test::text_at(buf, 79, 23, 1), "…");
  }
}

TEST_F(Narrow, HeaderGivesUpTabTitlesThenTheProgramName) {
  ASSERT_EQ(app.view, testing_support::FIRST_VIEW);
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "with a key" : "without a key");
    app.news.enabled = key;
    const std::string rest =
        std::string(key ? " · ostrel ✓" : " · ostrel: no key (s)") + " · upd 20:00:07 · 5m";
    const std::string whole = " ostrel-tui · yahoo " + view_tabs() + rest;
    const std::string numbered = " ostrel-tui · yahoo " + view_tabs(app.view) + rest;
    const std::string shortest = " yahoo " + view_tabs(app.view) + rest;
    // Each form holds from the width it needs down to one cell more than the next form needs.
    const auto width = [](const std::string& text) { return tui::Span(text).width(); };
    const std::pair<int, std::string> cases[] = {
        {width(whole), whole},           {width(whole) - 1, numbered}, {width(numbered), numbered},
        {width(numbered) - 1, shortest}, {width(shortest), shortest},
    };
    for (const auto& [columns, header] : cases) {
      EXPECT_EQ(trimmed_row(draw_screen(app, columns, 24), 0), header) << columns;
    }
    // Narrower than the shortest form: the line is cut at the screen's edge.
    constexpr int kNarrow = 40;
    ASSERT_LT(kNarrow, width(shortest));
    std::string cut(util::first_chars(shortest, kNarrow));
    cut.erase(cut.find_last_not_of(' ') + 1);
    EXPECT_EQ(trimmed_row(draw_screen(app, kNarrow, 24), 0), cut);
  }
}

TEST_F(Narrow, HeaderMarksAStaleTimeAndARejectedKey) {
  app.board.symbol_errors = {{"AAPL", "x"}, {"MSFT", "x"}, {"NVDA", "x"}};
  app.news.key_rejected = true;
  auto buf = draw_screen(app, 80, 24);
  EXPECT_EQ(trimmed_row(buf, 0),
            " ostrel-tui · yahoo " + view_tabs(app.view) + " · ostrel ✗ · upd 20:00:07 ✗ · 5m");
  EXPECT_EQ(buf.at(column_of(buf, 0, "ostrel ✗"), 0).fg, theme.error);
  EXPECT_EQ(buf.at(column_of(buf, 0, "upd"), 0).fg, theme.warn);
  EXPECT_EQ(buf.at(column_of(buf, 0, "5m"), 0).fg, tui::Color::reset());

  // Before any data the header still says it is loading, and that nothing has come.
  app.board.last_update.reset();
  buf = draw_screen(app, 80, 24);
  EXPECT_TRUE(trimmed_row(buf, 0).ends_with(" · ostrel ✗ · loading… ✗ · 5m"));
  EXPECT_EQ(buf.at(column_of(buf, 0, "loading"), 0).fg, theme.warn);

  // One symbol delivered by the newest cycle: the time is current again.
  app.board.symbol_errors.erase("MSFT");
  app.news.key_rejected = false;
  app.board.last_update =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'722'456'007));
  buf = draw_screen(app, 80, 24);
  EXPECT_TRUE(trimmed_row(buf, 0).ends_with(" · ostrel ✓ · upd 20:00:07 · 5m"));
  EXPECT_NE(buf.at(column_of(buf, 0, "upd"), 0).fg, theme.warn);
}

TEST_F(Narrow, SplitTableShowsTheDailyChangeAt80Columns) {
  app.board.tickers["AAPL"] = frame_test::ticker("AAPL", 190.5, 188.0, {180, 185, 190});
  struct Case {
    int width;
    std::string header;
    std::string row;
  };
  const Case cases[] = {
      {80, "Symbol          Price        Δ%", "AAPL           190.50    +1.33%"},
      {100, "Symbol            Price        Δ%", "AAPL             190.50    +1.33%"},
      // The sparkline covers the 1d chart's window: the last two of the daily closes.
      {120, "Symbol            Price        Δ% Spark", "AAPL             190.50    +1.33% ▁█"},
  };
  for (const Case& c : cases) {
    const auto buf = frame_test::render_view(views::ViewId::Split, app, c.width, 24);
    // Inside the border, after the selection mark's two cells.
    const int table_width = c.width * 45 / 100;
    auto row_text = [&](int y) {
      std::string text = frame_test::text_at(buf, 3, y, table_width - 4);
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    EXPECT_EQ(row_text(1), c.header) << c.width;
    EXPECT_EQ(row_text(2), c.row) << c.width;
  }
}

}  // namespace
