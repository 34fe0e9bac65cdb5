// The News view and the Split view's news panel rendered into buffers and read back.

#include <gtest/gtest.h>

#include "app/feeds.hpp"
#include "news/news_support.hpp"
#include "ui/news.hpp"

namespace {

using namespace news_test;
using tui::Modifier;

// Draws the full News view and the Split view's smaller panel from the same app state and looks
// for text, borders and colours at exact positions. Each test gets a new app, puts feeds straight
// into its news state with store(), adjusts scope, filter, layout or selection, then calls
// render() or render_panel(). The scope decides which key is read: the ticker itself, "*" for the
// market or "~trending", so the stored key has to match the scope set. No request is involved;
// errors and loading are simulated by filling feed_errors and in_flight.
class NewsViewTest : public ::testing::Test {
 protected:
  NewsViewTest() {
    app().theme = distinct_theme();
    app().view = views::ViewId::News;
  }

  app::App& app() { return *t.app; }

  // Overwrites the whole bundle under the key, including its payload and cursor, so set those
  // after this call. The minimum score is copied from the app now, so set the filter before it.
  void store(const std::string& key, std::vector<ostrel::Article> articles) {
    app::feeds::FeedBundle bundle;
    bundle.articles = std::move(articles);
    bundle.min_score = app().news.news_min_score;
    app().news.feeds[key] = std::move(bundle);
  }
  // Uses at(), which throws std::out_of_range for a key that was not stored, so a mistyped key
  // fails loudly instead of creating an empty feed.
  app::feeds::FeedBundle& bundle(const std::string& key) { return app().news.feeds.at(key); }

  tui::Buffer render(int width, int height) {
    return draw(width, height, [&](tui::Frame& f) {
      app::ScreenMap screen;
      ui::NewsView{}.render(f, f.area(), app(), screen);
    });
  }
  tui::Buffer render_panel(int width, int height) {
    return draw(width, height, [&](tui::Frame& f) { ui::news::render_panel(f, f.area(), app()); });
  }

