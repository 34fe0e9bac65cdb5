// The dashboard's requests to the news service as a user makes them: the App with its feed rules
// and clock, the real worker, and a fake service whose log is the measure.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <mutex>

#include "ostrel/fake_service.hpp"
#include "ostrel/worker.hpp"
#include "support/deadline.hpp"
#include "support/test_app.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::TestApp;

std::vector<std::string> twelve_symbols() {
  return {"S00", "S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11"};
}

class PacingFlow : public ostrel_test::FakeService {
 protected:
  // Routes answering every symbol's first page with one article, unless `answer` says otherwise
  // (it gets the symbol and the count of that symbol's requests so far, 1 for the first).
  using Answer = std::function<bool(const std::string& symbol, int nth, httplib::Response&)>;

  void launch(Answer answer = {}) {
    server.server.Get(
        "/api/news/", [this, answer](const httplib::Request& q, httplib::Response& r) {
          log.add(q);
          const std::string symbol = q.get_param_value("symbol");
          int nth = 0;
          {
            std::lock_guard lock(count_mutex_);
            nth = ++news_count_[symbol];
          }
          if (answer && answer(symbol, nth, r)) return;
          json(r, 200, R"({"results":[{"original":{"uid":")" + symbol + R"(-1","title":"t"}}]})");
        });
    server.server.Get(R"(/api/symbols/([^/]+)/sentiment-summary/)",
                      [this](const httplib::Request& q, httplib::Response& r) {
                        log.add(q);
                        json(r, 200, R"({"total":1})");
                      });
    start();
    testing_support::TestAppOptions options;
    options.symbols = twelve_symbols();
    t = std::make_unique<TestApp>(std::move(options));
    t->runtime->spawn(ostrel::run("k-1", std::move(*t->commands), *t->events));
  }

  void TearDown() override { t.reset(); }

  // One turn of the loop, screen aside: apply what arrived, then the feed request if due.
  void turn() {
    t->app->drain_events();
    t->app->request_active_feed();
  }
  // Turns until nothing is in flight any more: every request sent so far has been answered.
  void until_answered() {
    ASSERT_TRUE(testing_support::wait_until([this] {
      turn();
      return t->app->news.in_flight.empty();
    }));
  }
  void press(keymap::Action action) {
    t->app->handle_key(testing_support::key_for(t->app->resolved.keymap, action));
    turn();
  }

  // The symbols of the news pages asked for, in order.
  std::vector<std::string> news_asked() const {
    std::vector<std::string> out;
    for (const auto& r : log.to("/api/news/")) out.push_back(r.param("symbol"));
    return out;
  }
  std::size_t summaries_asked() const {
    std::size_t count = 0;
    for (const auto& r : log.all()) count += r.path.ends_with("/sentiment-summary/") ? 1 : 0;
    return count;
  }

  std::unique_ptr<TestApp> t;

 private:
  std::mutex count_mutex_;
  std::map<std::string, int> news_count_;
};

TEST_F(PacingFlow, ScrollingAsksOnlyForTheSymbolWhereTheUserStops) {
  launch();
  until_answered();
  EXPECT_EQ(news_asked(), std::vector<std::string>{"S00"});

  // Eleven quick presses down the watchlist, 50 ms apart.
  for (int i = 0; i < 11; ++i) {
    press(keymap::Action::Down);
    EXPECT_TRUE(t->app->news.in_flight.empty()) << "press " << i;
    t->advance(50ms);
  }
  EXPECT_EQ(t->app->next_deadline(), t->clock + 250ms);
  t->advance(249ms);
  turn();
  EXPECT_TRUE(t->app->news.in_flight.empty());
  t->advance(1ms);
  turn();
  EXPECT_EQ(t->app->news.in_flight, std::set<std::string>{"S11"});
  until_answered();

  EXPECT_EQ(news_asked(), (std::vector<std::string>{"S00", "S11"}));
  EXPECT_EQ(summaries_asked(), 2u);
  EXPECT_TRUE(t->app->news.feeds.contains("S11"));
  EXPECT_EQ(t->app->next_deadline(), std::nullopt);
}

// Lets a held answer go; at the latest when the test ends, so that the server can stop.
struct Gate {
  std::promise<void> promise;
  std::shared_future<void> opened = promise.get_future().share();
  bool open_ = false;
  void open() {
    if (!open_) promise.set_value();
    open_ = true;
  }
  ~Gate() { open(); }
};

