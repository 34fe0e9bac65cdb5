// The news views end to end: the App's requests go through the real worker and client to a local
// news service, and the answers come back as events that the drawn screen shows.

#include "news_e2e/fake_news.hpp"
#include "ostrel/model/feed_keys.hpp"

namespace {

using namespace news_e2e;
using Kind = tui::KeyCode::Kind;

const json kSentiment{{"days", 7}, {"total", 20}, {"bullish", 12}, {"neutral", 5}, {"bearish", 3}};

class NewsFeedE2e : public NewsE2e {
 protected:
  // AAPL's news: two pages of 20 behind cursors, then the plan's archive limit.
  void serve_aapl_pages() {
    service.route("/api/news/", [](const httplib::Request& req, httplib::Response& res) {
      const std::string cursor = req.has_param("cursor") ? req.get_param_value("cursor") : "";
      if (cursor.empty()) return FakeNews::reply(res, 200, page_json("AAPL", 0, 20, "c2"));
      if (cursor == "c2") return FakeNews::reply(res, 200, page_json("AAPL", 20, 20, "c3"));
      FakeNews::reply(
          res, 403,
          json{{"detail", "beyond your plan"}, {"extra", {{"reason", "archive_horizon"}}}});
    });
    service.route("/api/symbols/AAPL/sentiment-summary/",
                  [](const httplib::Request&, httplib::Response& res) {
                    FakeNews::reply(res, 200, kSentiment);
                  });
  }

  void down(int times) {
    for (int i = 0; i < times; ++i) press(Kind::Down);
  }
};

TEST_F(NewsFeedE2e, FirstPageThenOlderPagesUntilThePlanLimit) {
  serve_aapl_pages();
  launch({"AAPL"}, views::ViewId::News);

  auto screen = pass_until([&] { return articles("AAPL") == 20; });
  EXPECT_TRUE(shows(screen, " 7d sentiment  ▲ 12 bullish · 5 neutral · ▼ 3 bearish  (20 scored)"))
      << dump(screen);
  EXPECT_TRUE(shows(screen, " News · AAPL · score 7+ "));
  EXPECT_TRUE(shows(screen, "AAPL story 0"));
  EXPECT_TRUE(shows(screen, " ↓ load older articles "));
  const auto first = service.seen("/api/news/");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].param("symbol"), "AAPL");
  EXPECT_EQ(first[0].param("page_size"), "20");
  EXPECT_EQ(first[0].param("min_relevance"), "7");
  EXPECT_EQ(first[0].param("cursor"), "<absent>");
  EXPECT_EQ(first[0].authorization, "Bearer test-key");
  EXPECT_EQ(service.seen("/api/symbols/AAPL/sentiment-summary/").size(), 1u);

  // Down to the last row: the older page is asked for only by the down after it.
  down(19);
  screen = settle();
  EXPECT_EQ(app().news.article, 19u);
  EXPECT_EQ(service.seen("/api/news/").size(), 1u);
  EXPECT_TRUE(shows(screen, "▶ ")) << dump(screen);
  down(1);
  screen = pass_until([&] { return articles("AAPL") == 40; });
  const auto second = service.seen("/api/news/");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].param("cursor"), "c2");
  EXPECT_EQ(second[1].param("page_size"), "50");
  EXPECT_EQ(service.seen("/api/symbols/AAPL/sentiment-summary/").size(), 1u);
  // The selection stays where it was; the appended page is not new.
  EXPECT_EQ(app().news.article, 19u);
  EXPECT_FALSE(shows(screen, "● ")) << dump(screen);

  down(21);  // twenty rows to the last, then one more
  screen = pass_until([&] { return app().news.feeds.at("AAPL").limit_reached; });
  EXPECT_TRUE(shows(screen, " plan archive limit · upgrade: ostrel.io/pricing ")) << dump(screen);
  EXPECT_EQ(articles("AAPL"), 40u);
  // No cursor any more: further downs ask nothing.
  down(3);
  settle();
  EXPECT_EQ(service.seen("/api/news/").size(), 3u);
}

TEST_F(NewsFeedE2e, FailedFeedWaitsForRefresh) {
  int calls = 0;
  std::mutex calls_mutex;
  service.route("/api/news/", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(calls_mutex);
    if (++calls == 1) {
      res.set_header("Retry-After", "12");
      return FakeNews::reply(res, 429, json{{"detail", "slow down"}});
    }
    FakeNews::reply(res, 200, page_json("MSFT", 0, 3, std::nullopt));
  });
  service.route("/api/symbols/MSFT/sentiment-summary/",
                [](const httplib::Request&, httplib::Response& res) {
                  FakeNews::reply(res, 500, json{{"message", "down"}});
                });
  launch({"MSFT"}, views::ViewId::News);

  auto screen = pass_until([&] { return app().news.feed_errors.contains("MSFT"); });
  EXPECT_TRUE(shows(screen, "  Ostrel rate limit hit, retry in 12s (Free tier: 20/min, 100/day)"))
      << dump(screen);
  EXPECT_TRUE(shows(screen, "  press r to retry"));
  settle();
  EXPECT_EQ(service.seen("/api/news/").size(), 1u);  // not retried by itself

  press(U'r');
  screen = pass_until([&] { return articles("MSFT") == 3; });
  EXPECT_EQ(service.seen("/api/news/").size(), 2u);
  EXPECT_FALSE(shows(screen, "press r to retry")) << dump(screen);
  EXPECT_TRUE(shows(screen, "MSFT story 2"));
  // The failed summary leaves the header line empty, the page is there all the same.
  EXPECT_FALSE(shows(screen, "sentiment"));
  // No list end hint: the page had no cursor.
  EXPECT_FALSE(shows(screen, "load older"));
}

