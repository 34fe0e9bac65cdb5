// The Insider view: summary lines, direction words, filing rows and the view in a buffer.

#include "ui/insider.hpp"

#include <gtest/gtest.h>

#include "app/feeds.hpp"
#include "news/news_support.hpp"

namespace {

using namespace news_test;
using tui::Modifier;
namespace insider = ui::insider;

// Tests the Insider screen from the inside out. The pure helpers come first: summary_lines,
// direction, filing_row and title_width get hand-built values and their returned lines are
// compared whole. InsiderView is then drawn into a buffer from an app whose news state the fixture
// fills directly under the key "ins:AAPL", and the result is read back by position. Drawing and
// state are separate steps: the view can show a clamped selection before settle() stores it.
const theme::Theme kTheme = distinct_theme();
constexpr tui::Style kDim = tui::modifier(Modifier::Dim);

// A baseline that tests copy and alter. The sell value is negative on purpose, to show where the
// sign goes, and the top insiders stay empty, which leaves the second summary line blank.
ostrel::InsiderSummary summary() {
  ostrel::InsiderSummary s;
  s.days = 30;
  s.total_transactions = 12;
  s.buy_count = 3;
  s.sell_count = 9;
  s.buy_value_usd = "1500000";
  s.sell_value_usd = "-2500";
  s.pct_10b5_1 = 40;
  return s;
}

// Amounts shorten to one decimal with the sign ahead of the dollar: "-2500" reads -$2.5K. The
// second line is present even when it has no text, so the summary keeps its height of two lines.
TEST(SummaryLines, SixSpansWithMoneyWhenTheServiceSentIt) {
  auto lines = insider::summary_lines(ostrel::FeedPayload{summary()}, kTheme);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<tui::Span> expected{
      tui::Span(" 30d  ", kDim),
      tui::Span("12 filings · "),
      tui::Span("▲ 3 buys $1.5M", tui::fg(kTheme.pos)),
      tui::Span(" · ", kDim),
      tui::Span("▼ 9 sells -$2.5K", tui::fg(kTheme.neg)),
      tui::Span(" · 40% under 10b5-1 plans", kDim),
  };
  EXPECT_EQ(lines[0].spans, expected);
  EXPECT_EQ(text_of(lines[1]), "");

  auto without = summary();
  // Removing the amounts shortens the two spans but does not remove them: buys and sells keep
  // their counts and their places at index 2 and 4.
  without.buy_value_usd.reset();
  without.sell_value_usd.reset();
  lines = insider::summary_lines(ostrel::FeedPayload{without}, kTheme);
  EXPECT_EQ(lines[0].spans[2].content, "▲ 3 buys");
  EXPECT_EQ(lines[0].spans[4].content, "▼ 9 sells");
}

// Five insiders go in and three come out, in the order given. Each part is left out on its own: an
// empty title drops the brackets, a missing value the money, and a count of 0 the "×" part, while
// a count of 1 still shows as ×1.
TEST(SummaryLines, TopInsidersFirstThreeWithTheFactsTheyHave) {
  auto s = summary();
  s.top_insiders = {
      ostrel::TopInsider{"Ann", "CEO", 2, "5000"},
      ostrel::TopInsider{"Bob", "", 0, std::nullopt},
      ostrel::TopInsider{"Cy", "", 1, std::nullopt},
      ostrel::TopInsider{"Dee", "", 0, std::nullopt},
      ostrel::TopInsider{"Eve", "", 0, std::nullopt},
  };
  const auto lines = insider::summary_lines(ostrel::FeedPayload{s}, kTheme);
  EXPECT_EQ(lines[1], tui::Line(" top: Ann (CEO) $5.0K ×2 · Bob · Cy ×1", kDim));
}

// A payload of another kind, here a sentiment summary, is treated like no payload at all. The
// result is one line, not the usual two.
TEST(SummaryLines, UnavailableWithoutAnInsiderSummary) {
  const auto expected = std::vector<tui::Line>{tui::Line(" 30d summary unavailable", kDim)};
  EXPECT_EQ(insider::summary_lines(std::nullopt, kTheme), expected);
  EXPECT_EQ(insider::summary_lines(ostrel::FeedPayload{ostrel::SentimentSummary{}}, kTheme),
            expected);
}

// A side that is present settles the matter: "buy" outranks a title that says "sold", and "Buy"
// with a capital gives neutral instead of falling through to the title. Title words ignore case,
// and the sentiment of the impact is returned as it stands, even "mixed".
TEST(Direction, SideFirstThenTitleWordsThenImpact) {
  auto filing = [](std::string title, std::optional<std::string> side) {
    ostrel::Article a = make().title(std::move(title));
    // The insider event is created only when a side is given, so cases with nullopt have no event
    // at all. The event without a side is tested separately below.
    if (side) a.insider.emplace().side = side;
    return a;
  };
  const struct {
    ostrel::Article article;
    std::optional<std::string> word;
  } cases[] = {
      {filing("Director sold a stake", "buy"), "positive"},
      {filing("t", "sell"), "negative"},
      {filing("t", "Buy"), "neutral"},
      {filing("CEO bought shares", std::nullopt), "positive"},
      {filing("Director sold a stake", std::nullopt), "negative"},
      {filing("Planned SALE after buy", std::nullopt), "negative"},
      {filing("Fund acquired 2% stake", std::nullopt), "positive"},
      {make().title("Form 4 filed").impact("AAPL", "mixed"), "mixed"},
      {filing("Form 4 filed", std::nullopt), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(insider::direction(c.article, "AAPL"), c.word) << c.article.original.title;
  }
  // Without insider data, the side field of an empty event does not count either.
  auto no_side = filing("CEO bought shares", std::nullopt);
  no_side.insider = ostrel::InsiderEvent{};
  EXPECT_EQ(insider::direction(no_side, "AAPL"), "positive");
}

// No side is set on any of these filings, so their arrow and title colours come from the title
// words. The amount is padded on the left to eight columns, and ownership is matched exactly:
// "direct" gives D, "Direct" gives a blank.
TEST(FilingRow, SevenCellsWithDirectionColours) {
  ostrel::Article a = make()
                          .title("CEO bought shares")
                          .score(9)
                          .published(published_before(fixed_now(), std::chrono::minutes(3)));
  a.original.ownership_form = "direct";
  a.insider.emplace().total_value_usd = "1500000";
  a.insider->is_10b5_1 = true;
  const tui::Row row = insider::filing_row(a, "AAPL", fixed_now(), kTheme, false, 30);
  ASSERT_EQ(row.cells.size(), 7u);
  EXPECT_EQ(row.cells[0], tui::Line("3m", tui::fg(kTheme.accent)));
  EXPECT_EQ(row.cells[1], tui::Line(" 9", tui::fg(kTheme.score_high).with(Modifier::Bold)));
  EXPECT_EQ(row.cells[2], tui::Line("▲", tui::fg(kTheme.pos)));
  EXPECT_EQ(row.cells[3], tui::Line("D", kDim));
  EXPECT_EQ(row.cells[4], tui::Line("p", kDim));
  EXPECT_EQ(row.cells[5], tui::Line("   $1.5M", kDim));
  EXPECT_EQ(row.cells[6], tui::Line("CEO bought shares", tui::fg(kTheme.pos)));

  // Without insider data the row keeps all its cells and fills the unknown ones with a single
  // space. The fifth argument is true here, which puts the accent mark in front of the title as a
  // span of its own.
  ostrel::Article plain = make().title("Form 4 filed").score(7);
  plain.original.ownership_form = "Direct";
  const tui::Row other = insider::filing_row(plain, "AAPL", fixed_now(), kTheme, true, 30);
  EXPECT_EQ(other.cells[1], tui::Line(" 7"));
  EXPECT_EQ(other.cells[2], tui::Line(" "));
  EXPECT_EQ(other.cells[3], tui::Line(" "));
  EXPECT_EQ(other.cells[4], tui::Line(" "));
  EXPECT_EQ(other.cells[5], tui::Line(" "));
  ASSERT_EQ(other.cells[6].spans.size(), 2u);
  EXPECT_EQ(other.cells[6].spans[0], tui::Span("● ", tui::fg(kTheme.accent)));
  EXPECT_EQ(other.cells[6].spans[1], tui::Span("Form 4 filed"));

  plain.original.ownership_form = "indirect";
  plain.original.title = "Director sold a stake";
  const tui::Row sold = insider::filing_row(plain, "AAPL", fixed_now(), kTheme, false, 30);
  EXPECT_EQ(sold.cells[3], tui::Line("I", kDim));
  EXPECT_EQ(sold.cells[6], tui::Line("Director sold a stake", tui::fg(kTheme.neg)));
}

// The result is unsigned, so a list narrower than 28 must stop at 0; a plain subtraction would
// wrap round to a huge width.
TEST(FilingTitleWidth, ListWidthLessTwentyEight) {
  EXPECT_EQ(insider::title_width(20), 0u);
  EXPECT_EQ(insider::title_width(27), 0u);
  EXPECT_EQ(insider::title_width(28), 0u);
  EXPECT_EQ(insider::title_width(60), 32u);
}

// GoogleTest builds a new fixture for each test, so every one starts with its own app, and feeds
// or filters changed in one cannot leak into the next.
class InsiderViewTest : public ::testing::Test {
 protected:
  InsiderViewTest() {
    app().theme = kTheme;
    app().view = views::ViewId::Insider;
  }
  app::App& app() { return *t.app; }
  // Replaces the AAPL insider feed and returns the stored entry, so a test can add a payload,
  // cursor or error afterwards. The minimum score is copied at the time of the call; changing the
  // filter later does not update the bundle.
  app::feeds::FeedBundle& store(std::vector<ostrel::Article> articles) {
    app::feeds::FeedBundle bundle;
    bundle.articles = std::move(articles);
    bundle.min_score = app().news.insider_min_score;
    return app().news.feeds["ins:AAPL"] = std::move(bundle);
  }
  tui::Buffer render(int width, int height) {
    return draw(width, height, [&](tui::Frame& f) {
      app::ScreenMap screen;
      ui::InsiderView{}.render(f, f.area(), app(), screen);
    });
  }
  testing_support::TestApp t;
};

// The two summary lines take rows 0 and 1 and the list's border row 2, so filing 0 is on row 3 and
// the selected filing 1 on row 4. The detail takes 6 of 20 rows and so starts at 14.
TEST_F(InsiderViewTest, SummaryAboveListAboveDetail) {
  auto& bundle = store(numbered_articles(3));
  bundle.payload = summary();
  app().news.article = 1;
  const auto buf = render(80, 20);
  EXPECT_TRUE(buf.row_text(0).starts_with(" 30d  12 filings · ▲ 3 buys $1.5M")) << dump(buf);
  EXPECT_TRUE(contains(buf, " Insider · AAPL (SEC Form 4) · score 4+ "));
  EXPECT_EQ(locate(buf, " Insider")->second, 2);
  // Detail: 6 lines at the bottom with the selected filing.
  EXPECT_EQ(buf.at(0, 14).symbol(), "┌");
  const auto detail = locate(buf, "story 1");
  ASSERT_TRUE(detail);
  const auto in_list = locate(buf, "▶ ");
  ASSERT_TRUE(in_list);
  EXPECT_EQ(in_list->second, 4);
  EXPECT_TRUE(contains(buf, " article · ⏎ open · v card "));
  // The detail pane repeats the title below the list.
  int count = 0;
  for (int y = 0; y < 20; ++y) count += buf.row_text(y).find("story 1") != std::string::npos;
  EXPECT_EQ(count, 2);
}

// Index 9 in a list of four is drawn as index 3. The buffer is made before settle() runs, so the
// view has to clamp by itself and not rely on the stored selection being in range.
TEST_F(InsiderViewTest, SelectionClampedToTheLastFiling) {
  store(numbered_articles(4));
  app().news.article = 9;
  const auto buf = render(80, 20);
  // Below the summary line, the blank line and the list's top border: the fourth filing.
  EXPECT_EQ(locate(buf, "▶")->second, 3 + 3) << dump(buf);
  EXPECT_EQ(locate(buf, "story 3")->second, 3 + 3);
  // The next pass of the loop moves the selection there too.
  app().settle();
  EXPECT_EQ(app().news.article, 3u);
}

TEST_F(InsiderViewTest, EmptyFeedMessagesAndNoDetail) {
  store({});
  app().news.insider_min_score = 1;
  auto buf = render(90, 16);
  EXPECT_TRUE(contains(buf, "no Form 4 activity for AAPL in the feed")) << dump(buf);
  EXPECT_TRUE(contains(buf, " 30d summary unavailable"));
  EXPECT_FALSE(contains(buf, " article "));

  // The same empty feed now gives a different text, because the message follows the app's current
  // minimum and not the one kept in the bundle. At a minimum of 1 there is no filter left to
  // lower, so no advice is given.
  app().news.insider_min_score = 5;
  buf = render(90, 16);
  EXPECT_TRUE(
      contains(buf, "no Form 4 activity for AAPL with score 5+ (press - to lower the filter)"))
      << dump(buf);
}

// A feed error with no stored feed takes over the view and offers a retry. An error while loading
// more leaves the list in place and shows in its bottom hint, ahead of the older-pages text the
// cursor would otherwise bring.
TEST_F(InsiderViewTest, GateAndBottomHint) {
  app().news.feed_errors["ins:AAPL"] = "invalid Ostrel API key, press s to update it";
  auto buf = render(80, 16);
  EXPECT_TRUE(contains(buf, "  invalid Ostrel API key")) << dump(buf);
  EXPECT_TRUE(contains(buf, "  press r to retry"));

  app().news.feed_errors.clear();
  auto& bundle = store(numbered_articles(2));
  bundle.more_error = "Ostrel API 500 Internal Server Error: boom";
  bundle.cursor = "next";
  buf = render(80, 16);
  const auto hint = locate(buf, " Ostrel API 500 Internal Server Error: boom ");
  ASSERT_TRUE(hint) << dump(buf);
  // One column past the match, because the hint begins with a space and the colour is checked on
  // its first letter.
  EXPECT_EQ(buf.at(hint->first + 1, hint->second).fg, kTheme.error);
}

}  // namespace
