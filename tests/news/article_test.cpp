// The article card: its lines from small articles, the height estimate and scroll clamp, the
// News view's pane and the full-screen window.

#include "ui/article.hpp"

#include <gtest/gtest.h>

#include "app/feeds.hpp"
#include "news/news_support.hpp"

namespace {

using namespace news_test;
using tui::Modifier;
namespace article = ui::article;

const theme::Theme kTheme = distinct_theme();
// The style expected on secondary text such as the facts line, the entities and the impact
// summary.
constexpr tui::Style kDim = tui::modifier(Modifier::Dim);

// Drops the styles, so that a whole card can be compared as plain strings; styles are checked
// separately by line and span.
std::vector<std::string> texts(const std::vector<tui::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(text_of(line));
  return out;
}

// An article with no more than an id and a title. Tests add single sections to it, so whatever
// follows the first two lines comes from what they set.
ostrel::Article titled(std::string title) { return make().uid("a").title(std::move(title)); }

ostrel::Impact impact(std::optional<std::string> sentiment) {
  ostrel::Impact impact;
  impact.sentiment = std::move(sentiment);
  return impact;
}

ostrel::KeyEntity entity(std::string name, std::optional<std::string> type,
                         std::optional<std::string> description) {
  return ostrel::KeyEntity{std::move(name), std::move(type), std::move(description)};
}

TEST(CardLines, OnlyATitleGivesHeadlineAndFacts) {
  const auto lines = article::card_lines(titled("Just a title"), "AAPL", kTheme);
  // Also shows that absent sections leave no heading and no blank separator behind.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], tui::Line("Just a title", tui::modifier(Modifier::Bold)));
  EXPECT_EQ(lines[1], tui::Line("score 0", kDim));
}

TEST(CardLines, EverySectionInItsOrder) {
  auto a = titled("Apple beats");
  a.original.summary = "Quarter was strong.";
  auto& trade = a.insider.emplace();
  trade.side = "buy";
  // The trade's figures are strings, and the card formats them: 1200 becomes "1,200 sh", 12.5
  // becomes $12.50 and 15000 becomes $15.0K.
  trade.transaction_code = "P";
  trade.shares = "1200";
  trade.avg_price_usd = "12.5";
  trade.total_value_usd = "15000";
  trade.insider_name = "Jane Doe";
  trade.insider_title = "CFO";
  trade.transaction_date = "2024-07-30";
  auto& insights = a.enrichment.ai_trading_insights.emplace();
  // The analysis is for the ticker the card is drawn for, and its sentiment and confidence also
  // appear in the facts line as positive/high. The reasoning "why" appears nowhere, because the
  // summary "Upside" is present.
  insights.ticker_analysis.push_back(
      ostrel::TickerAnalysis{"AAPL", ostrel::Impact{"Upside", "positive", "+2%", "high", "why"}});
  // These two scores are shown twice, as "act 8" and "nov 5" in the facts line and written out in
  // their own section.
  insights.news_trading_value = ostrel::TradingValue{"8", 5, "now"};
  insights.alternative_perspectives = ostrel::Perspectives{"priced in", "FX"};
  a.enrichment.news_context_enhancement = ostrel::ContextEnhancement{
      "Earnings season.", {entity("Apple", "org", std::nullopt)}, "Index weight."};
  const auto lines = article::card_lines(a, "AAPL", kTheme);
  EXPECT_EQ(texts(lines), (std::vector<std::string>{
                              "Apple beats",
                              "score 0 · nov 5 · positive/high · act 8 · BUY $15.0K",
                              "",
                              "Quarter was strong.",
                              "",
                              "Trade",
                              "  BUY 1,200 sh @ $12.50 = $15.0K (code P)",
                              "  Jane Doe (CFO) · 2024-07-30",
                              "",
                              "AAPL ▲ positive · high confidence",
                              "  price: +2%",
                              "  Upside",
                              "",
                              "Trading value",
                              "  actionability 8 · novelty 5 · timing: now",
                              "",
                              "Context",
                              "  Earnings season.",
                              "  entities: Apple (org)",
                              "  market: Index weight.",
                              "",
                              "Other views",
                              "  contrarian: priced in",
                              "  overlooked: FX",
                          }));
  // The indices below count the blank separators too, so adding or removing a line in an earlier
  // section shifts them all.
  EXPECT_EQ(lines[5], tui::Line("Trade", tui::fg(kTheme.accent)));
  EXPECT_EQ(lines[7].spans[0].style, kDim);  // identity facts
  // The heading is made of three spans with their own styles: the ticker, the arrow with the
  // sentiment, and the confidence.
  EXPECT_EQ(lines[9].spans[0].style, tui::fg(kTheme.accent).with(Modifier::Bold));
  EXPECT_EQ(lines[9].spans[1].style, tui::fg(kTheme.pos));
  EXPECT_EQ(lines[9].spans[2].style, kDim);
  EXPECT_EQ(lines[11].spans[0].style, kDim);  // impact summary
  EXPECT_EQ(lines[18].spans[0].style, kDim);  // entities
}

// Without a sentiment the whole impact is left out, which makes the card skip the analysis; that
// differs from an impact that merely lacks a sentiment.
ostrel::TickerAnalysis analysis(std::string ticker, std::optional<std::string> sentiment) {
  if (!sentiment) return ostrel::TickerAnalysis{std::move(ticker), std::nullopt};
  return ostrel::TickerAnalysis{std::move(ticker), impact(std::move(sentiment))};
}

TEST(CardLines, AtMostFourAnalysesSkippedOnesStillCount) {
  auto five = titled("t");
  five.enrichment.ai_trading_insights.emplace().ticker_analysis = {
      analysis("A", "positive"), analysis("B", "negative"), analysis("C", "mixed"),
      analysis("D", std::nullopt), analysis("E", "positive")};
  // Takes each line that follows a blank one as a heading. Starting at 1 passes over the title and
  // keeps i - 1 in range.
  auto headings = [](const std::vector<tui::Line>& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (text_of(lines[i - 1]).empty()) out.push_back(text_of(lines[i]));
    }
    return out;
  };
  // The fourth has no impact: three headings, and the fifth is past the four.
  EXPECT_EQ(headings(article::card_lines(five, "A", kTheme)),
            (std::vector<std::string>{"A ▲ positive", "B ▼ negative", "C · mixed"}));

