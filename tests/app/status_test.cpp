// What the header's state rests on: when market data last arrived and whether the newest cycle
// brought any, and whether the news service has rejected the key in use.

#include <gtest/gtest.h>

#include "ostrel/answer_error.hpp"
#include "support/env.hpp"
#include "support/price_data.hpp"
#include "support/test_app.hpp"

namespace {

using testing_support::price_data;
using testing_support::ScopedEnv;
using testing_support::TestApp;

poller::SymbolError failure(std::string symbol) {
  return poller::SymbolError{std::move(symbol), "HTTP 503"};
}

TEST(UpdateTime, OnlyDataMovesItAndACycleOfFailuresMarksItStale) {
  TestApp t;  // AAPL, MSFT, NVDA
  app::App& app = *t.app;
  for (const char* symbol : {"AAPL", "MSFT", "NVDA"}) t.deliver(failure(symbol));
  EXPECT_FALSE(app.board.last_update) << "no data yet: still loading";
  EXPECT_TRUE(app.market_data_stale());

  t.deliver(failure("AAPL"));
  t.deliver(price_data("MSFT", 1));
  t.deliver(failure("NVDA"));
  ASSERT_TRUE(app.board.last_update);
  EXPECT_FALSE(app.market_data_stale()) << "the cycle delivered one symbol";
  const auto delivered = *app.board.last_update;

  // The next cycle delivers nothing: the time stays that of the data on screen. Once MSFT, the
  // one symbol that had data, fails too, every symbol's newest fetch has failed.
  t.deliver(failure("AAPL"));
  EXPECT_FALSE(app.market_data_stale());
  t.deliver(failure("MSFT"));
  EXPECT_TRUE(app.market_data_stale());
  t.deliver(failure("NVDA"));
  EXPECT_TRUE(app.market_data_stale());
  EXPECT_EQ(app.board.last_update, delivered);

  t.deliver(price_data("NVDA", 2));
  EXPECT_FALSE(app.market_data_stale());
  EXPECT_GE(*app.board.last_update, delivered);
}

TEST(UpdateTime, AnEmptyWatchlistIsNeverStale) {
  testing_support::TestAppOptions options;
  options.symbols.clear();
  TestApp t(std::move(options));
  EXPECT_FALSE(t.app->market_data_stale());
}

struct KeyRejection : ::testing::Test {
  ScopedEnv env;
  TestApp t;
  app::App& app = *t.app;

  KeyRejection() { env.unset("OSTREL_API_KEY"); }
};

TEST_F(KeyRejection, HoldsUntilAPageArrives) {
  struct Step {
    const char* name;
    poller::SourceEvent event;
    bool rejected;
  };
  const Step steps[] = {
      {"a server error says nothing about the key", poller::FeedError{"AAPL", "HTTP 500"}, false},
      {"401 on a first page", poller::FeedError{"AAPL", "invalid", true}, true},
      {"another error keeps it", poller::FeedError{"MSFT", "timeout"}, true},
      {"a page with the key clears it", testing_support::feed_page("MSFT", {"a"}), false},
      {"401 on a further page", poller::MoreError{"MSFT", "invalid", false, true}, true},
      {"a trending page clears it", testing_support::feed_page("~trending", {"t"}), false},
  };
  for (const Step& step : steps) {
    t.deliver(step.event);
    EXPECT_EQ(app.news.key_rejected, step.rejected) << step.name;
  }
}

TEST_F(KeyRejection, AdviceNamesWhereTheKeyCameFrom) {
  t.deliver(poller::FeedError{"AAPL", "from the worker", true});
  EXPECT_EQ(app.news.feed_errors.at("AAPL"), ostrel::rejected_key_text(std::nullopt));
  EXPECT_NE(app.news.feed_errors.at("AAPL").find("press s"), std::string::npos);

  // Saving another key in the settings would change nothing: the variable wins.
  env.set("OSTREL_API_KEY", "os-env");
  t.deliver(poller::FeedError{"AAPL", "from the worker", true});
  const std::string& advice = app.news.feed_errors.at("AAPL");
  EXPECT_EQ(advice, "invalid OSTREL_API_KEY: export a valid one, restart (free keys: ostrel.io)");

  t.deliver(testing_support::feed_page("MSFT", {"a"}, "p2"));
  t.deliver(poller::MoreError{"MSFT", "from the worker", false, true});
  EXPECT_EQ(app.news.feeds.at("MSFT").more_error, advice);

  // Other failures keep the worker's words.
  t.deliver(poller::FeedError{"NVDA", "HTTP 500"});
  EXPECT_EQ(app.news.feed_errors.at("NVDA"), "HTTP 500");
}

}  // namespace
