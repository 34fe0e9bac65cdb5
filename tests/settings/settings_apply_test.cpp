// The settings hook against the real source registry: what a saved configuration changes in the
// running program, in which order, and what a failure leaves alone.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <variant>

#include "config/config.hpp"
#include "settings_fixture.hpp"
#include "source/source.hpp"

namespace {

using namespace settings_testing;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Starts each test with market data and news state in place and the settings screen open, so a
// test only hands over a configuration and checks what survived.
class SettingsHook : public SettingsScreen {
 protected:
  SettingsHook() {
    // One entry goes into each store, so that clearing shows as a count of zero and keeping as a
    // count of one.
    app().board.tickers["AAPL"] = market::TickerData{};
    app().board.symbol_errors["MSFT"] = "boom";
    app().news.feeds["news:AAPL"] = {};
    app().news.feed_errors["news:MSFT"] = "down";
    app().news.in_flight.insert("news:NVDA");
    app().open_settings();
    running = app().tasks.source->read();
  }

  // The configuration a Save of the open screen would hand over.
  config::Config next() const {
    return app_config_with([](config::Config&) {});
  }
  // Needs the settings screen to be open, because the source name is read from its state. The base
  // is the configuration now in effect, so keys saved earlier in a test carry over. In a fresh
  // fixture the name and the 15 seconds match what is running; change runs last and can override
  // both.
  config::Config app_config_with(const std::function<void(config::Config&)>& change) const {
    config::Config config = t->app->config;
    config.source = testing_support::open_overlay<app::SettingsState>(*t->app).source_name;
    config.every = 15;
    change(config);
    return config;
  }

  // The source is compared by pointer, so one rebuilt under the same name counts as replaced.
  void expect_market_data_kept() {
    EXPECT_EQ(app().tasks.source->read(), running);
    EXPECT_EQ(app().board.tickers.size(), 1u);
    EXPECT_EQ(app().board.symbol_errors.size(), 1u);
  }