  testing_support::TestApp t;
};

// The feed is stored on purpose: articles that are already loaded must not appear while news is
// disabled, in the view or in the panel.
TEST_F(NewsViewTest, WithoutKeyBothPlacesShowTheKeyTextEvenWithAStoredFeed) {
  app().news.enabled = false;
  store("AAPL", numbered_articles(3));
  const auto view = render(100, 20);
  EXPECT_TRUE(contains(view, "  This view shows AI-scored data from the Ostrel API."))
      << dump(view);
  EXPECT_TRUE(contains(view, "  1. Get a free API key at https://ostrel.io (Account -> API keys)"));
  EXPECT_TRUE(contains(view, "     Free tier: 20 requests/min, 100/day. No card needed."));
  EXPECT_TRUE(contains(view, "  2. Press s and paste the key in Settings."));
  EXPECT_FALSE(contains(view, "story 0"));
  const auto bold = locate(view, "This view");
  // Two different functions share the name: tui::contains tests a modifier flag, while the
  // unqualified one searches the buffer for text.
  EXPECT_TRUE(tui::contains(view.at(bold->first, bold->second).modifier, Modifier::Bold));

  const auto panel = render_panel(100, 10);
  EXPECT_TRUE(
      contains(panel, " AI news needs a free Ostrel key from https://ostrel.io, press s to add it"))
      << dump(panel);
  EXPECT_FALSE(contains(panel, "story 0"));
}

// Nothing is stored for AAPL, so the view has no list to fall back on. The error is shown as long
// as it is there; once it is cleared, the same empty state reads as loading.
TEST_F(NewsViewTest, GateShowsTheFeedErrorThenLoading) {
  app().news.feed_errors["AAPL"] =
      "Ostrel rate limit hit, retry in 60s (Free tier: 20/min, 100/day)";
  auto buf = render(100, 12);
  const auto error = locate(buf, "  Ostrel rate limit hit, retry in 60s");
  ASSERT_TRUE(error) << dump(buf);
  EXPECT_EQ(error->second, 2);  // an empty line first, inside the panel's top border
  EXPECT_EQ(buf.at(error->first + 2, error->second).fg, app().theme.error);
  const auto retry = locate(buf, "  press r to retry");
  ASSERT_TRUE(retry);
  EXPECT_EQ(retry->second, 4);
  EXPECT_TRUE(tui::contains(buf.at(retry->first + 2, retry->second).modifier, Modifier::Dim));

  app().news.feed_errors.clear();
  buf = render(100, 12);
  const auto loading = locate(buf, "loading…");
  ASSERT_TRUE(loading) << dump(buf);
  // Column 1, row 1 is the first cell inside the border: unlike the error, the loading text has no
  // blank line above and no indent.
  EXPECT_EQ(*loading, (std::pair{1, 1}));
  EXPECT_TRUE(contains(buf, " News · AAPL · score 7+ "));
}

// At 100 columns two borders stand side by side, at 54 and 55. At 89 the list has the full width,
// with its right border in the last column, 88. Row 5 lies below the three articles, so no title
// text can cover the cells tested.
TEST_F(NewsViewTest, SideLayoutHasADetailPaneFromNinetyColumns) {
  store("AAPL", numbered_articles(3));
  const auto wide = render(100, 20);
  EXPECT_TRUE(contains(wide, " card ")) << dump(wide);
  // The list takes 55 of 100 columns: its right border at column 54, the pane's left at 55.
  EXPECT_EQ(wide.at(54, 5).symbol(), "│");
  EXPECT_EQ(wide.at(55, 5).symbol(), "│");

  const auto narrow = render(89, 20);
  EXPECT_FALSE(contains(narrow, " card ")) << dump(narrow);
  EXPECT_EQ(narrow.at(88, 5).symbol(), "│");
  EXPECT_EQ(narrow.at(50, 5).symbol(), " ");
}

// The 5 + 3 is made up of two borders, a two-column selection mark and four separators. Of the 31
// characters 30 are letters and the last is the ellipsis, at 23 + 30 = 53, right before the border
// at 54.
TEST_F(NewsViewTest, TitleTakesTheListWidthLessColumnsBordersAndMark) {
  // 55-column list, ticker scope: 55 - (16 + 5 + 3) = 31 characters of title.
  store("AAPL", {make().uid("a").title(std::string(40, 'x'))});
  const auto buf = render(100, 10);
  const auto title = locate(buf, "xxx");
  ASSERT_TRUE(title) << dump(buf);
  EXPECT_EQ(title->second, 2);
  EXPECT_EQ(title->first, 23);  // border, mark, 16 fixed columns and 4 separators
  EXPECT_EQ(buf.at(title->first + 29, 2).symbol(), "x");
  EXPECT_EQ(buf.at(title->first + 30, 2).symbol(), "…");
  EXPECT_EQ(buf.at(title->first + 31, 2).symbol(), "│");
}

TEST_F(NewsViewTest, SelectionBeyondTheListIsClamped) {
  store("AAPL", numbered_articles(10));
  app().news.article = 15;
  const auto buf = render(100, 20);
  // The next pass of the loop moves the selection there too.
  app().settle();
  EXPECT_EQ(app().news.article, 9u);
  // Rows 2..11 hold the ten articles; the last is marked and reversed.
  EXPECT_TRUE(buf.row_text(11).starts_with("│▶ ")) << dump(buf);
  EXPECT_NE(buf.row_text(11).find("story 9"), std::string::npos);
  EXPECT_TRUE(tui::contains(buf.at(10, 11).modifier, Modifier::Reversed));
  EXPECT_FALSE(tui::contains(buf.at(10, 10).modifier, Modifier::Reversed));
  EXPECT_FALSE(buf.row_text(10).starts_with("│▶"));
}

// The minimum appears in the text only from 2 upwards, where lowering it can help. Trending never
// mentions it, even at 5.
TEST_F(NewsViewTest, EmptyFeedTextsFollowScopeAndMinimumScore) {
  struct Case {
    config::NewsScope scope;
    std::uint8_t min;
    std::string key, text;
  };
  const Case cases[] = {
      {config::NewsScope::Ticker, 1, "AAPL", "no recent news for AAPL"},
      {config::NewsScope::Ticker, 5, "AAPL",
       "no recent news for AAPL with score 5+ (press - to lower the filter)"},
      {config::NewsScope::Market, 3, "*",
       "no recent news for market with score 3+ (press - to lower the filter)"},
      {config::NewsScope::Trending, 5, "~trending", "no trending stories right now"},
  };
  for (const auto& c : cases) {
    app().news.scope = c.scope;
    app().news.news_min_score = c.min;
    // Stored inside the loop, after scope and filter are set, so the bundle carries the minimum of
    // its own case.
    store(c.key, {});
    // Both places must give the same text, so the view and the panel are drawn from one state and
    // go through the same checks.
    for (const auto& buf : {render(100, 10), render_panel(100, 10)}) {
      const auto at = locate(buf, c.text);
      ASSERT_TRUE(at) << c.text << "\n" << dump(buf);
      EXPECT_TRUE(tui::contains(buf.at(at->first, at->second).modifier, Modifier::Dim));
      if (c.min < 2) {
        EXPECT_FALSE(contains(buf, "with score")) << dump(buf);
      }
    }
  }
}

TEST_F(NewsViewTest, HeaderLinePerScope) {
  store("AAPL", numbered_articles(2));
  bundle("AAPL").payload =
      ostrel::SentimentSummary{.days = 7, .total = 12, .bullish = 5, .neutral = 4, .bearish = 3};
  auto buf = render(100, 10);
  EXPECT_TRUE(buf.row_text(0).starts_with(
      " 7d sentiment  ▲ 5 bullish · 4 neutral · ▼ 3 bearish  (12 scored)  "))
      << buf.row_text(0);
  const auto up = locate(buf, "▲ 5");
  const auto down = locate(buf, "▼ 3");
  EXPECT_EQ(buf.at(up->first, 0).fg, app().theme.pos);
  EXPECT_EQ(buf.at(down->first, 0).fg, app().theme.neg);
  EXPECT_TRUE(contains(buf, " News · AAPL · score 7+ "));

  // Without a sentiment summary the header goes blank but its line remains, so the list below does
  // not jump when the summary arrives.
  bundle("AAPL").payload.reset();
  buf = render(100, 10);
  EXPECT_EQ(buf.row_text(0), std::string(100, ' '));

  app().news.scope = config::NewsScope::Trending;
  // Each scope needs a feed under its own key before drawing; otherwise the view would show the
  // loading text and not the list.
  store("~trending", numbered_articles(2));
  buf = render(100, 10);
  EXPECT_TRUE(buf.row_text(0).starts_with(" trending · top 10 of the last 48h · f: back to AAPL"));
  EXPECT_TRUE(contains(buf, " News · trending ")) << dump(buf);
  EXPECT_FALSE(contains(buf, "score 7+"));

  app().news.scope = config::NewsScope::Market;
  store("*", numbered_articles(2));
  buf = render(100, 10);
  EXPECT_TRUE(buf.row_text(0).starts_with(
      " market-wide feed · reprints collapsed (×N = outlets) · f: trending"));
  EXPECT_TRUE(contains(buf, " News · market · score 7+ "));
}

// The cursor is what makes the feed count as having older pages. Article 1 of 0 to 2 leaves the
// hint dim, article 2 is the last and turns it to the accent colour.
TEST_F(NewsViewTest, BottomHintTurnsAccentOnTheLastRow) {
  store("AAPL", numbered_articles(3));
  bundle("AAPL").cursor = "c2";
  app().news.article = 1;
  auto buf = render(100, 12);
  auto hint = locate(buf, " ↓ load older articles ");
  ASSERT_TRUE(hint) << dump(buf);
  EXPECT_EQ(hint->second, 11);  // on the list panel's bottom border
  EXPECT_TRUE(tui::contains(buf.at(hint->first + 1, hint->second).modifier, Modifier::Dim));

  app().news.article = 2;
  buf = render(100, 12);
  hint = locate(buf, " ↓ load older articles ");
  ASSERT_TRUE(hint);
  EXPECT_EQ(buf.at(hint->first + 1, hint->second).fg, app().theme.accent);

  // Marking the key as in flight replaces the older-pages hint, although the cursor is still set
  // and the last row still selected.
  app().news.in_flight.insert("AAPL");
  buf = render(100, 12);
  EXPECT_TRUE(contains(buf, " loading… "));
  EXPECT_FALSE(contains(buf, "load older"));
}

TEST_F(NewsViewTest, UnseenArticlesAreMarked) {
  store("AAPL", numbered_articles(3));
  // Marks are decided by uid within the feed's own key: u1 is absent from this set, so only story
  // 1 gets one.
  app().news.seen["AAPL"] = {"u0", "u2"};
  const auto buf = render(100, 12);
  const auto mark = locate(buf, "● story 1");
  ASSERT_TRUE(mark) << dump(buf);
  EXPECT_EQ(buf.at(mark->first, mark->second).fg, app().theme.accent);
  EXPECT_FALSE(contains(buf, "● story 0"));
  EXPECT_FALSE(contains(buf, "● story 2"));
}

// The search text is two padded cells and a separator: " 8", a space, " 9". The header is row 0,
// the list takes rows 1 to 13 and the card rows 14 to 23, so the card's label sits on its bottom
// border.
TEST_F(NewsViewTest, StackedLayoutAddsNoveltyAndPutsTheCardBelow) {
  store("AAPL", {make().uid("n").title("novel story").score(8).novelty(9)});
  app().news.layout = config::NewsLayout::Stacked;
  const auto buf = render(80, 24);
  const auto row = locate(buf, " 8  9");
  ASSERT_TRUE(row) << dump(buf);
  // Body of 23 lines: 45 % (10) for the card below a 13-line list.
  EXPECT_EQ(buf.at(0, 1).symbol(), "┌");
  EXPECT_EQ(buf.at(0, 13).symbol(), "└");
  EXPECT_EQ(buf.at(0, 14).symbol(), "┌");
  const auto card = locate(buf, " card ");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->second, 23);
  EXPECT_TRUE(contains(buf, "novel story"));
}

// Six rows less two borders leave four articles, stories 0 to 3. The selection at 11 neither
// scrolls the panel nor shows a mark, and drawing leaves it unchanged.
TEST_F(NewsViewTest, SplitPanelListsFromTheFirstRowWithoutSelecting) {
  store("AAPL", numbered_articles(12));
  app().news.article = 11;
  const auto buf = render_panel(80, 6);
  EXPECT_TRUE(contains(buf, "story 0")) << dump(buf);
  EXPECT_TRUE(contains(buf, "story 3"));
  EXPECT_FALSE(contains(buf, "story 4"));
  EXPECT_FALSE(contains(buf, "▶"));
  EXPECT_EQ(app().news.article, 11u);
  // Title width = 80 - (16 + 5 + 1) = 58: a long title is cut there.
  store("AAPL", {make().title(std::string(70, 'y'))});
  // The panel has no selection mark, so only two borders and four separators join the 16 fixed
  // columns: 80 - 22 = 58, which is 57 letters and the ellipsis.
  const auto cut = render_panel(80, 6);
  EXPECT_TRUE(contains(cut, std::string(57, 'y') + "…")) << dump(cut);
}

}  // namespace
