// The feed rules, driven through the real command channel: what the App asks the news worker
// for, and that it asks nothing more.

#include <gtest/gtest.h>

#include <functional>

#include "support/test_app.hpp"

namespace ostrel::cmd {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must live in the
// namespace of the command types. A missing symbol or cursor prints as "-", a missing score as -1;
// the cast to int makes the score print as a number whatever its integer type.
void PrintTo(const News& c, std::ostream* out) {
  *out << "News{" << c.symbol.value_or("-") << ", " << c.cursor.value_or("-") << ", "
       << (c.min_score ? int(*c.min_score) : -1) << "}";
}
void PrintTo(const Insider& c, std::ostream* out) {
  *out << "Insider{" << c.symbol << ", " << c.cursor.value_or("-") << ", "
       << (c.min_score ? int(*c.min_score) : -1) << "}";
}
void PrintTo(const Trending&, std::ostream* out) { *out << "Trending"; }
// Prints the name alone, so the command's contents do not end up in a failure message.
void PrintTo(const SetKey&, std::ostream* out) { *out << "SetKey"; }
}  // namespace ostrel::cmd

namespace {

using namespace std::chrono_literals;
using ostrel::Cmd;
using ostrel::cmd::Insider;
using ostrel::cmd::News;
using ostrel::cmd::Trending;
using testing_support::feed_page;
using testing_support::TestApp;
using Cmds = std::vector<Cmd>;

// One automatic-request step of the loop; what it sent.
Cmds step(TestApp& t) {
  // sent() hands over the commands queued since it was last called and empties the queue. Commands
  // from earlier key presses that were not collected would therefore show up in this step's
  // result.
  t.app->request_active_feed();
  return t.sent();
}

// Goes through the App's keymap, so these tests hold whatever keys are bound to the actions. It
// does not run the automatic request; a test that wants one calls step() afterwards.
void press(TestApp& t, keymap::Action action) {
  t.app->handle_key(testing_support::key_for(t.app->resolved.keymap, action));
}

// Uids of the articles the App would mark as new, in feed order. The feed must be stored, since
// at() throws for a missing key.
std::vector<std::string> unseen(const TestApp& t, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& article : t.app->news.feeds.at(key).articles) {
    if (t.app->news.is_unseen(key, article)) out.push_back(article.original.uid);
  }
  return out;
}

TEST(AutomaticRequest, OnePerFeedUntilItIsAnswered) {
  TestApp t;
  // The defaults give AAPL's ticker feed with a minimum score of 7; no cursor means the first
  // page.
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));
  EXPECT_TRUE(t.app->news.in_flight.contains("AAPL"));
  EXPECT_EQ(step(t), Cmds{}) << "in flight";
  t.deliver(feed_page("AAPL", {"a"}, std::nullopt, 7));
  EXPECT_FALSE(t.app->news.in_flight.contains("AAPL"));
  // The page was stored with the same minimum, 7, and no time has passed, so there is no reason to
  // ask again.
  EXPECT_EQ(step(t), Cmds{}) << "stored and fresh";
}

TEST(AutomaticRequest, TheCommandFollowsTheFeedOnScreen) {
  struct Case {
    const char* name;
    views::ViewId view;
    config::NewsScope scope;
    Cmd expected;
    std::string key;
  };
  // Each feed has its own cache key: the bare symbol, "*" for the market, "~trending", and "ins:"
  // before the symbol for insider data. The insider case also sets the trending scope, which that
  // view ignores, and uses its own minimum of 4.
  const Case cases[] = {
      {"ticker", views::ViewId::News, config::NewsScope::Ticker, News{"MSFT", std::nullopt, 7},
       "MSFT"},
      {"market", views::ViewId::Split, config::NewsScope::Market,
       News{std::nullopt, std::nullopt, 7}, "*"},
      {"trending", views::ViewId::News, config::NewsScope::Trending, Trending{}, "~trending"},
      {"insider", views::ViewId::Insider, config::NewsScope::Trending,
       Insider{"MSFT", std::nullopt, 4}, "ins:MSFT"},
  };
  for (const auto& c : cases) {
    TestApp t;
    t.app->view = c.view;
    t.app->news.scope = c.scope;
    t.app->watchlist.selected = 1;
    EXPECT_EQ(step(t), Cmds{c.expected}) << c.name;
    // Compares the whole set, so a request noted under a wrong or an extra key fails too.
    EXPECT_EQ(t.app->news.in_flight, std::set<std::string>{c.key}) << c.name;
  }
}