  // The source in use when the fixture was set up; a test that swaps it on purpose has to read it
  // again before comparing further.
  source::SharedSource running;
};

// The interval and the news key would be valid on their own. They must be held back too, so the
// key check has to come before the first change to the running state, the worker or the file.
TEST_F(SettingsHook, KeyedSourceWithoutItsKeyAppliesNothing) {
  auto config = app_config_with([](config::Config& c) {
    c.source = "finnhub";
    c.every = 60;
    c.keys["ostrel"] = "os-new";
  });
  app().apply_settings(config);

  // The screen the user is in is the way to give the key; an export would need a restart.
  EXPECT_EQ(state().status, "finnhub needs an API key: fill in the Finnhub key row");
  EXPECT_TRUE(settings_open());
  EXPECT_EQ(app().source_name, "yahoo");
  expect_market_data_kept();
  EXPECT_EQ(app().tasks.every->read(), seconds(15));
  EXPECT_TRUE(t->sent().empty());
  EXPECT_EQ(app().config, config::Config{});
  EXPECT_FALSE(t->woken());
  EXPECT_FALSE(fs::exists(config_path));
}

TEST_F(SettingsHook, UnchangedSourceIsNotRebuilt) {
  struct Case {
    std::string name;
    std::string running_name;
    std::function<void(config::Config&)> change;
  };
  // Set before the loop, so the last case finds the same effective key before and after its file
  // key changes.
  env.set("FINNHUB_API_KEY", "from-env");
  const std::vector<Case> cases{
      {"same name, other settings", "yahoo", [](config::Config& c) { c.news_open = "original"; }},
      {"name in another letter case", "yahoo", [](config::Config& c) { c.source = "YaHoO"; }},
      {"a key the source does not use", "yahoo",
       [](config::Config& c) { c.keys["finnhub"] = "fh"; }},
      // The environment overrides the file, so the key the source runs with is the same.
      {"a file key hidden by the environment", "finnhub",
       [](config::Config& c) {
         c.source = "finnhub";
         c.keys["finnhub"] = "changed-in-file";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the name is switched; the source object stays the one from the fixture, which is enough
    // because the check is whether it gets replaced. The screen is opened afterwards so that it
    // picks up this name.
    app().source_name = c.running_name;
    app().open_settings();
    app().apply_settings(app_config_with(c.change));
    EXPECT_FALSE(settings_open()) << status_text();
    EXPECT_EQ(app().source_name, c.running_name);
    expect_market_data_kept();
    EXPECT_FALSE(t->woken());
  }
}

// The name is matched without regard to letter case: "Alpaca" runs as "alpaca", while the stored
// configuration keeps the spelling it was given.
TEST_F(SettingsHook, NewSourceReplacesTheRunningOneAndClearsItsData) {
  auto config = app_config_with([](config::Config& c) {
    c.source = "Alpaca";
    c.keys["alpaca_key_id"] = "id-123";
    c.keys["alpaca_secret"] = "secret-456";
  });
  app().board.last_update = std::chrono::system_clock::now();
  app().apply_settings(config);

  EXPECT_FALSE(settings_open()) << status_text();
  EXPECT_EQ(app().source_name, "alpaca");
  ASSERT_NE(app().tasks.source->read(), nullptr);
  EXPECT_NE(app().tasks.source->read(), running);
  EXPECT_EQ(app().tasks.source->read()->name(), "alpaca");
  EXPECT_TRUE(app().board.tickers.empty());
  EXPECT_TRUE(app().board.symbol_errors.empty());
  EXPECT_FALSE(app().board.last_update) << "no data of the new source has arrived";
  EXPECT_TRUE(t->woken());
  // The news feeds have nothing to do with the price source.
  EXPECT_EQ(app().news.feeds.size(), 1u);
  EXPECT_EQ(app().config, config);

  // A changed key of the running source builds it again.
  running = app().tasks.source->read();
  // The key id saved above is still in the configuration, so the secret is the only difference. A
  // successful save closed the screen, hence the reopening.
  app().open_settings();
  app().apply_settings(
      app_config_with([](config::Config& c) { c.keys["alpaca_secret"] = "secret-789"; }));
  EXPECT_NE(app().tasks.source->read(), running);
}

TEST_F(SettingsHook, NewPollIntervalWakesThePoller) {
  app().apply_settings(app_config_with([](config::Config& c) { c.every = 20; }));
  EXPECT_EQ(app().tasks.every->read(), milliseconds(20000));
  EXPECT_TRUE(t->woken());

  app().open_settings();
  // Saving the same 20 seconds again is no change and must not cause an extra fetch.
  app().apply_settings(app_config_with([](config::Config& c) { c.every = 20; }));
  EXPECT_FALSE(t->woken());

  // The longest interval taken; anything longer never reaches the poller.
  app().open_settings();
  app().apply_settings(app_config_with([](config::Config& c) { c.every = 604800; }));
  EXPECT_EQ(app().tasks.every->read(), seconds(604800));
  app().open_settings();
  // In milliseconds this is 2^62 * 1000 = 250 * 2^64, which wraps to exactly zero in 64 bits and
  // would leave the poller no pause at all.
  app().apply_settings(app_config_with([](config::Config& c) { c.every = 1ull << 62; }));
  EXPECT_EQ(app().tasks.every->read(), seconds(604800));
}

TEST_F(SettingsHook, NewsKeyReachesTheWorkerAndResetsTheFeeds) {
  struct Step {
    std::optional<std::string> file_key;
    bool sends;
    std::optional<std::string> sent_key;
  };
  // The steps share one app and each is judged against the key left by the one before, so their
  // order matters. Removing the key is a change and sends an empty SetKey; removing it again sends
  // nothing.
  const std::vector<Step> steps{
      {"os-1", true, "os-1"},
      {"  os-1 ", false, std::nullopt},  // the same key once trimmed
      {"os-2", true, "os-2"},
      {std::nullopt, true, std::nullopt},
      {std::nullopt, false, std::nullopt},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // Put back on each pass, since a step that sends a key clears both; otherwise a following step
    // could not show that it keeps them.
    app().news.feeds["news:AAPL"] = {};
    app().news.key_rejected = true;
    app().open_settings();
    app().apply_settings(app_config_with([&](config::Config& c) {
      if (steps[i].file_key) {
        c.keys["ostrel"] = *steps[i].file_key;
      } else {
        c.keys.erase("ostrel");
      }
    }));
    const auto sent = t->sent();
    if (!steps[i].sends) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(app().news.feeds.size(), 1u);
      EXPECT_TRUE(app().news.key_rejected) << "the same key is still the rejected one";
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ostrel::Cmd(ostrel::cmd::SetKey{steps[i].sent_key}));
    // The command sent for a removed key also turns the news off.
    EXPECT_EQ(app().news.enabled, steps[i].sent_key.has_value());
    EXPECT_FALSE(app().news.key_rejected) << "a new key has not been rejected yet";
    EXPECT_TRUE(app().news.feeds.empty());
    EXPECT_TRUE(app().news.feed_errors.empty());
    EXPECT_TRUE(app().news.in_flight.empty());
  }
}

// Writing the file is the last thing that can fail: by then the source, interval and configuration
// are in effect and stay so, and the open screen shows the error.
TEST_F(SettingsHook, UnwritableConfigKeepsTheNewSettingsInEffect) {
  // A directory the program may not write to; root writes anywhere, so there a file stands
  // where the directory should be.
  const fs::path parent = fs::path(dir.path()) / "locked";
  fs::create_directories(parent);
  if (::geteuid() == 0) {
    fs::remove(parent);
    std::ofstream(parent) << "not a directory";
  } else {
    // This replaces the whole mode, leaving the directory readable and searchable but without the
    // write bit needed to create a file in it.
    fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
  }
  app().config_path = parent / "config.toml";

  auto config = app_config_with([](config::Config& c) {
    c.source = "finnhub";
    c.keys["finnhub"] = "fh-secret-key";
    c.every = 30;
  });
  app().apply_settings(config);

  // Stops the test here if there is no status, because the next lines dereference it.
  ASSERT_TRUE(state().status);
  EXPECT_TRUE(state().status->starts_with("could not write config: ")) << *state().status;
  // The status is shown on screen, so the error text must not quote the configuration that failed
  // to be written.
  EXPECT_EQ(state().status->find("fh-secret-key"), std::string::npos);
  EXPECT_TRUE(settings_open());
  EXPECT_EQ(app().config, config);
  EXPECT_EQ(app().source_name, "finnhub");
  EXPECT_EQ(app().tasks.every->read(), seconds(30));
  EXPECT_FALSE(fs::exists(app().config_path.value()));
  // Gives the owner full access again to whichever stands there, directory or file, so that
  // nothing locked is left behind.
  fs::permissions(parent, fs::perms::owner_all, fs::perm_options::add);
}

// Having no path at all is reported in the same form as a failed write and also keeps the screen
// open, instead of passing for a successful save.
TEST_F(SettingsHook, NoConfigPathSaysSo) {
  app().config_path.reset();
  app().apply_settings(next());
  EXPECT_EQ(state().status, "could not write config: no config directory on this platform");
  EXPECT_TRUE(settings_open());
}

}  // namespace
