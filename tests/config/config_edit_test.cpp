// Saving edits a hand-written configuration in place: only the changed settings' text changes,
// and what is written reads back as the file's settings with exactly those changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/changes.hpp"
#include "config/edit.hpp"

namespace {

using config::Changes;
using config::SettingValue;

// Comments, blank lines, quoting styles, unknown keys and tables, and values the program reads
// differently from how they are written (every = 1 acts as 2; news_open is not a choice).
constexpr std::string_view HAND_WRITTEN = R"(# My ostrel-tui settings

source = 'yahoo'   # the free one
every = 1
news_open = "weird"
future_option = true

[keys]
# from the account page
finnhub = "fh-123"  # personal
other_service = 'kept'

[ui]
news_min_score = 5

[chart.extra]
foo = 1

[unknown_table]
a = [1, 2]
)";

// Builds an expected text by changing the first occurrence of a piece. A piece that is not there
// fails the test and leaves the text as it was, so a typo in a case cannot pass for an edit that
// changes nothing.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  const std::size_t at = out.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

// One edit: the text before, the settings to change and the exact text wanted afterwards. The name
// only labels failures.
struct EditCase {
  std::string name;
  std::string before;
  Changes changes;
  std::string expected;
};

// Makes a set of changes with a single entry. An empty table name means the top level, and a
// nullopt value means that the key is to be removed.
Changes one(std::string table, std::string key, std::optional<SettingValue> value) {
  return Changes{{config::SettingName{std::move(table), std::move(key)}, std::move(value)}};
}

// Cases built on HAND_WRITTEN take their expected text from that same text through replaced() or
// by appending to it. A byte changed anywhere else, in a comment, a blank line or an unknown key,
// therefore fails the comparison.
std::vector<EditCase> edit_cases() {
  const std::string hand(HAND_WRITTEN);
  // Placement follows from TOML, where a key after a header belongs to that table. A new top-level
  // key must go above the first header, and above the comment that belongs to it. A table emptied
  // by a removal goes with its header and the blank line before it, unless a comment in the table
  // or on the header would be lost. Text without a final newline stays so when a key is added or
  // removed, while an added table ends with one.
  return {
      {"a changed value keeps its comment", hand, one("", "source", SettingValue("finnhub")),
       replaced(hand, "source = 'yahoo'", "source = \"finnhub\"")},
      {"a value read differently, changed", hand, one("", "every", SettingValue(std::uint64_t{30})),
       replaced(hand, "every = 1\n", "every = 30\n")},
      {"a new top-level key ends the top level", hand,
       one("", "watchlist", SettingValue(std::vector<std::string>{"AAPL", "TSLA"})),
       replaced(hand, "future_option = true\n",
                "future_option = true\nwatchlist = [\"AAPL\", \"TSLA\"]\n")},
      {"a new key ends its table", hand, one("keys", "ostrel", SettingValue("os-1")),
       replaced(hand, "other_service = 'kept'\n", "other_service = 'kept'\nostrel = \"os-1\"\n")},
      {"a removed key takes its line", hand, one("keys", "finnhub", std::nullopt),
       replaced(hand, "finnhub = \"fh-123\"  # personal\n", "")},
      {"a missing table is added at the end", hand, one("theme", "preset", SettingValue("nord")),
       hand + "\n[theme]\npreset = \"nord\"\n"},
      {"a table implied by a sub-table gets a header of its own", hand,
       one("chart", "style", SettingValue("line")), hand + "\n[chart]\nstyle = \"line\"\n"},
      {"missing tables follow the file's order", "every = 5\n",
       Changes{{{"theme", "preset"}, SettingValue("nord")},
               {{"keys", "ostrel"}, SettingValue("os")},
               {{"ui", "borders"}, SettingValue("plain")}},
       "every = 5\n\n[keys]\nostrel = \"os\"\n\n[ui]\nborders = \"plain\"\n\n[theme]\n"
       "preset = \"nord\"\n"},
      {"CRLF line ends stay CRLF", "source = \"yahoo\"\r\n[ui]\r\nnews_min_score = 5\r\n",
       Changes{{{"", "every"}, SettingValue(std::uint64_t{20})},
               {{"ui", "borders"}, SettingValue("plain")}},
       "source = \"yahoo\"\r\nevery = 20\r\n[ui]\r\nnews_min_score = 5\r\nborders = \"plain\"\r\n"},
      {"no trailing newline: a new key", "[keys]\nfinnhub = \"a\"",
       one("keys", "ostrel", SettingValue("b")), "[keys]\nfinnhub = \"a\"\nostrel = \"b\""},
      {"no trailing newline: a new table", "every = 5", one("theme", "preset", SettingValue("x")),
       "every = 5\n\n[theme]\npreset = \"x\"\n"},
      {"no trailing newline: the last key removed",
       "every = 5\n[keys]\nother = \"b\"\nfinnhub = \"a\"", one("keys", "finnhub", std::nullopt),
       "every = 5\n[keys]\nother = \"b\""},
      {"a table left empty goes with its header", "every = 5\n\n[theme]\npreset = \"nord\"\n",
       one("theme", "preset", std::nullopt), "every = 5\n"},
      {"a table left with only a comment keeps its header",
       "[theme]\n# mine\npreset = \"nord\"\n[ui]\nborders = \"plain\"\n",
       one("theme", "preset", std::nullopt), "[theme]\n# mine\n[ui]\nborders = \"plain\"\n"},
      {"a table whose header has a comment keeps it", "[theme]  # colours\npreset = \"nord\"\n",
       one("theme", "preset", std::nullopt), "[theme]  # colours\n"},
      {"a table written inline", "keys = { finnhub = \"a\", other = \"b\" }  # inline\n",
       Changes{{{"keys", "finnhub"}, SettingValue("new")},
               {{"keys", "ostrel"}, SettingValue("os")}},
       "keys = { finnhub = \"new\", other = \"b\", ostrel = \"os\" }  # inline\n"},
      {"a key removed from an inline table", "keys = { finnhub = \"a\", other = \"b\" }\n",
       one("keys", "finnhub", std::nullopt), "keys = { other = \"b\" }\n"},
      {"an empty inline table", "ui = {}\n", one("ui", "borders", SettingValue("plain")),
       "ui = { borders = \"plain\" }\n"},
      {"dotted keys stay dotted", "keys.finnhub = \"a\"\n\n[ui]\nborders = \"plain\"\n",
       one("keys", "ostrel", SettingValue("os")),
       "keys.finnhub = \"a\"\nkeys.ostrel = \"os\"\n\n[ui]\nborders = \"plain\"\n"},
      {"a top-level key above the first table and its comment",
       "# about ui\n[ui]\nborders = \"plain\"\n", one("", "source", SettingValue("alpaca")),
       "source = \"alpaca\"\n\n# about ui\n[ui]\nborders = \"plain\"\n"},
      {"a list over several lines becomes one",
       "watchlist = [\n  \"A\",  # first\n  \"B\",\n]  # end\n",
       one("", "watchlist", SettingValue(std::vector<std::string>{"C"})),
       "watchlist = [\"C\"]  # end\n"},
      {"characters before a value count as characters, not bytes",
       "keys = { \"ключ\" = \"é—ü\", finnhub = \"a\" }\n",
       one("keys", "finnhub", SettingValue("b")),
       "keys = { \"ключ\" = \"é—ü\", finnhub = \"b\" }\n"},
      {"an empty file", "", one("", "source", SettingValue("yahoo")), "source = \"yahoo\"\n"},
  };
}