TEST(AutomaticRequest, NothingWhenAnyPreconditionFails) {
  struct Case {
    const char* name;
    std::function<void(app::App&)> arrange;
  };
  // Each case spoils an App that would otherwise send a request at once, as the first test of this
  // group shows.
  const Case cases[] = {
      {"no key", [](app::App& a) { a.news.enabled = false; }},
      {"help open", [](app::App& a) { a.overlay.show(app::KeyHelp{}); }},
      {"card open", [](app::App& a) { a.overlay.show(app::ArticleCard{}); }},
      {"settings open", [](app::App& a) { a.open_settings(); }},
      {"empty watchlist",
       [](app::App& a) {
         // The rows are derived from the symbols, so they have to be rebuilt after the list is
         // cleared.
         a.watchlist.symbols.clear();
         a.watchlist.refresh_rows(a.board.tickers);
       }},
      {"empty watchlist, market scope",
       [](app::App& a) {
         // The market feed needs no symbol, yet an empty watchlist stops it as well.
         a.watchlist.symbols.clear();
         a.watchlist.refresh_rows(a.board.tickers);
         a.news.scope = config::NewsScope::Market;
       }},
      {"a view without feed", [](app::App& a) { a.view = views::ViewId::Chart; }},
  };
  for (const auto& c : cases) {
    TestApp t;
    c.arrange(*t.app);
    EXPECT_EQ(step(t), Cmds{}) << c.name;
    EXPECT_TRUE(t.app->news.in_flight.empty()) << c.name;
  }
}

TEST(AutomaticRequest, FailedFeedWaitsForRefresh) {
  TestApp t;
  // Only puts the request in flight so that the error below answers it; the returned command is
  // not needed.
  step(t);
  t.deliver(poller::FeedError{"AAPL", "HTTP 500"});
  EXPECT_EQ(t.app->news.feed_errors.at("AAPL"), "HTTP 500");
  EXPECT_TRUE(t.app->news.in_flight.empty());
  // The stored error holds the next request back. Without it every pass of the loop would ask a
  // failing server again.
  EXPECT_EQ(step(t), Cmds{});

  press(t, keymap::Action::NextView);  // News shows the same feed
  press(t, keymap::Action::NextView);  // Table shows none
  press(t, keymap::Action::PrevView);
  EXPECT_EQ(step(t), Cmds{}) << "switching away and back does not retry";

  press(t, keymap::Action::Refresh);
  EXPECT_TRUE(t.woken()) << "refresh also polls the prices";
  // Refresh removes the error, and that alone lets the next step ask for the first page again.
  EXPECT_FALSE(t.app->news.feed_errors.contains("AAPL"));
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));
}

TEST(AutomaticRequest, StaleFeedReloadsOnlyAtTheTop) {
  TestApp t;
  t.app->view = views::ViewId::News;
  step(t);
  t.deliver(feed_page("AAPL", {"a", "b"}, std::nullopt, 7));
  // A reload replaces the first page and would move the list under someone reading further down,
  // so a stale feed waits until the first article is selected.
  t.app->news.article = 1;
  t.advance(t.app->resolved.ttl + 1s);
  EXPECT_EQ(step(t), Cmds{}) << "scrolled away from the first article";

  t.app->news.article = 0;
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));
  t.deliver(feed_page("AAPL", {"a", "b"}, std::nullopt, 7));
  // The age is counted from the page that has just arrived, and a feed is stale only when its age
  // exceeds the ttl: exactly one ttl is still fresh, one second more is not.
  t.advance(t.app->resolved.ttl);
  EXPECT_EQ(step(t), Cmds{}) << "exactly one ttl after the new first page is not yet stale";
  t.advance(1s);
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));
}

