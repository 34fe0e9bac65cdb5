// App::new, chart period presets, themes and the manual refresh.

#include <gtest/gtest.h>

#include "support/test_app.hpp"
#include "theme/presets.hpp"

namespace {

using market::Interval;
using market::Period;
using market::Range;
using testing_support::TestApp;
using testing_support::TestAppOptions;

// Looks the key up in the App's own keymap, so the tests name actions and do not depend on which
// keys are bound.
void press(TestApp& t, keymap::Action action) {
  t.app->handle_key(testing_support::key_for(t.app->resolved.keymap, action));
}

TEST(AppNew, StartsFromItsInputs) {
  // The options are built in a lambda called on the spot, because adjust has to be in place before
  // the App is constructed. It captures nothing, so it may outlive that lambda.
  TestApp t([] {
    TestAppOptions o;
    o.adjust = [](app::AppSetup& in) {
      in.resolved.default_view = views::ViewId::Chart;
      in.resolved.news_scope = config::NewsScope::Market;
      in.resolved.chart.style = config::ChartStyle::Line;
      in.resolved.chart.rsi = false;
      in.period = Period{Range::D5, Interval::M15};
    };
    return o;
  }());
  const auto& a = *t.app;
  EXPECT_EQ(a.watchlist.symbols, (std::vector<std::string>{"AAPL", "MSFT", "NVDA"}));
  EXPECT_EQ(a.view, views::ViewId::Chart);
  EXPECT_EQ(a.news.scope, config::NewsScope::Market);
  EXPECT_TRUE(a.chart.line_chart);
  // Not set above: switching RSI off must leave the other indicator at its default.
  EXPECT_TRUE(a.chart.show_sma);
  EXPECT_FALSE(a.chart.show_rsi);
  EXPECT_EQ(a.chart.range, Range::D5);
  EXPECT_EQ(a.chart.interval, Interval::M15);
  EXPECT_EQ(a.watchlist.selected, 0u);
  EXPECT_FALSE(a.overlay.open());
  // Construction alone fetches nothing; the board and feeds fill only from delivered events, and
  // no request is in flight yet.
  EXPECT_TRUE(a.board.tickers.empty() && a.news.feeds.empty() && a.news.in_flight.empty());
  EXPECT_FALSE(a.board.last_update.has_value());
}

TEST(AppNew, WithoutAConfigurationFileTheSettingsGreet) {
  TestAppOptions options;
  options.open_settings = true;
  TestApp t(std::move(options));
  EXPECT_TRUE((t.app->overlay.get<app::SettingsState>() != nullptr));
  // The same settings window carries a welcome flag, which tells a first start from settings
  // opened by key.
  EXPECT_TRUE(testing_support::open_overlay<app::SettingsState>(*t.app).welcome);
}

TEST(Presets, StepThroughTheListAndTellThePoller) {
  const std::vector<Period> list{
      {Range::D1, Interval::M5}, {Range::D5, Interval::M15}, {Range::Y1, Interval::D1}};
  struct Case {
    const char* name;
    Period current;
    keymap::Action action;
    Period expected;
  };
  // Stepping is circular: from index 2 of 3, next gives index 0, and from index 0, prev gives
  // index 2. A period outside the list has no neighbours, so next enters at the front and prev at
  // the back.
  const Case cases[] = {
      {"next", list[0], keymap::Action::NextPreset, list[1]},
      {"next wraps", list[2], keymap::Action::NextPreset, list[0]},
      {"prev wraps", list[0], keymap::Action::PrevPreset, list[2]},
      {"next off the list takes the first",
       {Range::Mo3, Interval::M1},
       keymap::Action::NextPreset,
       list[0]},
      {"prev off the list takes the last",
       {Range::Mo3, Interval::M1},
       keymap::Action::PrevPreset,
       list[2]},
  };
  for (const auto& c : cases) {
    // Both lambdas refer to list and c, which outlive the TestApp made in this iteration.
    TestApp t([&] {
      TestAppOptions o;
      o.adjust = [&](app::AppSetup& in) {
        in.resolved.chart.presets = list;
        in.period = c.current;
      };
      return o;
    }());
    t.app->view = views::ViewId::Table;  // works in every view
    press(t, c.action);
    EXPECT_EQ((Period{t.app->chart.range, t.app->chart.interval}), c.expected) << c.name;
    // The poller reads the period from this shared value, so it must change together with the
    // chart's own fields; the wake makes the poller pick it up without waiting.
    EXPECT_EQ(t.app->tasks.period->read(), c.expected) << c.name;
    EXPECT_TRUE(t.woken()) << c.name;
  }
}

TEST(Themes, StepKeepsBordersAndTheFilesOverrides) {
  TestApp t([] {
    TestAppOptions o;
    o.adjust = [](app::AppSetup& in) {
      // The override goes into the configuration, not the resolved theme, because a theme step
      // starts from the new preset and lays the file's colours over it.
      in.config.theme = std::map<std::string, std::string>{{"up", "#010203"}};
      in.resolved.theme.borders = theme::Borders::Plain;
    };
    return o;
  }());
  press(t, keymap::Action::NextTheme);
  EXPECT_EQ(t.app->theme_name, theme::presets::step_preset("default", 1));
  EXPECT_EQ(t.app->theme.borders, theme::Borders::Plain);
  // "#010203" is the override, kept across the step; down has no override and therefore follows
  // the preset.
  EXPECT_EQ(t.app->theme.up, tui::Color::rgb(1, 2, 3));
  EXPECT_EQ(t.app->theme.down, theme::presets::entry(t.app->theme_name)->theme.down);

  // The first press returns to "default", the second wraps from the front of the preset list to
  // its end.
  press(t, keymap::Action::PrevTheme);
  press(t, keymap::Action::PrevTheme);
  EXPECT_EQ(t.app->theme_name, theme::presets::ALL.back().name);

  // Spaces around the name and its letter case are ignored, and the preset's own spelling is what
  // gets stored.
  t.app->set_theme("  NORD ");
  EXPECT_EQ(t.app->theme_name, "nord") << "the canonical name";
}

TEST(Refresh, WakesThePollerAndDropsOnlyTheActiveFeed) {
  TestApp t;
  t.deliver(testing_support::feed_page("AAPL", {"a"}, std::nullopt, 7));
  t.deliver(testing_support::feed_page("MSFT", {"b"}, std::nullopt, 7));
  // Puts the uid in the seen set explicitly, so the last check does not depend on what delivering
  // the page recorded.
  t.app->news.seen["AAPL"].insert("a");
  // Row 0 is selected in the ticker scope, so AAPL is the feed on screen and MSFT's must survive.
  t.app->manual_refresh();
  EXPECT_TRUE(t.woken());
  EXPECT_FALSE(t.app->news.feeds.contains("AAPL"));
  EXPECT_TRUE(t.app->news.feeds.contains("MSFT"));
  EXPECT_TRUE(t.app->news.seen.at("AAPL").contains("a")) << "seen sets are never pruned";
}

TEST(Refresh, WithoutAFeedOnScreenOnlyWakes) {
  TestApp t;
  t.app->view = views::ViewId::Table;
  t.deliver(testing_support::feed_page("AAPL", {"a"}, std::nullopt, 7));
  t.app->manual_refresh();
  EXPECT_TRUE(t.woken());
  // woken() uses up the wake it reports, so a second call shows that the refresh left exactly one.
  EXPECT_FALSE(t.woken()) << "one permit";
  EXPECT_TRUE(t.app->news.feeds.contains("AAPL"));
}

}  // namespace
