/*
 * Turns configuration text and command-line choices into finished settings, and checks both the
 * values and the warnings raised on the way. Most tests go through resolve_text, which parses the
 * text into a Config, adds an optional theme argument and calls config::resolve; the watchlist
 * test fills the Config and CommandLine by hand, and the bounds test calls config::checked_period
 * directly. A rejected value does not stop resolution: it is dropped or replaced by its default,
 * and a line is added to the warnings, whose order follows the steps of resolve and not the text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "config/resolved/resolved.hpp"
#include "support/view_tabs.hpp"

using testing::ElementsAre;

namespace {

// When parsing fails, the failure is recorded and an empty Config resolved in its place, so the
// calling test goes on with defaults instead of using a missing value.
config::Resolved resolve_text(std::string_view text,
                              const std::optional<std::string>& theme_arg = std::nullopt) {
  auto parsed = config::parse(text, "test.toml");
  // The streamed message is evaluated only when the check fails, so error() is not called on a
  // good result.
  EXPECT_TRUE(parsed.has_value()) << parsed.error().full_text();
  config::CommandLine command_line;
  // Stays empty when the caller gives no theme, which leaves the choice to the file's [theme]
  // preset.
  command_line.theme = theme_arg;
  return config::resolve(parsed.value_or(config::Config{}), command_line);
}

}  // namespace

// Defaults are pinned as literals, so changing one means changing this test too. Silence matters
// as much as the values: an absent setting is not a rejected one.
TEST(ConfigResolve, EmptyFileGivesEveryDefaultSilently) {
  const config::Resolved r = resolve_text("");
  EXPECT_TRUE(r.warnings.empty());
  // The presets are checked twice: against default_presets(), and then against a literal list that
  // catches a change to that function itself.
  EXPECT_EQ(r.chart.presets, config::default_presets());
  EXPECT_THAT(r.chart.presets,
              ElementsAre(config::Period{market::Range::D1, market::Interval::M5},
                          config::Period{market::Range::D5, market::Interval::M15},
                          config::Period{market::Range::Mo1, market::Interval::M60},
                          config::Period{market::Range::Mo6, market::Interval::D1},
                          config::Period{market::Range::Y1, market::Interval::D1}));
  EXPECT_EQ(r.chart.sma_fast, 20u);
  EXPECT_EQ(r.chart.sma_slow, 100u);
  EXPECT_EQ(r.chart.rsi_period, 14u);
  EXPECT_EQ(r.chart.right_margin_pct, 20);
  EXPECT_EQ(r.chart.style, config::ChartStyle::Candles);
  EXPECT_TRUE(r.chart.sma);
  EXPECT_TRUE(r.chart.rsi);
  EXPECT_EQ(r.keymap, keymap::Keymap::defaults());
  EXPECT_EQ(r.ttl, std::chrono::seconds(300));
  EXPECT_EQ(r.default_view, views::ViewId::Split);
  EXPECT_EQ(r.news_layout, config::NewsLayout::Side);
  EXPECT_EQ(r.news_scope, config::NewsScope::Ticker);
  EXPECT_EQ(r.news_min_score, 7);
  EXPECT_EQ(r.insider_min_score, 4);
  EXPECT_EQ(r.theme_name, "default");
  // Compares the whole theme, so a single stray colour would show. The result of entry() is
  // dereferenced, so the name must be a built-in preset.
  EXPECT_EQ(r.theme, theme::presets::entry("default")->theme);
  EXPECT_EQ(r.theme.borders, theme::Borders::Rounded);
}

// Names are given in mixed case, and the numbers sit on an edge of their range: scores 10 and 1,
// `ostrel_ttl_secs` 86400, periods 250, 2 and 100, margin 0. The fast period may exceed the slow
// one, here 250 against 2, because each is checked against its own range alone.
TEST(ConfigResolve, ValidValuesAreTaken) {
  const config::Resolved r = resolve_text(R"(
[ui]
default_view = "Chart"
news_layout = "Stacked"
news_scope = "TRENDING"
borders = "Plain"
news_min_score = 10
insider_min_score = 1
ostrel_ttl_secs = 86400
sort = "Change_Down"
mouse = false

[chart]
style = "LINE"
sma = false
rsi = false
sma_fast = 250
sma_slow = 2
rsi_period = 100
right_margin_pct = 0
presets = [["1Y", "1D"], ["1d", "1m"], ["1y", "1d"]]

[theme]
preset = "Nord"
)");
  // front() needs a non-empty vector. The message is built only when the check fails, and then
  // there is a warning to show.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.default_view, views::ViewId::Chart);
  EXPECT_EQ(r.news_layout, config::NewsLayout::Stacked);
  EXPECT_EQ(r.news_scope, config::NewsScope::Trending);
  EXPECT_EQ(r.theme.borders, theme::Borders::Plain);
  EXPECT_EQ(r.news_min_score, 10);
  EXPECT_EQ(r.insider_min_score, 1);
  EXPECT_EQ(r.ttl, std::chrono::seconds(86400));
  EXPECT_EQ(r.sort, config::SortOrder::ChangeFalling);
  EXPECT_FALSE(r.mouse);
  EXPECT_EQ(r.chart.style, config::ChartStyle::Line);
  EXPECT_FALSE(r.chart.sma);
  EXPECT_FALSE(r.chart.rsi);
  EXPECT_EQ(r.chart.sma_fast, 250u);
  EXPECT_EQ(r.chart.sma_slow, 2u);
  EXPECT_EQ(r.chart.rsi_period, 100u);
  EXPECT_EQ(r.chart.right_margin_pct, 0);
  // Duplicates stay in the cycle.
  EXPECT_THAT(r.chart.presets,
              ElementsAre(config::Period{market::Range::Y1, market::Interval::D1},
                          config::Period{market::Range::D1, market::Interval::M1},
                          config::Period{market::Range::Y1, market::Interval::D1}));
  // The name is stored in lower case, whatever the spelling in the file.
  EXPECT_EQ(r.theme_name, "nord");
  theme::Theme nord = theme::presets::entry("nord")->theme;
  // The file's [ui] borders replace those of the preset, so the expected copy gets them too before
  // the whole themes are compared.
  nord.borders = theme::Borders::Plain;
  EXPECT_EQ(r.theme, nord);
}

// Each invalid value falls back to its default with exactly one warning.
TEST(ConfigResolve, EveryWarningText) {
  struct Case {
    std::string toml;
    // The full list in order. A case with several bad items names each: three bad preset pairs
    // give three lines, then a fourth about keeping the built-in cycle.
    std::vector<std::string> warnings;
    std::function<void(const config::Resolved&)> check;
  };
  // Numbers lie just outside their range: 0 and 11 around 1..=10, 29 below 30, 1 and 251 around
  // 2..=250, 101 above 100. Names ignore case but not spaces, so " line" is unknown. The texts
  // must match exactly, including that `Grid` is quoted as `grid` while `Graph` keeps its capital.
  const std::vector<Case> cases = {
      {"[ui]\nnews_min_score = 0",
       {"[ui] news_min_score: 0 is outside 1..=10, keeping 7"},
       [](const auto& r) {
         EXPECT_EQ(r.news_min_score, 7);
         EXPECT_EQ(r.insider_min_score, 4);
         EXPECT_EQ(r.default_view, views::ViewId::Split);
       }},
      {"[ui]\ninsider_min_score = 11",
       {"[ui] insider_min_score: 11 is outside 1..=10, keeping 4"},
       [](const auto& r) { EXPECT_EQ(r.insider_min_score, 4); }},
      {"[ui]\nostrel_ttl_secs = 29",
       {"[ui] ostrel_ttl_secs: 29 is outside 30..=86400, keeping 300"},
       [](const auto& r) { EXPECT_EQ(r.ttl, std::chrono::seconds(300)); }},
      {"[ui]\ndefault_view = \"Graph\"",
       {"[ui] default_view: unknown \"Graph\" (one of " + testing_support::view_names() +
        "), keeping split"},
       [](const auto& r) { EXPECT_EQ(r.default_view, views::ViewId::Split); }},
      {"[ui]\nnews_layout = \"Grid\"",
       {"[ui] news_layout: unknown \"grid\" (side or stacked), keeping side"},
       [](const auto& r) { EXPECT_EQ(r.news_layout, config::NewsLayout::Side); }},
      {"[ui]\nnews_scope = \"world\"",
       {"[ui] news_scope: unknown \"world\" (ticker, market or trending), keeping ticker"},
       [](const auto& r) { EXPECT_EQ(r.news_scope, config::NewsScope::Ticker); }},
      {"[ui]\nsort = \"volume\"",
       {"[ui] sort: unknown \"volume\" (list, symbol, change_down, change_up or price), keeping "
        "list"},
       [](const auto& r) {
         EXPECT_EQ(r.sort, config::SortOrder::List);
         EXPECT_TRUE(r.mouse);
       }},
      {"[ui]\nborders = \"Double\"",
       {"[ui] borders: unknown \"double\" (rounded or plain), keeping rounded"},
       [](const auto& r) { EXPECT_EQ(r.theme.borders, theme::Borders::Rounded); }},
      {"[chart]\nstyle = \" line\"",
       {"[chart] style: unknown \" line\" (candles or line), keeping candles"},
       [](const auto& r) { EXPECT_EQ(r.chart.style, config::ChartStyle::Candles); }},
      {"[chart]\nsma_fast = 1",
       {"[chart] sma_fast: 1 is outside 2..=250, keeping 20"},
       [](const auto& r) { EXPECT_EQ(r.chart.sma_fast, 20u); }},
      {"[chart]\nsma_slow = 251",
       {"[chart] sma_slow: 251 is outside 2..=250, keeping 100"},
       [](const auto& r) { EXPECT_EQ(r.chart.sma_slow, 100u); }},
      {"[chart]\nrsi_period = 101",
       {"[chart] rsi_period: 101 is outside 2..=100, keeping 14"},
       [](const auto& r) { EXPECT_EQ(r.chart.rsi_period, 14u); }},
      {"[chart]\nright_margin_pct = -5",
       {"[chart] right_margin_pct: -5 is outside 0..=50, keeping 20"},
       [](const auto& r) { EXPECT_EQ(r.chart.right_margin_pct, 20); }},
      {"[chart]\npresets = [[\"1D\", \"5M\"], [\"2d\", \"5m\"]]",
       {"[chart] presets: bad pair [\"2d\", \"5m\"], expected like [\"1d\", \"5m\"]"},
       [](const auto& r) {
         // `1D` and `5M` match without regard to case. One valid pair is enough to replace the
         // built-in cycle, so the bad `2d` pair costs only itself and no line about keeping the
         // cycle appears.
         EXPECT_THAT(r.chart.presets,
                     ElementsAre(config::Period{market::Range::D1, market::Interval::M5}));
       }},
      {"[chart]\npresets = []",
       {"[chart] presets: no valid pairs, keeping the built-in cycle"},
       [](const auto& r) { EXPECT_EQ(r.chart.presets, config::default_presets()); }},
      {"[chart]\npresets = [[\"1d\"], [\"1d\", \"5m\", \"x\"], [\"5m\", \"1d\"]]",
       {"[chart] presets: bad pair [\"1d\"], expected like [\"1d\", \"5m\"]",
        "[chart] presets: bad pair [\"1d\", \"5m\", \"x\"], expected like [\"1d\", \"5m\"]",
        "[chart] presets: bad pair [\"5m\", \"1d\"], expected like [\"1d\", \"5m\"]",
        "[chart] presets: no valid pairs, keeping the built-in cycle"},
       [](const auto& r) { EXPECT_EQ(r.chart.presets, config::default_presets()); }},
      {"[theme]\npreset = \"solarized\"",
       {"[theme] preset: unknown preset \"solarized\", keeping the default (available: default, "
        "catppuccin-mocha, catppuccin-macchiato, catppuccin-frappe, dracula, gruvbox-dark, nord, "
        "catppuccin-latte, gruvbox-light)"},
       [](const auto& r) { EXPECT_EQ(r.theme_name, "default"); }},
      {"[keybindings]\nquit = \"x\"",
       {"[keybindings] cycle_layout: \"x\" is taken by quit, dropping it",
        "[keybindings] cycle_layout: left without any key"},
       [](const auto& r) {
         // By default `x` belongs to cycle_layout. A key set in the file wins over a default, so
         // quit takes it, and since cycle_layout had no other key, a second warning says it is
         // left with none.
         EXPECT_EQ(r.keymap.lookup(keymap::KeyCombo::character('x')), keymap::Action::Quit);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    const config::Resolved r = resolve_text(c.toml);
    // Comparing the whole list also catches a repeated warning, or one about a setting the text
    // does not mention.
    EXPECT_EQ(r.warnings, c.warnings);
    c.check(r);
  }
}

// The text puts [keybindings] first and [theme] last, and the warnings come out the other way
// round. Warnings about wrong types, raised while reading, follow the text; these, about values
// out of range or unknown, follow the steps of resolve, so moving a step changes what is expected
// here.
TEST(ConfigResolve, WarningsComeInResolutionOrder) {
  const config::Resolved r = resolve_text(R"(
[keybindings]
nope = "z"
[ui]
news_min_score = 99
borders = "thick"
[chart]
sma_fast = 0
[theme]
up = "ultraviolet"
)");
  // ASSERT, because the indexing below needs all five elements to exist.
  ASSERT_EQ(r.warnings.size(), 5u);
  EXPECT_THAT(r.warnings[0], testing::StartsWith("[theme] up:"));
  // `borders` is written under [ui] but ends up in the theme, so its warning comes right after
  // [theme] and ahead of [chart], apart from that of `news_min_score` in the same table.
  EXPECT_THAT(r.warnings[1], testing::StartsWith("[ui] borders:"));
  EXPECT_THAT(r.warnings[2], testing::StartsWith("[chart] sma_fast:"));
  EXPECT_THAT(r.warnings[3], testing::StartsWith("[ui] news_min_score:"));
  EXPECT_THAT(r.warnings[4], testing::StartsWith("[keybindings] unknown action"));
}

// The command line replaces only the choice of preset. Single colours under [theme] and the
// borders under [ui] are still laid over whichever preset was chosen.
TEST(ConfigResolve, CommandLineThemeWinsAndFileBordersApply) {
  const config::Resolved r = resolve_text(R"(
[ui]
borders = "plain"
[theme]
preset = "no-such-preset"
accent = "#010203"
)",
                                          std::string("Dracula"));
  // The file's unknown preset raises no warning, because the command line has already decided the
  // preset.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.theme_name, "dracula");
  EXPECT_EQ(r.theme.borders, theme::Borders::Plain);
  // Each pair of hex digits is one channel: `#010203` gives 1, 2 and 3.
  EXPECT_EQ(r.theme.accent, tui::Color::rgb(1, 2, 3));
  // A colour the file does not override still comes from the command line's preset.
  EXPECT_EQ(r.theme.up, theme::presets::entry("dracula")->theme.up);
}

TEST(ConfigPeriod, BoundsAreInclusive) {
  // Shared by the calls below. It must stay empty through the absent value and both limits, so the
  // one line found at the end belongs to the last call.
  std::vector<std::string> warnings;
  EXPECT_EQ(config::checked_period(std::nullopt, 14, "rsi_period", 2, 100, warnings), 14u);
  EXPECT_EQ(config::checked_period(2, 14, "rsi_period", 2, 100, warnings), 2u);
  EXPECT_EQ(config::checked_period(100, 14, "rsi_period", 2, 100, warnings), 100u);
  EXPECT_TRUE(warnings.empty());
  // The largest 64-bit value has to be compared and printed as unsigned; taken as signed it would
  // be -1, and the warning would show a number the user did not write.
  EXPECT_EQ(config::checked_period(UINT64_MAX, 14, "rsi_period", 2, 100, warnings), 14u);
  EXPECT_THAT(warnings, ElementsAre("[chart] rsi_period: 18446744073709551615 is outside 2..=100, "
                                    "keeping 14"));
}

// Entries from either source are split at commas, trimmed, upper-cased and stripped of empty
// pieces and repeats, keeping the order of first appearance. The sources are not merged: the
// command line wins if anything usable is left, then the file, then the default list.
TEST(ConfigResolve, WatchlistEntriesAreSplitTrimmedAndDeduplicated) {
  struct Case {
    std::vector<std::string> command_line;
    std::vector<std::string> file;
    std::vector<std::string> expected;
  };
  // In the third case `aapl`, `AAPL` and the `aapl` inside `msft,aapl` become one entry, since
  // repeats are found after splitting and upper-casing. In the fourth, `a,,b,` and ` , ` leave
  // only A and B.
  const std::vector<Case> cases{
      {{"aapl,msft"}, {}, {"AAPL", "MSFT"}},
      {{" msft", "nvda\t"}, {}, {"MSFT", "NVDA"}},
      {{"aapl", "AAPL", "msft,aapl"}, {}, {"AAPL", "MSFT"}},
      {{"a,,b,", " , "}, {}, {"A", "B"}},
      // Nothing usable on the command line: the file's list applies, cleaned alike.
      {{""}, {"tsla, amd", "TSLA"}, {"TSLA", "AMD"}},
      {{}, {" ", ","}, config::default_watchlist()},
      {{"msft"}, {"tsla"}, {"MSFT"}},
  };
  for (const Case& c : cases) {
    // Both inputs are filled by hand, so the entries reach resolve with their spaces, tabs and
    // commas untouched.
    config::Config file;
    file.watchlist = c.file;
    config::CommandLine command_line;
    command_line.symbols = c.command_line;
    EXPECT_EQ(config::resolve(file, command_line).watchlist, c.expected)
        << testing::PrintToString(c.command_line) << " / " << testing::PrintToString(c.file);
  }
}
