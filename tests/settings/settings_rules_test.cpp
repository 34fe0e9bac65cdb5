// The settings screen's rules that need no running application: the row list, reading the poll
// interval, stepping the choices, and the configuration a Save builds.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.hpp"
#include "app/settings_rows.hpp"

namespace {

using app::SettingsRow;
using Kind = SettingsRow::Kind;

TEST(SettingsRows, NineRowsWithTheKeysInRegistryOrder) {
  const auto& rows = app::settings_rows::ROWS;
  // Fatal, because the loop indexes `kinds`, which has nine entries, by the length of ROWS.
  ASSERT_EQ(rows.size(), 9u);
  const std::vector<Kind> kinds{Kind::Source, Kind::Key,      Kind::Key,   Kind::Key, Kind::Key,
                                Kind::Every,  Kind::NewsOpen, Kind::Theme, Kind::Save};
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, kinds[i]) << i;
    labels.emplace_back(rows[i].label());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Price source", "Finnhub key", "Alpaca key ID",
                                              "Alpaca secret", "Ostrel key", "Poll every",
                                              "News opens", "Theme", "[ Save and close ]"}));
  // Rows 1 to 4 are the key rows. Their order is a contract: the key sequences of the screen tests
  // reach a row by its number.
  EXPECT_EQ(rows[1].key.name, "finnhub");
  EXPECT_EQ(rows[2].key.name, "alpaca_key_id");
  EXPECT_EQ(rows[3].key.name, "alpaca_secret");
  EXPECT_EQ(rows[4].key.name, "ostrel");
}