TEST(MinScore, RaisingItResetsTheSelectionAndReloadsOnce) {
  TestApp t([] {
    testing_support::TestAppOptions o;
    o.adjust = [](app::AppSetup& in) { in.resolved.news_min_score = 5; };
    return o;
  }());
  t.app->view = views::ViewId::News;
  // Shows that the configured minimum reaches the command.
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 5}}));
  t.deliver(feed_page("AAPL", {"a", "b", "c"}, std::nullopt, 5));
  t.app->news.article = 2;
  t.app->news.detail_scroll = 3;

  press(t, keymap::Action::ScoreUp);
  EXPECT_EQ(t.app->news.news_min_score, 6);
  // The reload brings another list, so an index of 2 or a scroll offset of 3 would point at
  // unrelated content.
  EXPECT_EQ(t.app->news.article, 0u);
  EXPECT_EQ(t.app->news.detail_scroll, 0u);
  // The stored page was fetched with 5 and no longer matches 6, which triggers the reload; the
  // step after it sends nothing because that request is in flight.
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 6}}));
  EXPECT_EQ(step(t), Cmds{});
}

TEST(MinScore, StaysWithinOneToTen) {
  TestApp t;
  t.app->news.news_min_score = 10;
  t.app->news.article = 2;
  // The score is already at its upper bound, so the press changes nothing and must not cost the
  // reader the selected article.
  press(t, keymap::Action::ScoreUp);
  EXPECT_EQ(t.app->news.news_min_score, 10);
  EXPECT_EQ(t.app->news.article, 2u) << "no change, no reset";
  t.app->news.news_min_score = 1;
  press(t, keymap::Action::ScoreDown);
  EXPECT_EQ(t.app->news.news_min_score, 1);
}

TEST(MinScore, InsiderViewAdjustsTheInsiderScore) {
  TestApp t;
  t.app->view = views::ViewId::Insider;
  // The two minimums are separate: in this view the insider score goes from 4 to 3 while the news
  // score keeps its 7.
  press(t, keymap::Action::ScoreDown);
  EXPECT_EQ(t.app->news.insider_min_score, 3);
  EXPECT_EQ(t.app->news.news_min_score, 7);
  t.app->view = views::ViewId::Table;
  press(t, keymap::Action::ScoreDown);
  EXPECT_EQ(t.app->news.insider_min_score, 3) << "a view without feed ignores score keys";
  EXPECT_EQ(t.app->news.news_min_score, 7);
}

TEST(MinScore, TrendingIgnoresTheMinimum) {
  TestApp t;
  t.app->news.scope = config::NewsScope::Trending;
  EXPECT_EQ(step(t), Cmds{Trending{}});
  // This page carries no minimum. The press below still raises the news score from 7 to 8, but the
  // stored page is not compared with it and stays valid.
  t.deliver(feed_page("~trending", {"a"}));
  press(t, keymap::Action::ScoreUp);
  EXPECT_EQ(t.app->news.news_min_score, 8);
  EXPECT_EQ(step(t), Cmds{});
}

TEST(Seen, FirstPageIsSeenAndARefreshMarksOnlyTheNewArticles) {
  TestApp t;
  t.app->view = views::ViewId::News;
  step(t);
  t.deliver(feed_page("AAPL", {"a", "b", "c"}, std::nullopt, 7));
  // The first page of a feed fills its seen set, otherwise every article would be marked as new at
  // the start.
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{});

  // Refresh drops the bundle but keeps the seen set {a, b, c}, which is why only x and y count as
  // new in the next page.
  press(t, keymap::Action::Refresh);
  EXPECT_FALSE(t.app->news.feeds.contains("AAPL"));
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));
  t.deliver(feed_page("AAPL", {"x", "y", "a", "b", "c"}, std::nullopt, 7));
  EXPECT_EQ(unseen(t, "AAPL"), (std::vector<std::string>{"x", "y"}));

  // settle() marks the selected article as seen, so marks vanish one by one as the selection
  // moves: x here, y after the key press.
  t.app->settle();  // a frame with row 0 selected
  EXPECT_EQ(unseen(t, "AAPL"), (std::vector<std::string>{"y"}));
  press(t, keymap::Action::Down);
  t.app->settle();
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{});
}

TEST(Seen, AnotherMinimumReseeds) {
  TestApp t;
  t.deliver(feed_page("AAPL", {"a"}, std::nullopt, 7));
  // With a lower minimum, "n" may be an old article that was filtered out before, so the whole
  // page is taken as seen. The next page has the same minimum of 6, and there "m" really is new.
  t.deliver(feed_page("AAPL", {"a", "n"}, std::nullopt, 6));
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{}) << "reload with another minimum";
  t.deliver(feed_page("AAPL", {"a", "n", "m"}, std::nullopt, 6));
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{"m"});
}

