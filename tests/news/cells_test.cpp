// The shared article cells: score styles, sentiment marks, freshness, categories, the row of
// each scope and layout, title cells, the facts line and the list's bottom hint.

#include <gtest/gtest.h>

#include "news/news_support.hpp"
#include "ui/news.hpp"

namespace {

using namespace news_test;
using tui::Modifier;
namespace news = ui::news;

// Calls the builders in ui::news directly and compares the spans, styles and widths they return
// with literals, without an app or a buffer. Small pieces such as score styles, sentiment marks
// and category labels run through tables of inputs; article_row and meta_line are checked as
// wholes, where order and count matter too. Articles come from the make builder and ages are
// measured from fixed_now(), so results do not depend on the clock. Several size checks use ASSERT
// because the lines after them index the same container, and a failed EXPECT would carry on and
// read past its end.
const theme::Theme kTheme = distinct_theme();
constexpr tui::Style kDim = tui::modifier(Modifier::Dim);

// The high band is closed at both ends: 8 and 10 get the bold colour, but 11 is dim, just like 5,
// 0, a negative score and a missing one. Between the two, 6 and 7 carry an empty style.
TEST(ScoreStyle, HighScoresStandOutMiddleOnesArePlainTheRestRecede) {
  const auto high = tui::fg(kTheme.score_high).with(Modifier::Bold);
  const struct {
    std::optional<std::int64_t> score;
    tui::Style style;
  } cases[] = {
      {10, high}, {8, high},  {11, kDim},           {7, {}}, {6, {}}, {5, kDim},
      {0, kDim},  {-1, kDim}, {std::nullopt, kDim},
  };
  for (const auto& c : cases) {
    // The streamed value shows only when a check fails; -99 stands for the missing score because
    // no case uses it as a real one.
    EXPECT_EQ(news::score_style(c.score, kTheme), c.style) << c.score.value_or(-99);
  }
}

// A sentiment that is present but not recognised gives a dim dot, even if it is empty or differs
// only in case. A missing sentiment gives an unstyled space instead, so the two stay
// distinguishable on screen.
TEST(SentimentCell, OnlyTheExactLowerCaseWordsGetArrows) {
  const struct {
    std::optional<std::string> sentiment;
    std::string text;
    tui::Style style;
  } cases[] = {
      {"positive", "▲", tui::fg(kTheme.pos)},
      {"negative", "▼", tui::fg(kTheme.neg)},
      {"Positive", "·", kDim},
      {"neutral", "·", kDim},
      {"", "·", kDim},
      {std::nullopt, " ", {}},
  };
  for (const auto& c : cases) {
    const tui::Line cell = news::sentiment_cell(c.sentiment, kTheme);
    ASSERT_EQ(cell.spans.size(), 1u);
    EXPECT_EQ(cell.spans[0].content, c.text) << c.sentiment.value_or("<none>");
    EXPECT_EQ(cell.spans[0].style, c.style) << c.sentiment.value_or("<none>");
  }
}

// The limit is exclusive: 899 seconds is fresh, 900 is not. A time that cannot be parsed, or an
// empty one, counts as not fresh rather than as new.
TEST(Freshness, UnderFifteenMinutesOrInTheFuture) {
  const auto now = fixed_now();
  // The age is subtracted from now, so a negative one lands in the future: -3600 gives an article
  // published an hour after now.
  auto published = [&](std::chrono::seconds ago) {
    return make().published(published_before(now, ago)).get();
  };
  EXPECT_TRUE(news::is_fresh(published(std::chrono::seconds(14 * 60 + 59)), now));
  EXPECT_FALSE(news::is_fresh(published(std::chrono::seconds(15 * 60)), now));
  EXPECT_TRUE(news::is_fresh(published(std::chrono::seconds(-3600)), now));
  EXPECT_FALSE(news::is_fresh(make().published("yesterday"), now));
  EXPECT_FALSE(news::is_fresh(make().published(""), now));
}

// Matching is exact, so "Technology" gets no label although "technology" does. A category outside
// the known set and a missing one both give an empty label, never the raw name.
TEST(CategoryLabel, KnownCategoriesShortenOthersStayEmpty) {
  const std::pair<std::optional<std::string>, std::string_view> cases[] = {
      {"technology", "tech"},
      {"mergers_acquisitions", "m&a"},
      {"macro_economy", "macro"},
      {"ipo", "ipo"},
      {"corporate_actions", "corp"},
      {"Technology", ""},
      {"sports", ""},
      {std::nullopt, ""},
  };
  for (const auto& [category, label] : cases) {
    EXPECT_EQ(news::category_label(category), label) << category.value_or("<none>");
  }
}

// The third column, two wide, holds the sentiment arrow in the plain ticker set and the novelty
// score when that is switched on. Constraint::Min(20) adds nothing to the fixed sum itself, but
// its column still counts for the extra one: 4+2+2+8 is 16, and five columns make 21.
TEST(ArticleWidths, ColumnSetFollowsScopeAndLayout) {
  using tui::Constraint;
  const auto L = Constraint::Length;
  EXPECT_EQ(news::article_widths(false, false),
            (std::vector<Constraint>{L(4), L(2), L(2), L(8), Constraint::Min(20)}));
  EXPECT_EQ(news::article_widths(true, true),
            (std::vector<Constraint>{L(4), L(2), L(2), L(12), L(3), L(8), Constraint::Min(20)}));
  // Fixed widths plus one per column: 16 + 5 and 31 + 7.
  EXPECT_EQ(news::fixed_columns_width(news::article_widths(false, false)), 21);
  EXPECT_EQ(news::fixed_columns_width(news::article_widths(true, true)), 38);
}

// The symbol is AAPL, so a test that wants a sentiment arrow must give its article an impact on
// AAPL. The default title width of 30 is longer than the titles in the row tests, which therefore
// come back uncut.
news::RowContext context(bool multi_symbol, bool novelty, std::size_t title_width = 30) {
  return news::RowContext{.symbol = "AAPL",
                          .title_width = title_width,
                          .theme = kTheme,
                          .now = fixed_now(),
                          .multi_symbol = multi_symbol,
                          .novelty = novelty};
}

// Five minutes is under the freshness limit, so the age takes the accent colour. The score is
// padded to its two-wide column, and with the last argument false the title has no unseen mark in
// front.
TEST(ArticleRow, TickerScopeCellsInOrder) {
  const ostrel::Article article =
      make()
          .title("Apple beats estimates")
          .score(9)
          .category("earnings")
          .impact("AAPL", "negative")
          .published(published_before(fixed_now(), std::chrono::minutes(5)));
  const tui::Row row = news::article_row(article, context(false, false), false);
  ASSERT_EQ(row.cells.size(), 5u);
  EXPECT_EQ(text_of(row.cells[0]), "5m");
  EXPECT_EQ(row.cells[0].spans[0].style, tui::fg(kTheme.accent));
  EXPECT_EQ(text_of(row.cells[1]), " 9");
  EXPECT_EQ(row.cells[1].spans[0].style, tui::fg(kTheme.score_high).with(Modifier::Bold));
  EXPECT_EQ(text_of(row.cells[2]), "▼");
  EXPECT_EQ(text_of(row.cells[3]), "earnings");
  EXPECT_EQ(row.cells[3].spans[0].style, kDim);
  EXPECT_EQ(text_of(row.cells[4]), "Apple beats estimates");
}

TEST(ArticleRow, OldArticleAgeIsDimAndMissingScoreReadsZero) {
  // No score is set here, and the cell still prints a zero, dimmed as score_style does for a
  // missing value, so the column is not left blank.
  const ostrel::Article article =
      make().published(published_before(fixed_now(), std::chrono::hours(3)));
  const tui::Row row = news::article_row(article, context(false, false), false);
  EXPECT_EQ(text_of(row.cells[0]), "3h");
  EXPECT_EQ(row.cells[0].spans[0].style, kDim);
  EXPECT_EQ(text_of(row.cells[1]), " 0");
  EXPECT_EQ(row.cells[1].spans[0].style, kDim);
  EXPECT_EQ(text_of(row.cells[2]), " ");  // no impact for AAPL
}

// Tickers take index 2, where the ticker scope has its arrow, and reprints follow at index 3. One
// outlet is no reprint: both 1 and a missing count leave three unstyled spaces, the column's
// width, and 3 gives "×3".
TEST(ArticleRow, MultiSymbolScopesShowTickersAndReprints) {
  const struct {
    std::optional<std::int64_t> sources;
    std::string reprints;
    tui::Style style;
  } cases[] = {
      {std::nullopt, "   ", {}},
      {1, "   ", {}},
      {3, "×3", kDim},
  };
  for (const auto& c : cases) {
    const ostrel::Article article = make().tickers({"AAPL", "MSFT"}).sources(c.sources);
    const tui::Row row = news::article_row(article, context(true, false), false);
    ASSERT_EQ(row.cells.size(), 6u);
    EXPECT_EQ(text_of(row.cells[2]), "AAPL,MSFT");
    EXPECT_EQ(row.cells[2].spans[0].style, tui::modifier(Modifier::Bold));
    EXPECT_EQ(text_of(row.cells[3]), c.reprints);
    EXPECT_EQ(row.cells[3].spans[0].style, c.style);
  }
}

// With the flag set, the column exists for every article, and zero or missing novelty fills it
// with two spaces. With the flag off the cell is gone, not blank: the row falls back to five cells
// even for a novelty of 8.
TEST(ArticleRow, NoveltyColumnOnlyWhenAskedAndOnlyAboveZero) {
  auto with_novelty = [](std::optional<std::int64_t> n) { return make().novelty(n).get(); };
  EXPECT_EQ(text_of(news::article_row(with_novelty(8), context(false, true), false).cells[2]),
            " 8");
  EXPECT_EQ(text_of(news::article_row(with_novelty(0), context(false, true), false).cells[2]),
            "  ");
  EXPECT_EQ(text_of(news::article_row(make(), context(false, true), false).cells[2]), "  ");
  EXPECT_EQ(news::article_row(with_novelty(8), context(false, false), false).cells.size(), 5u);
}

// At width 10 a seen title keeps nine letters plus the ellipsis. The unseen mark and its space use
// two columns, leaving eight: seven letters plus the ellipsis.
TEST(TitleCell, UnseenMarkTakesTwoOfTheWidth) {
  const std::string title = "abcdefghijklmnopqrstuvwxyz";
  const tui::Style red = tui::fg(kTheme.neg);
  const tui::Line seen = news::title_cell(title, red, false, kTheme, 10);
  ASSERT_EQ(seen.spans.size(), 1u);
  EXPECT_EQ(seen.spans[0].content, "abcdefghi…");
  EXPECT_EQ(seen.spans[0].style, red);

  const tui::Line unseen = news::title_cell(title, red, true, kTheme, 10);
  ASSERT_EQ(unseen.spans.size(), 2u);
  EXPECT_EQ(unseen.spans[0].content, "● ");
  EXPECT_EQ(unseen.spans[0].style, tui::fg(kTheme.accent));
  EXPECT_EQ(unseen.spans[1].content, "abcdefg…");
  EXPECT_EQ(unseen.spans[1].style, red);

  // Width 0 leaves the cutting to the column; a short title stays whole.
  EXPECT_EQ(text_of(news::title_cell(title, {}, false, kTheme, 0)), title);
  // Width 1 is less than the mark needs. The title then stays whole, as with width 0, instead of
  // vanishing.
  EXPECT_EQ(text_of(news::title_cell("short", {}, true, kTheme, 1)), "● short");
  EXPECT_EQ(text_of(news::title_cell("short", {}, false, kTheme, 30)), "short");
}

TEST(MetaLine, FactsInOrderEachOnlyWhenPresent) {
  ostrel::Article a = make()
                          .score(8)
                          .category("earnings")
                          .tickers({"AAPL", "MSFT"})
                          .sources(4)
                          .published(published_before(fixed_now(), std::chrono::hours(2)))
                          .impact("aapl", "positive")
                          .novelty(6);
  a.original.source = "Reuters";
  a.original.source_domain = "reuters.com";
  // This dereference and the two below rely on the builder: impact() created the insights and
  // pushed the first ticker analysis, and novelty() set the trading value. Drop either call and
  // these lines would touch empty optionals or an empty vector.
  auto& insights = *a.enrichment.ai_trading_insights;
  insights.ticker_analysis[0].impact_analysis->confidence = "high";
  insights.news_trading_value->actionability_score = "7";
  a.insider.emplace();
  a.insider->side = "sell";
  a.insider->total_value_usd = "2500000";
  a.insider->is_10b5_1 = true;
  // The impact was stored for "aapl" but is found for "AAPL", so symbols match regardless of case.
  // The domain wins over the source name, confidence joins the sentiment after a slash, and
  // 2500000 shortens to $2.5M.
  EXPECT_EQ(news::meta_line(a, "AAPL", fixed_now()),
            (std::vector<std::string>{"reuters.com", "2h ago", "earnings", "score 8", "nov 6",
                                      "positive/high", "act 7", "SELL $2.5M", "10b5-1 plan",
                                      "×4 outlets", "AAPL, MSFT"}));
}

// There is no impact on AAPL, so the one on TSLA supplies the sentiment. Single facts drop out
// quietly: one outlet gives no "×1", a trade without a value is just "BUY", yet the score is
// printed even when missing.
TEST(MetaLine, FallsBackToPublisherNameAndFirstTicker) {
  ostrel::Article a = make().tickers({"TSLA"}).sources(1).impact("TSLA", "negative");
  a.original.source = "Reuters";
  a.insider.emplace();
  a.insider->side = "buy";
  EXPECT_EQ(news::meta_line(a, "AAPL", fixed_now()),
            (std::vector<std::string>{"Reuters", "score 0", "negative", "BUY", "TSLA"}));
  // A filing without a side names no trade, not even its plan.
  ostrel::Article planned = make();
  planned.insider.emplace().is_10b5_1 = true;
  EXPECT_EQ(news::meta_line(planned, "AAPL", fixed_now()), (std::vector<std::string>{"score 0"}));
}

// Each of the first four cases switches off the strongest condition of the one before while the
// weaker ones stay on, which proves the order. The last row only changes the colour of the
// older-pages hint, and without more pages there is no hint at all.
TEST(FeedBottomHint, PrecedenceLimitThenErrorThenLoadingThenOlderPages) {
  const std::optional<std::string> error = "request failed: timeout";
  struct Case {
    bool limit;
    std::optional<std::string> error;
    bool more, loading, last;
    std::optional<std::string> text;
    tui::Style style;
  };
  const Case cases[] = {
      {true, error, true, true, true, " plan archive limit · upgrade: ostrel.io/pricing ",
       tui::fg(kTheme.warn)},
      {false, error, true, true, true, " request failed: timeout ", tui::fg(kTheme.error)},
      {false, std::nullopt, true, true, true, " loading… ", kDim},
      {false, std::nullopt, true, false, true, " ↓ load older articles ", tui::fg(kTheme.accent)},
      {false, std::nullopt, true, false, false, " ↓ load older articles ", kDim},
      {false, std::nullopt, false, false, true, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    const auto hint = news::feed_bottom_hint(c.limit, c.error, c.more, c.loading, c.last, kTheme);
    ASSERT_EQ(hint.has_value(), c.text.has_value()) << c.text.value_or("<none>");
    // The ASSERT above made both optionals agree, so past this line the hint and the expected text
    // both exist.
    if (!hint) continue;
    EXPECT_EQ(text_of(*hint), *c.text);
    EXPECT_EQ(hint->spans[0].style, c.style) << *c.text;
  }
}

TEST(HintTitle, LabelInBoldAccentRestDim) {
  const tui::Line line = news::hint_title(" card ", "· more ", kTheme);
  ASSERT_EQ(line.spans.size(), 2u);
  EXPECT_EQ(line.spans[0], tui::Span(" card ", tui::fg(kTheme.accent).with(Modifier::Bold)));
  EXPECT_EQ(line.spans[1], tui::Span("· more ", kDim));
}

}  // namespace
