// When the loop must wake although no key and no event came: each clock-driven change on the
// screen names its moment, and an idle dashboard names none.

#include <gtest/gtest.h>

#include "support/price_data.hpp"
#include "support/test_app.hpp"
#include "util/time.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::price_data;
using testing_support::TestApp;
using testing_support::TestAppOptions;

TestAppOptions without_news() {
  TestAppOptions options;
  options.news_enabled = false;
  return options;
}

// An article published `ago` before the wall clock's current second.
ostrel::Article published_ago(std::chrono::seconds ago) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  ostrel::Article article;
  article.original.uid = "u1";
  article.original.title = "Headline";
  article.original.time_published = util::format_rfc3339((now - ago).time_since_epoch().count());
  return article;
}

// The feed on screen (the selected symbol's news), as the worker would deliver it.
void deliver_feed(TestApp& t, std::vector<ostrel::Article> articles) {
  const auto feed = t.app->active_feed();
  ASSERT_TRUE(feed);
  poller::Feed page;
  page.key = feed->key;
  page.articles = std::move(articles);
  t.deliver(std::move(page));
}

TEST(NextChange, NothingWhenNothingOnScreenDependsOnTheClock) {
  TestApp t{without_news()};
  EXPECT_EQ(t.app->next_change(), std::nullopt);
  t.deliver(price_data("AAPL", 100));  // a first price does not flash
  EXPECT_EQ(t.app->next_change(), std::nullopt);
}

TEST(NextChange, APriceFlashEndsOnTime) {
  TestApp t{without_news()};
  t.deliver(price_data("AAPL", 100));
  t.advance(1s);
  t.deliver(price_data("AAPL", 101));
  t.advance(500ms);
  t.deliver(price_data("MSFT", 50));
  t.deliver(price_data("MSFT", 49));
  EXPECT_EQ(t.app->next_change(), t.clock - 500ms + app::MarketBoard::FLASH_FOR);
  t.advance(1s);
  EXPECT_EQ(t.app->next_change(), t.clock + 500ms);  // MSFT's, which started later
  t.advance(500ms);
  EXPECT_EQ(t.app->next_change(), std::nullopt);
  EXPECT_EQ(t.app->price_flash_dir("MSFT"), std::nullopt);
}

TEST(NextChange, TheFeedOnScreenGrowsStale) {
  TestApp t;
  t.app->request_active_feed();
  // Published a day and an hour ago: its age turns in 23 hours, long after the feed's time
  // to live.
  deliver_feed(t, {published_ago(25h)});
  EXPECT_EQ(t.app->next_change(), t.clock + t.app->resolved.ttl);
}

TEST(NextChange, AnArticleAgeTurnsOver) {
  TestApp t({.adjust = [](app::AppSetup& setup) { setup.resolved.ttl = 24h; }});
  t.app->request_active_feed();
  // 90 s old: "1m" becomes "2m" 30 s from now (less the part of this second already gone).
  deliver_feed(t, {published_ago(25h), published_ago(90s)});
  const auto change = t.app->next_change();
  ASSERT_TRUE(change);
  EXPECT_GT(*change, t.clock + 28s);
  EXPECT_LE(*change, t.clock + 30s);
}

}  // namespace