TEST(Seen, UnseenRules) {
  TestApp t;
  const auto with_uid = testing_support::make_article("u1");
  const auto without_uid = testing_support::make_article("");
  EXPECT_FALSE(t.app->news.is_unseen("AAPL", with_uid)) << "no set for the key";
  // Indexing creates an empty set. A missing set means that nothing was loaded yet and marks
  // nothing; an empty one means that everything with a uid is unseen.
  t.app->news.seen["AAPL"];
  EXPECT_TRUE(t.app->news.is_unseen("AAPL", with_uid)) << "empty set";
  // An article without a uid cannot be remembered as seen, so marking it would leave the mark on
  // for good.
  EXPECT_FALSE(t.app->news.is_unseen("AAPL", without_uid));
  t.app->news.seen["AAPL"].insert("u1");
  EXPECT_FALSE(t.app->news.is_unseen("AAPL", with_uid));
}

TEST(Paging, DownAtTheEndAsksForTheNextPageOnce) {
  TestApp t;
  t.app->view = views::ViewId::News;
  step(t);
  t.deliver(feed_page("AAPL", {"a", "b"}, "c1", 7));
  // Moves from row 0 to row 1, the last one. Only a further Down at the end asks for more, and the
  // third press adds nothing because the page is already in flight.
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), Cmds{}) << "not at the end yet";
  press(t, keymap::Action::Down);
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), (Cmds{News{"AAPL", "c1", 7}})) << "one request while in flight";
  EXPECT_EQ(step(t), Cmds{});

  // The final true marks an older page, which is added to the stored list instead of replacing it.
  // "b" is known already, so 2 articles and 2 new ones make 4.
  t.deliver(feed_page("AAPL", {"b", "c", "d"}, std::nullopt, 7, true));
  const auto& bundle = t.app->news.feeds.at("AAPL");
  ASSERT_EQ(bundle.articles.size(), 4u);
  EXPECT_EQ(bundle.articles[3].original.uid, "d");
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{}) << "paged articles are not new";
  // Two presses go from row 1 to row 3; the third is at the end, but the last page came without a
  // cursor, so nothing is sent.
  press(t, keymap::Action::Down);
  press(t, keymap::Action::Down);
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.app->news.article, 3u);
  EXPECT_EQ(t.sent(), Cmds{}) << "no cursor left";
}

TEST(Paging, MarketAndInsiderPages) {
  TestApp t;
  t.app->view = views::ViewId::News;
  t.app->news.scope = config::NewsScope::Market;
  t.deliver(feed_page("*", {"a"}, "m1", 7));
  // With a single article, row 0 is already the end and the first press pages.
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), (Cmds{News{std::nullopt, "m1", 7}}));

  t.app->view = views::ViewId::Insider;
  t.deliver(feed_page("ins:AAPL", {"f"}, "i1", 4));
  press(t, keymap::Action::Down);
  // The command names the plain symbol; the "ins:" prefix belongs to the cache key only.
  EXPECT_EQ(t.sent(), (Cmds{Insider{"AAPL", "i1", 4}}));
}

TEST(Paging, SplitViewNeverPages) {
  TestApp t;
  t.deliver(feed_page("AAPL", {"a"}, "c1", 7));
  t.app->watchlist.selected = 2;
  // In the split view Down belongs to the watchlist, so even at its last row the press must not
  // ask for an older page.
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), Cmds{});
}

TEST(Paging, ErrorsWithAndWithoutTheLimit) {
  TestApp t;
  t.app->view = views::ViewId::News;
  t.deliver(feed_page("AAPL", {"a"}, "c1", 7));
  press(t, keymap::Action::Down);
  // Takes the first request out of the queue so that the check further down sees only the retry.
  t.sent();
  t.deliver(poller::MoreError{"AAPL", "HTTP 502", false});
  EXPECT_EQ(t.app->news.feeds.at("AAPL").more_error, "HTTP 502");
  // An ordinary failure keeps the cursor, and that is what makes a retry possible. It is stored in
  // the bundle as more_error, not in feed_errors, so the first page stays usable.
  EXPECT_EQ(t.app->news.feeds.at("AAPL").cursor, "c1");
  EXPECT_FALSE(t.app->news.feed_errors.contains("AAPL"));
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), (Cmds{News{"AAPL", "c1", 7}})) << "retried by the next down";

  // With the limit flag set the cursor is dropped too, so further presses at the end find nothing
  // to ask for.
  t.deliver(poller::MoreError{"AAPL", "archive limit of your plan", true});
  const auto& bundle = t.app->news.feeds.at("AAPL");
  EXPECT_TRUE(bundle.limit_reached);
  EXPECT_EQ(bundle.cursor, std::nullopt);
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), Cmds{});

  t.deliver(feed_page("AAPL", {"z"}, "c9", 7, true));
  EXPECT_EQ(t.app->news.feeds.at("AAPL").more_error, std::nullopt) << "cleared by the next page";
}

