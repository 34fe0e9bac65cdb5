// Reading hand-written configuration text: a value of the wrong type costs that value alone,
// with one warning naming where it was; a key no table knows is warned about, with the key it
// was probably meant to be.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config.hpp"

namespace {

using testing::HasSubstr;
using testing::Not;

// The settings around every bad value below, which must still apply.
constexpr std::string_view GOOD_TOP = "source = \"finnhub\"\n";
// The leading blank line and the [alerts] header close whatever table a case opened, so these
// lines must come last: placed before the bad ones, they would pull a bare key such as `every`
// into [alerts].
constexpr std::string_view GOOD_TABLE = "\n[alerts]\nAAPL = { above = 200 }\n";

// What GOOD_TOP and GOOD_TABLE read as when nothing between them applies. A change to either text
// needs the same change here, or each case of the first test fails.
config::Config good_settings() {
  config::Config c;
  c.source = "finnhub";
  // The text says 200, an integer; it is expected back as the floating-point 200.0.
  c.alerts =
      std::map<std::string, config::AlertEntry>{{"AAPL", config::AlertEntry{{{"above", 200.0}}}}};
  return c;
}

// A failed read is recorded as a test failure and an empty Reading handed back, so the caller goes
// on to its own comparison instead of using a missing value.
config::Reading read(std::string_view text,
                     const std::optional<config::ApiKeyNames>& api_keys = std::nullopt) {
  auto reading = config::read_text(text, "test.toml", api_keys);
  // The conditional keeps error() from being called on a reading that succeeded.
  EXPECT_TRUE(reading.has_value()) << (reading ? "" : reading.error().error().full_text());
  return reading.value_or(config::Reading{});
}

// Each case compares the whole Config and the whole list of warnings, so a bad value that takes a
// neighbour with it, or a warning too many, shows up.
TEST(ReadText, AValueOfTheWrongTypeCostsThatValueAlone) {
  struct Case {
    std::string bad;  // between the good settings; a table's own lines end with its header's
    std::function<void(config::Config&)> expected;  // what differs from the good settings
    // Exact texts, in order. A list setting gives one warning for each element dropped, so
    // `["AAPL", 5, "msft", true]` has two.
    std::vector<std::string> warnings;
  };
  using config::Config;
  // An empty lambda means the bad lines must leave no trace in the Config. `news_open` wants a
  // single string, so its list is rejected as a whole with one warning, in which the inner table
  // is shortened to `{…}`.
  const Case cases[] = {
      {"every = \"fast\"\n",
       [](Config&) {},
       {"every: expected a whole number of 0 or more, found \"fast\"; using the default"}},
      {"every = 5.5\n",
       [](Config&) {},
       {"every: expected a whole number of 0 or more, found 5.5; using the default"}},
      {"every = -5\nrange = \"5d\"\n",
       [](Config& c) { c.range = "5d"; },
       {"every: expected a whole number of 0 or more, found -5; using the default"}},
      {"watchlist = \"AAPL\"\n",
       [](Config&) {},
       {"watchlist: expected a list of strings, found \"AAPL\"; using the default"}},
      // A list keeps its good elements; with none left it stays absent.
      {"watchlist = [\"AAPL\", 5, \"msft\", true]\n",
       [](Config& c) {
         // Reading keeps the file's spelling and order: `msft` stays in lower case here, and
         // upper-casing waits for resolve().
         c.watchlist = {"AAPL", "msft"};
       },
       {"watchlist: expected a string, found 5; leaving it out",
        "watchlist: expected a string, found true; leaving it out"}},
      {"watchlist = [5]\n",
       [](Config&) {},
       {"watchlist: expected a string, found 5; leaving it out"}},
      {"news_open = [\"a\", [1, 2], {x = 1}]\n",
       [](Config&) {},
       {"news_open: expected a string, found [\"a\", [1, 2], {…}]; using the default"}},
      {"ui.mouse = \"no\"\nui.bell = false\n",
       [](Config& c) {
         // The dotted keys make a [ui] table, so `ui` is set even though its `mouse` was dropped.
         // In the next case `ui` is the number 5, no table exists, and the field stays as in a
         // default Config.
         c.ui = config::UiConfig{};
         c.ui->bell = false;
       },
       {"[ui] mouse: expected true or false, found \"no\"; using the default"}},
      {"ui = 5\n", [](Config&) {}, {"ui: expected a table, found 5; using the defaults"}},
      {"[[ui]]\nmouse = false\n",
       [](Config&) {},
       {"ui: expected a table, found [{…}]; using the defaults"}},
      {"[theme]\ndown = 167\nup = true\npreset = 5.5\nflat = \"red\"\n",
       [](Config& c) {
         // A palette number may be written bare: 167 is stored as the text "167". The rejected
         // `up` and `preset` get no entry at all.
         c.theme = std::map<std::string, std::string>{{"down", "167"}, {"flat", "red"}};
       },
       {"[theme] up: expected a colour: a name, a palette number or \"#rrggbb\", found true; "
        "using the default",
        "[theme] preset: expected a preset name, found 5.5; using the default"}},
      {"[chart.presets]\nx = 1\n",
       [](Config& c) { c.chart = config::ChartConfig{}; },
       {"[chart] presets: expected a list of [\"range\", \"interval\"] pairs, found a table; "
        "using the default"}},
      {"[chart]\npresets = [[\"1d\", 5], \"5d\", [\"5d\", \"15m\"]]\nsma_fast = 2.5\n",
       [](Config& c) {
         c.chart = config::ChartConfig{};
         // Of the three presets only `["5d", "15m"]` is a list of two strings; the other two are
         // dropped with a warning each.
         c.chart->presets = std::vector<std::vector<std::string>>{{"5d", "15m"}};
       },
       {"[chart] presets: expected a pair like [\"1d\", \"5m\"], found [\"1d\", 5]; leaving it "
        "out",
        "[chart] presets: expected a pair like [\"1d\", \"5m\"], found \"5d\"; leaving it out",
        "[chart] sma_fast: expected a whole number of 0 or more, found 2.5; using the default"}},
      {"[keybindings]\nquit = 5\nhelp = [\"f1\", 2]\nup = [1, 2]\n",
       [](Config& c) {
         // `help` keeps its one good key, while `up` loses both elements and gets no entry rather
         // than an empty list.
         c.keybindings =
             std::map<std::string, config::KeysSpec>{{"help", std::vector<std::string>{"f1"}}};
       },
       {"[keybindings] quit: expected a key name or a list of key names, found 5; using the "
        "default",
        "[keybindings] help: expected a string, found 2; leaving it out",
        "[keybindings] up: expected a string, found 1; leaving it out",
        "[keybindings] up: expected a string, found 2; leaving it out"}},
      {"[keys]\nfinnhub = 123456789012\nostrel = \"os-key\"\nalpaca_secret = [\"in-a-list\"]\n",
       [](Config& c) {
         // Values under [keys] are secrets, so their warnings name only the type: `found an
         // integer`, where `every` would show the number itself. The last case holds to the same
         // rule when `keys` is not even a table.
         c.keys = {{"ostrel", "os-key"}};
       },
       {"[keys] finnhub: expected a string, found an integer; using the default",
        "[keys] alpaca_secret: expected a string, found a list; using the default"}},
      {"keys = \"sk-live-in-the-open\"\n",
       [](Config&) {},
       {"keys: expected a table, found a string; using the defaults"}},
  };
  for (const Case& c : cases) {
    // The bad lines come right after the top-level good one, and the good table after them.
    const std::string text = std::string(GOOD_TOP) + c.bad + std::string(GOOD_TABLE);
    SCOPED_TRACE(text);
    auto reading = config::read_text(text, "test.toml");
    // ASSERT leaves the whole test, skipping the cases after this one, because the lines below
    // dereference `reading`.
    ASSERT_TRUE(reading.has_value()) << reading.error().error().full_text();
    Config expected = good_settings();
    c.expected(expected);
    EXPECT_EQ(reading->config, expected);
    EXPECT_EQ(reading->warnings, c.warnings);
    // Runs for each case in addition to the exact comparison above, so a secret copied into an
    // expected text along with a reworded message would still fail.
    for (const std::string& warning : reading->warnings) {
      EXPECT_THAT(warning, Not(HasSubstr("123456789012")));
      EXPECT_THAT(warning, Not(HasSubstr("in-a-list")));
      EXPECT_THAT(warning, Not(HasSubstr("sk-live")));
    }
  }
}

// A long value is cut in the warning: the line stays readable.
TEST(ReadText, ALongWrongValueIsCut) {
  const std::string text = "every = \"" + std::string(100, 'x') + "\"\n";
  // The opening quote and 39 letters make 40 characters before the ellipsis; the closing quote
  // falls in the part that is cut.
  EXPECT_EQ(read(text).warnings,
            std::vector<std::string>{"every: expected a whole number of 0 or more, found \"" +
                                     std::string(39, 'x') + "…; using the default"});
}

TEST(ReadText, UnknownKeysAreNamedWithTheKeyTheyResemble) {
  // `newsource_token` is accepted below because it is listed here, and `finhub` gets its
  // suggestion from `finnhub` in the same list.
  const config::ApiKeyNames api_keys{"finnhub", "alpaca_key_id", "newsource_token", "ostrel"};
  struct Case {
    std::string text;
    std::vector<std::string> warnings;
  };
  // A suggestion needs a close name: `Every` differs in case and `muose` in two swapped letters,
  // while `colour_blind` resembles nothing. An unknown table is reported once and its contents are
  // passed over, so `x` under `plugins` and `er` under `deep` add no warning.
  const Case cases[] = {
      {"evrey = 5\n", {"unknown key `evrey` (did you mean `every`?)"}},
      {"Every = 5\n", {"unknown key `Every` (did you mean `every`?)"}},
      {"[chart]\nsma_fats = 5\n", {"[chart] unknown key `sma_fats` (did you mean `sma_fast`?)"}},
      {"[ui]\nmuose = true\n", {"[ui] unknown key `muose` (did you mean `mouse`?)"}},
      {"[ui]\ncolour_blind = true\n", {"[ui] unknown key `colour_blind`"}},
      {"[plugins]\nx = [1, 2]\n", {"unknown key `plugins`"}},
      {"ui.deep.er = 1\n", {"[ui] unknown key `deep`"}},
      {"[keys]\nfinhub = \"k\"\nnewsource_token = \"k\"\n",
       {"[keys] unknown key `finhub` (did you mean `finnhub`?)"}},
      // The tables of free keys check their names themselves, or take any.
      {"[theme]\nsma_fats = \"red\"\n[keybindings]\nqiut = \"x\"\n[alerts]\nAAPL = 5\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Where no warnings are expected, a failed read would also give an empty list; read() has by
    // then recorded the failure, so such a case cannot pass by accident.
    EXPECT_EQ(read(c.text, api_keys).warnings, c.warnings);
  }
  // Without the names of the API keys, [keys] is not checked.
  EXPECT_EQ(read("[keys]\nfinhub = \"k\"\n").warnings, std::vector<std::string>{});
}

// Warnings follow the text, whatever order the tables are read in.
TEST(ReadText, WarningsComeInFileOrder) {
  // The tables are deliberately out of alphabetical order: a reader that reported them sorted by
  // name would put [chart] first and fail.
  const auto reading = read(R"(
[ui]
bell = "loud"
[keybindings]
quit = 1
[chart]
sma = "on"
[theme]
up = false
)");
  // The parentheses around the vector are needed because the preprocessor would otherwise split
  // the macro's arguments at the commas inside the braces.
  EXPECT_EQ(reading.warnings,
            (std::vector<std::string>{
                "[ui] bell: expected true or false, found \"loud\"; using the default",
                "[keybindings] quit: expected a key name or a list of key names, found 1; using "
                "the default",
                "[chart] sma: expected true or false, found \"on\"; using the default",
                "[theme] up: expected a colour: a name, a palette number or \"#rrggbb\", found "
                "false; using the default"}));
}

// Only text that is not TOML fails, with the place where it stops being TOML.
TEST(ReadText, TextThatIsNotTomlFailsWithItsLineAndColumn) {
  struct Case {
    std::string text;
    // Both count from 1. For `every = ` column 9 is the line end where a value should be; for the
    // repeated `source` column 10 is the opening quote of the second value; in `this is not toml`
    // column 6 is the start of `is`.
    std::size_t line, column;
    std::string reason;
  };
  const Case cases[] = {
      {"every = \n", 1, 9, "for key `every`"},
      {"source = \"a\"\nsource = \"b\"\n", 2, 10, "for key `source`"},
      {"watchlist = [\"AAPL\"\nevery = 30\n", 2, 1, "while parsing array"},
      {"this is not toml\n", 1, 6, "key-value pair"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto reading = config::read_text(c.text, "test.toml");
    // error() may be called only on a failed result, so a text that reads after all ends the test
    // here.
    ASSERT_FALSE(reading.has_value());
    EXPECT_EQ(reading.error().line, c.line);
    EXPECT_EQ(reading.error().column, c.column);
    EXPECT_THAT(reading.error().reason, HasSubstr(c.reason));
    // The position comes from the case and the reason from the result, which pins the sentence
    // around them without fixing the reason's full wording.
    EXPECT_EQ(reading.error().error().full_text(), "parse failed: " + reading.error().reason +
                                                       " at line " + std::to_string(c.line) +
                                                       ", column " + std::to_string(c.column));
    EXPECT_FALSE(config::parse(c.text, "test.toml").has_value());
  }
}

}  // namespace