  // With an impact the fourth is drawn too, and the fifth is still left out.
  five.enrichment.ai_trading_insights->ticker_analysis[3] = analysis("D", "positive");
  EXPECT_EQ(headings(article::card_lines(five, "A", kTheme)).size(), 4u);

  // Now the second is skipped, yet E does not move up: the limit applies to the positions in the
  // list, not to the headings drawn.
  five.enrichment.ai_trading_insights->ticker_analysis[1] = analysis("B", std::nullopt);
  EXPECT_EQ(headings(article::card_lines(five, "A", kTheme)),
            (std::vector<std::string>{"A ▲ positive", "C · mixed", "D ▲ positive"}));
}

// The impact has only a reasoning, so that text stands where the summary would, and the heading is
// the bare ticker with no arrow. The ticker also differs from the card's, and is shown all the
// same.
TEST(CardLines, ImpactFallsBackToReasoningAndShowsNoSentimentWithoutOne) {
  auto a = titled("t");
  ostrel::Impact reasoned;
  reasoned.reasoning = "because";
  a.enrichment.ai_trading_insights.emplace().ticker_analysis = {
      ostrel::TickerAnalysis{"MSFT", reasoned}};
  const auto lines = article::card_lines(a, "AAPL", kTheme);
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"t", "score 0", "", "MSFT", "  because"}));
}

// Returns the first line under the Trade heading: title, facts, blank and heading take indices 0
// to 3. If the section is missing, the marker text makes the comparison fail without reading past
// the end.
std::string trade_line(std::optional<std::string> price) {
  auto a = titled("t");
  a.insider.emplace().avg_price_usd = std::move(price);
  const auto lines = article::card_lines(a, "AAPL", kTheme);
  return lines.size() > 4 ? text_of(lines[4]) : "<no trade line>";
}

TEST(CardLines, AveragePriceInThePriceFormatOrAsSent) {
  // Prices from 1 upwards get two decimals and smaller ones four. Text that is no number is passed
  // through without a dollar sign, and thousands are not grouped, unlike in share counts.
  EXPECT_EQ(trade_line("12.5"), "  @ $12.50");
  EXPECT_EQ(trade_line("0.25"), "  @ $0.2500");
  EXPECT_EQ(trade_line("n/a"), "  @ n/a");
  EXPECT_EQ(trade_line("1234.5"), "  @ $1234.50");
}

// The identity line of an insider named Pat with this title and these flags.
std::string role_line(std::string title, bool officer, bool director, bool owner,
                      bool plan = false) {
  auto a = titled("t");
  auto& insider = a.insider.emplace();
  insider.insider_name = "Pat";
  // An empty title counts as none, which lets the flags below decide the role.
  insider.insider_title = std::move(title);
  insider.is_officer = officer;
  insider.is_director = director;
  insider.is_ten_percent_owner = owner;
  insider.is_10b5_1 = plan;
  const auto lines = article::card_lines(a, "AAPL", kTheme);
  // With no side, shares or price set, the identity line comes directly under the heading, at
  // index 4.
  return lines.size() > 4 ? text_of(lines[4]) : "<no identity line>";
}