TEST_F(PacingFlow, FeedsLeftWhileTheServiceIsSlowAreSkippedAndAskedAgainWhenShown) {
  Gate gate;
  launch([released = gate.opened](const std::string& symbol, int, httplib::Response&) {
    if (symbol == "S01") released.wait();
    return false;
  });
  until_answered();

  // The user stops on S01 (its answer hangs), then on S02, then on S03.
  for (int i = 0; i < 3; ++i) {
    press(keymap::Action::Down);
    t->advance(300ms);
    turn();
    if (i == 0) {
      ASSERT_TRUE(testing_support::wait_until([this] { return news_asked().size() == 2; }));
    }
  }
  EXPECT_EQ(t->app->news.in_flight, (std::set<std::string>{"S01", "S02", "S03"}));
  gate.open();
  until_answered();
  // S02 was no longer on screen when the worker got to it.
  EXPECT_EQ(news_asked(), (std::vector<std::string>{"S00", "S01", "S03"}));
  EXPECT_FALSE(t->app->news.feeds.contains("S02"));
  EXPECT_FALSE(t->app->news.feed_errors.contains("S02"));

  press(keymap::Action::Up);
  t->advance(300ms);
  until_answered();
  EXPECT_EQ(news_asked(), (std::vector<std::string>{"S00", "S01", "S03", "S02"}));
  EXPECT_TRUE(t->app->news.feeds.contains("S02"));
}

TEST_F(PacingFlow, HeldRefreshIsOneRefreshEveryTwoSeconds) {
  launch();
  until_answered();

  // 1.7 s of key repeat.
  for (int i = 0; i < 20; ++i) {
    press(keymap::Action::Refresh);
    t->advance(85ms);
  }
  until_answered();
  EXPECT_TRUE(t->woken());
  EXPECT_EQ(news_asked(), (std::vector<std::string>{"S00", "S00"}));
  press(keymap::Action::Refresh);  // still within 2 s of the burst's first press
  EXPECT_FALSE(t->woken());
  EXPECT_TRUE(t->app->news.in_flight.empty());

  t->advance(300ms);  // 2 s after the first press of the burst
  press(keymap::Action::Refresh);
  EXPECT_TRUE(t->woken());
  until_answered();
  EXPECT_EQ(news_asked(), (std::vector<std::string>{"S00", "S00", "S00"}));
}

// A service that fails, then recovers: how long the feed waits before it is asked again.
TEST_F(PacingFlow, FailedFeedsComeBackOnTheirOwnOnlyWhenTheFailureCanPass) {
  struct Case {
    int status;
    const char* retry_after;
    std::vector<std::chrono::seconds> waits;  // before each retry; empty: never on its own
  };
  const std::map<std::string, Case> cases = {
      {"S00", {503, nullptr, {30s, 60s, 120s, 240s, 300s, 300s}}},
      {"S01", {429, "120", {120s}}},
      // A date long past names no wait; the free tier's pace still holds.
      {"S02", {429, "Wed, 21 Oct 2015 07:28:00 GMT", {3s}}},
      {"S03", {401, nullptr, {}}},
      {"S04", {403, nullptr, {}}},
      {"S05", {404, nullptr, {}}},
  };
  launch([&cases](const std::string& symbol, int nth, httplib::Response& r) {
    const Case& c = cases.at(symbol);
    // Each retry on its own fails but the last; a feed the user must ask for fails once.
    const auto failures = std::max<std::size_t>(c.waits.size(), 1);
    if (static_cast<std::size_t>(nth) > failures) return false;
    r.status = c.status;
    if (c.retry_after) r.set_header("Retry-After", c.retry_after);
    r.set_content("{}", "application/json");
    return true;
  });

  for (const auto& [symbol, c] : cases) {
    SCOPED_TRACE(symbol);
    if (symbol != "S00") {
      press(keymap::Action::Down);
      t->advance(300ms);
    }
    until_answered();
    ASSERT_TRUE(t->app->news.feed_errors.contains(symbol));
    std::size_t asked = news_asked().size();
    for (const auto wait : c.waits) {
      EXPECT_EQ(t->app->next_deadline(), t->clock + wait);
      t->advance(wait - 1s);
      turn();
      EXPECT_TRUE(t->app->news.in_flight.empty()) << "early after " << wait.count() << " s";
      t->advance(1s);
      turn();
      EXPECT_EQ(t->app->news.in_flight, std::set<std::string>{symbol});
      until_answered();
      EXPECT_EQ(news_asked().size(), ++asked);
    }
    if (c.waits.empty()) {
      EXPECT_EQ(t->app->next_deadline(), std::nullopt);
      t->advance(1h);
      turn();
      EXPECT_TRUE(t->app->news.in_flight.empty());
      t->advance(2s);
      press(keymap::Action::Refresh);  // the user's word brings it back
      until_answered();
      EXPECT_EQ(news_asked().size(), asked + 1);
    }
    EXPECT_FALSE(t->app->news.feed_errors.contains(symbol));
    EXPECT_TRUE(t->app->news.feeds.contains(symbol));
    t->advance(2s);  // apart from the refresh of the case before
  }
}

}  // namespace