TEST(EditText, ChangesOnlyTheChangedSettings) {
  for (const auto& c : edit_cases()) {
    SCOPED_TRACE(c.name);
    const auto edited = config::edit_text(c.before, c.changes);
    // ASSERT leaves the test at the first case that cannot be edited, since dereferencing the
    // result below needs a value. A mere difference in text is an EXPECT and lets the other cases
    // run.
    ASSERT_TRUE(edited.has_value()) << edited.error().full_text();
    EXPECT_EQ(*edited, c.expected);
    // The result means the old settings with the changes made, and nothing else.
    const auto before = config::parse(c.before, "before");
    const auto after = config::parse(*edited, "after");
    ASSERT_TRUE(before && after);
    // A second check that does not rest on the expected strings: the same changes applied to the
    // old settings in memory must equal what the edited text parses to. It would catch a new key
    // that landed under the wrong header even if the expected text had the same mistake.
    EXPECT_EQ(config::settings_of(*after),
              config::with_changes(config::settings_of(*before), c.changes));
  }
}

// Text that is not TOML, here a key without a value, is refused, as there is nothing sound to edit
// in place.
TEST(EditText, RefusesWhatItCannotWrite) {
  EXPECT_FALSE(config::edit_text("every = \n", one("", "every", SettingValue(std::uint64_t{5}))));
  // All bits set is 18446744073709551615, above the 9223372036854775807 that a signed 64-bit TOML
  // integer can hold. It must be refused and not wrap to a negative number.
  const auto huge = config::edit_text("", one("", "every", SettingValue(~std::uint64_t{0})));
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().full_text(), "integer out of range");
}

// Only differences may be named. The key other and news_min_score are the same on both sides and
// so must not appear in the result.
TEST(ChangesBetween, NamesEachChangedSettingWithItsNewValue) {
  config::Config before;
  before.every = 1;
  before.keys = {{"finnhub", "a"}, {"other", "b"}};
  before.ui.emplace().news_min_score = 5;
  before.theme = std::map<std::string, std::string>{{"preset", "nord"}};

  config::Config after = before;
  after.every = 30;
  after.keys.erase("finnhub");
  after.keys["ostrel"] = "os";
  after.ui->borders = "plain";
  // Dropping the whole theme table has to show up as the removal of the key it held, since a
  // change names a single setting and not a table.
  after.theme.reset();
  after.watchlist = {"TSLA"};

  const Changes expected{
      {{"", "watchlist"}, SettingValue(std::vector<std::string>{"TSLA"})},
      {{"", "every"}, SettingValue(std::uint64_t{30})},
      {{"keys", "finnhub"}, std::nullopt},
      {{"keys", "ostrel"}, SettingValue("os")},
      {{"ui", "borders"}, SettingValue("plain")},
      {{"theme", "preset"}, std::nullopt},
  };
  // The result must match in both names and values, and comparing a configuration with itself
  // gives no changes, so saving without a change has nothing to edit.
  EXPECT_EQ(config::changes_between(before, after), expected);
  EXPECT_TRUE(config::changes_between(before, before).empty());
  // In the order a whole file is written.
  std::vector<config::SettingName> order;
  // The names are collected by iterating over the changes, so this pins the container's own order.
  // It is not alphabetical: watchlist comes before every, and ui before theme. New tables are
  // added to a file in this order.
  for (const auto& [name, value] : expected) order.push_back(name);
  EXPECT_EQ(order, (std::vector<config::SettingName>{{"", "watchlist"},
                                                     {"", "every"},
                                                     {"keys", "finnhub"},
                                                     {"keys", "ostrel"},
                                                     {"ui", "borders"},
                                                     {"theme", "preset"}}));
}

}  // namespace