TEST(CardLines, RoleFromTitleThenOfficerDirectorOwner) {
  EXPECT_EQ(role_line("CEO", true, false, false), "  Pat (CEO)");
  // Only the first matching flag is named: officer before director, and director before owner in
  // the next case.
  EXPECT_EQ(role_line("", true, true, false), "  Pat (Officer)");
  EXPECT_EQ(role_line("", false, true, true), "  Pat (Director)");
  EXPECT_EQ(role_line("", false, false, true), "  Pat (10% owner)");
  EXPECT_EQ(role_line("", false, false, false), "  Pat");
  EXPECT_EQ(role_line("", false, false, false, true), "  Pat · pre-arranged 10b5-1 plan");
  // An insider event with nothing to show has no Trade section.
  auto empty = titled("t");
  // The event exists but all its fields are unset, so the card must not leave a lone Trade
  // heading.
  empty.insider = ostrel::InsiderEvent{};
  EXPECT_EQ(article::card_lines(empty, "AAPL", kTheme).size(), 2u);
}

TEST(CardLines, EntitiesLineListsTheFirstThree) {
  auto a = titled("t");
  // One entity for each form: the type goes in parentheses, a description follows a colon, and a
  // bare name stands alone. D is the fourth and is cut.
  a.enrichment.news_context_enhancement.emplace().key_entities = {
      entity("A", "org", std::nullopt), entity("B", std::nullopt, "d"),
      entity("C", std::nullopt, std::nullopt), entity("D", std::nullopt, std::nullopt)};
  EXPECT_EQ(
      texts(article::card_lines(a, "AAPL", kTheme)),
      (std::vector<std::string>{"t", "score 0", "", "Context", "  entities: A (org); B: d; C"}));
  // Present but empty sections are left out whole.
  a.enrichment.news_context_enhancement = ostrel::ContextEnhancement{};
  auto& empty_insights = a.enrichment.ai_trading_insights.emplace();
  // A novelty of 0 counts as nothing to show, so it brings up no Trading value section.
  empty_insights.news_trading_value.emplace().information_novelty = 0;
  empty_insights.alternative_perspectives.emplace();
  EXPECT_EQ(article::card_lines(a, "AAPL", kTheme).size(), 2u);
}

TEST(CardHeight, WholeLinesDividedByTheInnerWidth) {
  // The borders take 2 of the 30 columns, leaving 28. So 57 characters need 3 rows and 56 exactly
  // 2. An empty line still takes a row, and a pane 2 wide has no inner width, which gives 0 and
  // not a division by zero.
  const tui::Rect pane{0, 0, 30, 10};
  EXPECT_EQ(article::estimated_height({tui::Line(std::string(57, 'w'))}, pane), 3);
  EXPECT_EQ(article::estimated_height({tui::Line(std::string(56, 'w'))}, pane), 2);
  EXPECT_EQ(article::estimated_height({tui::Line(""), tui::Line("x")}, pane), 2);
  EXPECT_EQ(article::estimated_height({tui::Line("x")}, tui::Rect{0, 0, 2, 10}), 0);
  EXPECT_EQ(article::estimated_height({}, pane), 0);
}

TEST(CardScroll, ClampedToTheContentAndTheLimitReturned) {
  const std::vector<tui::Line> ten(10, tui::Line("row"));
  tui::Buffer buf(tui::Rect{0, 0, 40, 20});
  // The return value is the largest scroll that makes sense, not the one asked for; the caller can
  // use it to limit its own offset.
  EXPECT_EQ(article::render_card(buf, buf.area(), tui::Block().borders(tui::Borders::All), ten, 5),
            0);  // 10 rows fit in 18
  EXPECT_TRUE(buf.row_text(1).starts_with("│row ")) << buf.row_text(1);

  // Of 30 rows 18 fit, so the limit is 30 - 18 = 12. Asking for 50 draws from row 12, and the last
  // row, 29, sits directly above the bottom border.
  std::vector<tui::Line> thirty;
  for (int i = 0; i < 30; ++i) thirty.emplace_back("row " + std::to_string(i));
  EXPECT_EQ(
      article::render_card(buf, buf.area(), tui::Block().borders(tui::Borders::All), thirty, 50),
      12);
  EXPECT_TRUE(buf.row_text(1).starts_with("│row 12 ")) << buf.row_text(1);
  EXPECT_TRUE(buf.row_text(18).starts_with("│row 29 ")) << buf.row_text(18);
}

TEST(CardWindow, CentredAtMostNinetyFourByTwentySix) {
  // A margin of 2 on each side gives 46 by 16. The large screen hits the cap, so the margins are
  // (200 - 94) / 2 = 53 and (60 - 26) / 2 = 17. A screen too small for the margins gives an empty
  // window, not a negative size.
  EXPECT_EQ(article::card_window({0, 0, 50, 20}), (tui::Rect{2, 2, 46, 16}));
  EXPECT_EQ(article::card_window({0, 0, 200, 60}), (tui::Rect{53, 17, 94, 26}));
  EXPECT_EQ(article::card_window({0, 0, 3, 3}), (tui::Rect{1, 1, 0, 0}));
}