TEST(ParseEvery, WholeSecondsFromTwoToSevenDays) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> expected;
  };
  // Surrounding blanks, one leading plus and leading zeros are accepted: "\t+30\n" gives 30. The
  // upper limit is 7 * 24 * 3600 = 604800, so 604801 is the first value refused above it.
  // 18446744073709551615 still fits the 64-bit result and fails on the range; the value one higher
  // does not fit at all.
  const std::vector<Case> cases{
      {"2", 2},
      {" 15 ", 15},
      {"\t+30\n", 30},
      {"0002", 2},
      {"604800", 604800},
      // Longer than 7 days: a wait that long is no poll interval, and the largest values
      // would overflow a timer or not fit a TOML integer.
      {"604801", std::nullopt},
      {"9300000000", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"1", std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-5", std::nullopt},
      {"+", std::nullopt},
      {"++5", std::nullopt},
      {"+-5", std::nullopt},
      {"5s", std::nullopt},
      {"1 5", std::nullopt},
      {"2.5", std::nullopt},
      {"0x10", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::settings::parse_every(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(StepSource, ByRegistryIdWrappingBothWays) {
  struct Case {
    std::string current;
    int step;
    std::string expected;
  };
  // The order is yahoo, finnhub, alpaca, joined at the ends. An unknown name goes to the first
  // source instead of taking a step: "fh" with +1 gives yahoo, not the alpaca that a match with
  // finnhub would give.
  const std::vector<Case> cases{
      {"yahoo", +1, "finnhub"},
      {"finnhub", +1, "alpaca"},
      {"alpaca", +1, "yahoo"},
      {"yahoo", -1, "alpaca"},
      {"alpaca", -1, "finnhub"},
      {"finnhub", -1, "yahoo"},
      // Not exactly an id (an alias, another letter case, nonsense): the first source.
      {"YAHOO", -1, "yahoo"},
      {"fh", +1, "yahoo"},
      {"nonsense", -1, "yahoo"},
      {"", +1, "yahoo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::settings::step_source(c.current, c.step), c.expected)
        << c.current << " step " << c.step;
  }
}

// The comparison is exact, and what is not "original" counts as the other target. "ORIGINAL"
// therefore becomes "original" instead of "ostrel".
TEST(ToggleLinkTarget, OriginalAndEverythingElse) {
  EXPECT_EQ(app::settings::toggle_link_target("original"), "ostrel");
  EXPECT_EQ(app::settings::toggle_link_target("ostrel"), "original");
  EXPECT_EQ(app::settings::toggle_link_target("ORIGINAL"), "original");
  EXPECT_EQ(app::settings::toggle_link_target(""), "original");
}

// `loaded` stands for the file's configuration and `state` for the screen. Their rows hold
// different values, so a result shows which side a value came from.
class BuildConfig : public testing::Test {
 protected:
  BuildConfig() {
    loaded.source = "yahoo";
    loaded.watchlist = {"OLD"};
    loaded.every = 30;
    loaded.range = "5d";
    loaded.interval = "15m";
    loaded.news_open = "ostrel";
    loaded.keys = {{"finnhub", "fh-old"}, {"ostrel", "os-old"}, {"custom", "kept"}};
    loaded.ui.emplace().news_min_score = 5;
    loaded.theme = std::map<std::string, std::string>{{"preset", "nord"}, {"accent", "red"}};

    state.source_name = "finnhub";
    state.every_text = " 15 ";
    state.link_target = "original";
    state.theme_name = "dracula";
    // The empty ostrel text stands against "os-old" in the file and must remove it; the blanks
    // around "sec" must not reach the result.
    state.key_values = {
        {"alpaca_key_id", ""}, {"alpaca_secret", "  sec  "}, {"finnhub", "fh-new"}, {"ostrel", ""}};
  }

  config::Config loaded;
  app::SettingsState state;
  std::vector<std::string> watchlist{"AAPL", "BTC-USD"};
};

TEST_F(BuildConfig, WholeTakesEveryRowAndTheWatchlistAndKeepsTheRest) {
  const auto next = app::settings::whole_config(state, loaded, watchlist);
  EXPECT_EQ(next.source, "finnhub");
  EXPECT_EQ(next.every, 15u);
  EXPECT_EQ(next.news_open, "original");
  EXPECT_EQ(next.watchlist, watchlist);
  // Trimmed, emptied keys removed, keys without a row untouched.
  EXPECT_EQ(next.keys, (std::map<std::string, std::string>{
                           {"alpaca_secret", "sec"}, {"custom", "kept"}, {"finnhub", "fh-new"}}));
  EXPECT_EQ(next.theme,
            (std::map<std::string, std::string>{{"preset", "dracula"}, {"accent", "red"}}));
  EXPECT_EQ(next.range, loaded.range);
  EXPECT_EQ(next.interval, loaded.interval);
  EXPECT_EQ(next.ui, loaded.ui);
  EXPECT_EQ(next.chart, loaded.chart);
  EXPECT_EQ(next.keybindings, loaded.keybindings);
}

TEST_F(BuildConfig, TakesOnlyTheRowsChangedSinceOpening) {
  // As opened: every row differs from the file (a source and interval from the command line, a
  // key with blanks around it, a link target the file does not spell).
  state.opened = {
      "finnhub",
      "15",
      "original",
      "dracula",
      {{"alpaca_key_id", ""}, {"alpaca_secret", " sec "}, {"finnhub", "fh-new"}, {"ostrel", ""}}};
  // The interval " 15 " and the secret differ from their opening values in outer blanks alone,
  // which counts as no change. So the result equals the file: 30 seconds stays, though the screen
  // shows 15.
  EXPECT_EQ(app::settings::build_config(state, loaded), loaded);

  // Three opening values now differ from the screen, so theme, Finnhub key and interval count as
  // changed. Source, link target and the emptied ostrel key still match the opening and keep the
  // file's values: "yahoo", "ostrel" and "os-old".
  state.opened.theme_name = "nord";
  state.opened.key_values["finnhub"] = "fh-old";
  state.opened.every_text = "30";
  config::Config expected = loaded;
  expected.theme = std::map<std::string, std::string>{{"preset", "dracula"}, {"accent", "red"}};
  expected.keys["finnhub"] = "fh-new";
  expected.every = 15;
  EXPECT_EQ(app::settings::build_config(state, loaded), expected);
}

TEST_F(BuildConfig, DefaultThemeDropsThePresetAndAnEmptiedTable) {
  state.theme_name = "default";
  EXPECT_EQ(app::settings::whole_config(state, loaded, watchlist).theme,
            (std::map<std::string, std::string>{{"accent", "red"}}));

  // The preset is the only entry, so dropping it empties the table, and the result has no table
  // instead of an empty one.
  loaded.theme = std::map<std::string, std::string>{{"preset", "nord"}};
  EXPECT_EQ(app::settings::whole_config(state, loaded, watchlist).theme, std::nullopt);

  loaded.theme.reset();
  EXPECT_EQ(app::settings::whole_config(state, loaded, watchlist).theme, std::nullopt);

  // Without a table in the file, a preset other than the default creates one.
  state.theme_name = "nord";
  EXPECT_EQ(app::settings::whole_config(state, loaded, watchlist).theme,
            (std::map<std::string, std::string>{{"preset", "nord"}}));
}

}  // namespace
