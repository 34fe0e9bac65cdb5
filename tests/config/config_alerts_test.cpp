// [alerts] is read leniently (a bad limit warns and is left out, the rest of the file stands)
// and is saved in place like every other setting, one symbol's entry at a time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/changes.hpp"
#include "config/edit.hpp"
#include "config/resolved/resolved.hpp"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A text that does not parse fails the test through EXPECT, yet the helper goes on with a default
// Config, so the caller still gets settings to compare.
config::Resolved resolved(std::string_view text) {
  auto parsed = config::parse(text, "test.toml");
  EXPECT_TRUE(parsed.has_value()) << parsed.error().full_text();
  return config::resolve(parsed.value_or(config::Config{}));
}

// Positional, in the order above, below, move_pct; nullopt stands for a limit that is not set.
market::Alert alert(std::optional<double> above, std::optional<double> below,
                    std::optional<double> move) {
  return market::Alert{above, below, move};
}

}  // namespace

// An inline table and a section of its own give the same kind of entry. The symbol is the key in
// upper case, so tsla in the file is found as TSLA.
TEST(ConfigAlerts, LimitsAreReadInEitherTableFormByUpperCasedSymbol) {
  const config::Resolved r = resolved(R"(
[ui]
bell = false

[alerts]
AAPL = { above = 200, below = 150.5 }
tsla = { move_pct = 5 }

[alerts."BTC-USD"]
below = 30000
)");
  EXPECT_THAT(r.warnings, IsEmpty());
  EXPECT_FALSE(r.bell);
  EXPECT_EQ(r.alerts.size(), 3u);
  EXPECT_EQ(r.alerts.at("AAPL"), alert(200, 150.5, std::nullopt));
  EXPECT_EQ(r.alerts.at("TSLA"), alert(std::nullopt, std::nullopt, 5));
  EXPECT_EQ(r.alerts.at("BTC-USD"), alert(std::nullopt, 30000, std::nullopt));
  // An empty file leaves the bell on, which shows that the false above came from the file and not
  // from a default.
  EXPECT_TRUE(resolved("").bell);
}

// A bad limit costs only itself: AAPL loses above and below but keeps move_pct = 2. An entry with
// no valid limit left, such as AMD with above = 0, is dropped altogether.
TEST(ConfigAlerts, InvalidEntriesWarnAndAreIgnoredWhileTheRestStands) {
  const config::Resolved r = resolved(R"(
every = 30

[alerts]
AAPL = { above = "high", below = -3, move_pct = 2 }
MSFT = 7
NVDA = { abve = 100 }
AMD = { above = 0 }
)");
  EXPECT_EQ(r.every, std::chrono::seconds(30));
  // The warnings come in symbol order, not file order: AMD is written last but reported second.
  // ElementsAre checks that order too.
  EXPECT_THAT(r.warnings,
              ElementsAre("[alerts] AAPL: above must be a positive number, ignored",
                          "[alerts] AAPL: below must be a positive number, ignored",
                          "[alerts] AMD: above must be a positive number, ignored",
                          "[alerts] MSFT: not a table of limits (above, below, move_pct), ignored",
                          "[alerts] NVDA: unknown \"abve\" (above, below or move_pct), ignored"));
  // AMD, MSFT and NVDA must be absent from the map, not present with empty limits.
  EXPECT_EQ(r.alerts.size(), 1u);
  EXPECT_EQ(r.alerts.at("AAPL"), alert(std::nullopt, std::nullopt, 2));
}

TEST(ConfigAlerts, AnEntryIsEditedInPlaceKeepingComments) {
  const std::string before = R"(# mine
watchlist = ["AAPL"]

[alerts]
# earnings week
AAPL = { above = 200 }  # sell
MSFT = { below = 300 }
)";
  // Runs one edit on the same starting text, so the cases do not build on each other. No values
  // means that the symbol's entry is to be removed; the conditional names the optional type
  // because both of its branches must agree on one.
  auto changes_to = [&](const char* symbol, std::optional<config::AlertValues> values) {
    config::Changes changes;
    changes.emplace(config::SettingName{"alerts", symbol},
                    values ? std::optional<config::SettingValue>(*values) : std::nullopt);
    return config::edit_text(before, changes);
  };
  struct Case {
    const char* symbol;
    std::optional<config::AlertValues> values;
    std::string expected;
  };
  // New values replace the entry as a whole: AAPL goes from above = 200 to above = 210.5 with
  // move_pct = 3, and its trailing comment stays. Removing MSFT takes its line, and the new symbol
  // BTC-USD is added at the end of the table.
  const std::vector<Case> cases{
      {"AAPL", config::AlertValues{{"above", 210.5}, {"move_pct", 3}},
       "# mine\nwatchlist = [\"AAPL\"]\n\n[alerts]\n# earnings week\n"
       "AAPL = { above = 210.5, move_pct = 3 }  # sell\nMSFT = { below = 300 }\n"},
      {"MSFT", std::nullopt,
       "# mine\nwatchlist = [\"AAPL\"]\n\n[alerts]\n# earnings week\n"
       "AAPL = { above = 200 }  # sell\n"},
      {"BTC-USD", config::AlertValues{{"below", 0.25}},
       "# mine\nwatchlist = [\"AAPL\"]\n\n[alerts]\n# earnings week\n"
       "AAPL = { above = 200 }  # sell\nMSFT = { below = 300 }\nBTC-USD = { below = 0.25 }\n"},
  };
  for (const Case& c : cases) {
    const auto edited = changes_to(c.symbol, c.values);
    ASSERT_TRUE(edited.has_value()) << c.symbol << ": " << edited.error().full_text();
    EXPECT_EQ(*edited, c.expected) << c.symbol;
  }
}

TEST(ConfigAlerts, AFileWithoutAlertsGetsTheTableAndAWholeFileReadsBack) {
  config::Config with;
  with.alerts.emplace();
  (*with.alerts)["AAPL"].values = {{"above", 1e21}, {"below", 0.1}};
  // The changes are taken against an empty Config, so they hold the alerts alone. The every = 5
  // already in the text is not among them and stays, and the new table follows after a blank line.
  const auto edited = config::edit_text("every = 5\n", config::changes_between({}, with));
  ASSERT_TRUE(edited.has_value()) << edited.error().full_text();
  // Numbers must come out in a form that reads back as the same value: 1e21 is written as 1e+21
  // and 0.1 stays 0.1.
  EXPECT_EQ(*edited, "every = 5\n\n[alerts]\nAAPL = { above = 1e+21, below = 0.1 }\n");

  // The other way of writing, a whole file made from the Config without any earlier text, must
  // keep the same limits.
  const auto whole = config::to_toml(with);
  ASSERT_TRUE(whole.has_value());
  const auto back = config::parse(*whole, "whole");
  ASSERT_TRUE(back.has_value()) << *whole;
  EXPECT_EQ(back->alerts, with.alerts);
}

// Reading accepts a section such as [alerts.AAPL], but an edit sets an entry as a single inline
// value and cannot put that over a section. The edit therefore fails with an error that names the
// table, and no text is returned.
TEST(ConfigAlerts, AnEntryWrittenAsASectionIsRefusedRatherThanMangled) {
  config::Changes changes;
  changes.emplace(config::SettingName{"alerts", "AAPL"},
                  config::SettingValue(config::AlertValues{{"above", 5}}));
  const auto edited = config::edit_text("[alerts.AAPL]\nabove = 200\n", changes);
  ASSERT_FALSE(edited.has_value());
  EXPECT_THAT(edited.error().full_text(), testing::HasSubstr("`alerts.AAPL` is a table"));
}