// Sets up an app in the News view with three articles in the AAPL feed and the article card open.
// Tests change the selection or the feeds, then draw the card alone or let the app settle.
class FullCardTest : public ::testing::Test {
 protected:
  FullCardTest() {
    app().theme = kTheme;
    app().view = views::ViewId::News;
    app::feeds::FeedBundle bundle;
    bundle.articles = numbered_articles(3);
    app().news.feeds["AAPL"] = std::move(bundle);
    app().overlay.show(app::ArticleCard{});
  }
  app::App& app() { return *t.app; }
  tui::Buffer render(int width, int height) {
    // Reads the open card through the overlay without a check, so a test must not call this once
    // the card has been closed.
    return draw(width, height, [&](tui::Frame& f) {
      app::ScreenMap screen;
      article::render(f, app(), *app().overlay.get<app::ArticleCard>(), screen);
    });
  }
  // Members are built before the constructor's body runs, so app() can already be used there.
  testing_support::TestApp t;
};

TEST_F(FullCardTest, DrawsTheSelectedArticleInAnAccentWindow) {
  // The index starts at 0 and so do the story numbers, so this selects "story 1".
  app().news.article = 1;
  const auto buf = render(50, 20);
  EXPECT_EQ(buf.at(2, 2).symbol(), "┌");
  // The window is 46 by 16 at (2, 2), so its last cell is at (2 + 46 - 1, 2 + 16 - 1).
  EXPECT_EQ(buf.at(47, 17).symbol(), "┘");
  EXPECT_EQ(buf.at(2, 2).fg, kTheme.accent);
  const auto title = locate(buf, " Article ");
  ASSERT_TRUE(title) << dump(buf);
  EXPECT_EQ(title->second, 2);
  EXPECT_TRUE(tui::contains(buf.at(title->first + 1, 2).modifier, Modifier::Bold));
  EXPECT_EQ(locate(buf, "story 1"), (std::optional<std::pair<int, int>>{{3, 3}}));
  // Drawing must leave the overlay open.
  EXPECT_TRUE((app().overlay.get<app::ArticleCard>() != nullptr));
}

TEST_F(FullCardTest, DrawsNothingWithoutItsArticleAndGoesWithItsFeed) {
  // One past the end, as the three articles have indices 0 to 2. The card then draws nothing at
  // all, not even its frame.
  app().news.article = 3;
  app().overlay.get<app::ArticleCard>()->scroll = 7;
  EXPECT_EQ(render(50, 20), tui::Buffer(tui::Rect{0, 0, 50, 20}));

  // The next pass of the loop keeps the selection on the list, so the card stays...
  app().settle();
  // The selection is pulled back to the last article.
  EXPECT_EQ(app().news.article, 2u);
  ASSERT_NE(app().overlay.get<app::ArticleCard>(), nullptr);
  // ...until the list itself is gone.
  app().news.feeds.clear();
  // With no feed left there is no article to return to, so this pass closes the card.
  app().settle();
  EXPECT_EQ(app().overlay.get<app::ArticleCard>(), nullptr);
}

TEST(DetailPane, EmptyBlockWithoutAnArticleAndTheCardWithOne) {
  // Starts at 9 so that the 0 checked below can only come from render_pane.
  std::uint16_t max_scroll = 9;
  auto buf = draw(40, 8, [&](tui::Frame& f) {
    max_scroll = article::render_pane(f, f.area(), nullptr, "AAPL", 9, kTheme);
  });
  EXPECT_TRUE(contains(buf, " card · pgup/pgdn scroll · v full ")) << dump(buf);
  EXPECT_EQ(buf.at(0, 0).fg, kTheme.border);
  EXPECT_EQ(max_scroll, 0);  // nothing to scroll

  // Asked to scroll by 9, a card that fits is drawn from its top.
  const auto a = titled("Pane title");
  // Set again, since the first drawing left it at 0 and the next check would pass without a new
  // result.
  max_scroll = 9;
  buf = draw(40, 8, [&](tui::Frame& f) {
    max_scroll = article::render_pane(f, f.area(), &a, "AAPL", 9, kTheme);
  });
  EXPECT_EQ(max_scroll, 0);
  // The first cell inside the border, so the title was not scrolled away.
  EXPECT_EQ(locate(buf, "Pane title"), (std::optional<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(locate(buf, "score 0"), (std::optional<std::pair<int, int>>{{1, 2}}));
}

}  // namespace