TEST_F(NewsFeedE2e, InvalidKeyShowsInTheSplitPanel) {
  service.route("/api/news/", [](const httplib::Request&, httplib::Response& res) {
    FakeNews::reply(res, 401, json{{"detail", "bad key"}});
  });
  launch({"AAPL"}, views::ViewId::Split);
  const auto screen = pass_until([&] { return app().news.feed_errors.contains("AAPL"); });
  EXPECT_TRUE(
      shows(screen, "  invalid Ostrel API key, press s to update it (free keys: ostrel.io)"))
      << dump(screen);
  EXPECT_TRUE(shows(screen, " · ostrel ✗ · ")) << dump(screen);
}

// The worker files each page under the key that the view on screen reads, whatever the scope:
// a page that landed elsewhere would leave the view at "loading…" for good.
TEST_F(NewsFeedE2e, EveryScopeLandsWhereTheNewsViewReads) {
  service.route("/api/news/", [](const httplib::Request& req, httplib::Response& res) {
    const std::string prefix = req.has_param("symbol") ? "Ticker" : "Market";
    FakeNews::reply(res, 200, page_json(prefix, 0, 3, std::nullopt));
  });
  service.route("/api/news/trending/", [](const httplib::Request&, httplib::Response& res) {
    FakeNews::reply(res, 200, page_json("Trending", 0, 3, std::nullopt)["results"]);
  });
  service.route("/api/symbols/AAPL/sentiment-summary/",
                [](const httplib::Request&, httplib::Response& res) {
                  FakeNews::reply(res, 200, kSentiment);
                });
  launch({"AAPL"}, views::ViewId::News);

  struct Scope {
    config::NewsScope scope;
    std::string_view key;  // where the worker files the page
    std::string first_title;
  };
  const Scope scopes[] = {
      {config::NewsScope::Ticker, "AAPL", "Ticker story 0"},
      {config::NewsScope::Market, ostrel::MARKET_KEY, "Market story 0"},
      {config::NewsScope::Trending, ostrel::TRENDING_KEY, "Trending story 0"},
  };
  for (const Scope& s : scopes) {
    SCOPED_TRACE(s.first_title);
    app().news.scope = s.scope;
    const auto screen = pass_until([&] { return articles(std::string(s.key)) == 3; });
    EXPECT_TRUE(shows(screen, s.first_title)) << dump(screen);
  }
}

TEST_F(NewsFeedE2e, InsiderFilingsWithTheirSummary) {
  service.route("/api/news/insider/", [](const httplib::Request&, httplib::Response& res) {
    json page = page_json("Form4", 0, 2, std::nullopt);
    page["results"][0]["insider"] = {{"side", "sell"},
                                     {"total_value_usd", "2500000"},
                                     {"insider_name", "Tim"},
                                     {"is_officer", true}};
    page["results"][0]["original"]["ownership_form"] = "direct";
    FakeNews::reply(res, 200, page);
  });
  service.route("/api/symbols/AAPL/insider-summary/",
                [](const httplib::Request&, httplib::Response& res) {
                  FakeNews::reply(res, 200,
                                  json{{"days", 30},
                                       {"total_transactions", 4},
                                       {"buy_count", 1},
                                       {"sell_count", 3},
                                       {"sell_value_usd", "2500000"},
                                       {"pct_10b5_1", 50},
                                       {"top_insiders", {{{"name", "Tim"}, {"title", "CEO"}}}}});
                });
  launch({"AAPL"}, views::ViewId::Insider);

  const auto screen = pass_until([&] { return articles("ins:AAPL") == 2; });
  EXPECT_TRUE(
      shows(screen, " 30d  4 filings · ▲ 1 buys · ▼ 3 sells $2.5M · 50% under 10b5-1 plans"))
      << dump(screen);
  EXPECT_TRUE(shows(screen, " top: Tim (CEO)"));
  EXPECT_TRUE(shows(screen, " Insider · AAPL (SEC Form 4) · score 4+ "));
  EXPECT_TRUE(shows(screen, "▼  D      $2.5M Form4 story 0")) << dump(screen);
  EXPECT_TRUE(shows(screen, "SELL $2.5M"));  // the detail pane's facts
  const auto seen = service.seen("/api/news/insider/");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].param("min_relevance"), "4");
}

}  // namespace