// Older articles alone are no feed: they would show without the first page and its summary.
TEST(Paging, PageWhoseFeedARefreshDroppedIsDroppedAndTheFirstPageAskedAgain) {
  TestApp t;
  t.app->view = views::ViewId::News;
  t.deliver(feed_page("AAPL", {"a"}, "c1", 7));
  press(t, keymap::Action::Down);
  EXPECT_EQ(t.sent(), (Cmds{News{"AAPL", "c1", 7}}));
  press(t, keymap::Action::Refresh);
  // Requests are tracked per feed, not per page, so the older page on its way holds back the first
  // page although the bundle is gone.
  EXPECT_EQ(step(t), Cmds{}) << "the older page is still on its way";

  // There is no bundle to add to, so the page is thrown away; its arrival must still clear the
  // in-flight mark, or the feed could never be asked for again.
  t.deliver(feed_page("AAPL", {"p", "q"}, "c2", 7, true));
  EXPECT_FALSE(t.app->news.feeds.contains("AAPL"));
  EXPECT_TRUE(t.app->news.in_flight.empty());
  EXPECT_EQ(step(t), (Cmds{News{"AAPL", std::nullopt, 7}}));

  t.deliver(feed_page("AAPL", {"a", "n"}, "c1", 7));
  // The seen set outlived both the refresh and the dropped page, so "a" is still known and only
  // "n" is marked.
  EXPECT_EQ(unseen(t, "AAPL"), std::vector<std::string>{"n"});
  EXPECT_EQ(t.app->news.feeds.at("AAPL").cursor, "c1");
}

TEST(AppendPage, DropsKnownUidsOnly) {
  using testing_support::make_article;
  // The list holds one real uid and one empty one. Of the page, only "a" is dropped: empty uids
  // are never matched, and both "b" stay because neither was in the list before the call. That
  // leaves 2 + 4 = 6 entries.
  std::vector<ostrel::Article> list{make_article("a"), make_article("")};
  app::feeds::append_page(list, {make_article("a"), make_article(""), make_article("b"),
                                 make_article("b"), make_article("")});
  std::vector<std::string> uids;
  for (const auto& article : list) uids.push_back(article.original.uid);
  EXPECT_EQ(uids, (std::vector<std::string>{"a", "", "", "b", "b", ""}));
}

TEST(Scope, EachScopeKeepsItsOwnBundle) {
  TestApp t;
  t.deliver(feed_page("AAPL", {"a"}, std::nullopt, 7));
  // The scopes go round in a circle, ticker, market, trending and back, so this press and the two
  // below end at the ticker again.
  press(t, keymap::Action::CycleScope);
  EXPECT_EQ(t.app->news_cache_key(), "*");
  EXPECT_EQ(step(t), (Cmds{News{std::nullopt, std::nullopt, 7}}));
  press(t, keymap::Action::CycleScope);
  press(t, keymap::Action::CycleScope);
  EXPECT_EQ(t.app->news_cache_key(), "AAPL");
  // Bundles are stored by cache key, so changing the scope hides AAPL's page without dropping it,
  // and returning costs no request.
  EXPECT_EQ(step(t), Cmds{}) << "the ticker bundle is still there";
}

TEST(FeedError, LeavesTheStoredBundleAlone) {
  TestApp t;
  // An error may arrive before the feed has any bundle; the page that follows removes it.
  t.deliver(poller::FeedError{"MSFT", "no key"});
  t.deliver(feed_page("MSFT", {"a"}, std::nullopt, 7));
  EXPECT_FALSE(t.app->news.feed_errors.contains("MSFT")) << "a page clears the error";
  // Now the error comes second: the articles already loaded must remain beside it.
  t.deliver(poller::FeedError{"MSFT", "HTTP 500"});
  EXPECT_EQ(t.app->news.feeds.at("MSFT").articles.size(), 1u) << "the bundle stays";
}

}  // namespace
