// Editing, sorting and filtering the watchlist through key presses, against the App's state, the
// poller's holder and the configuration file the changes are saved into.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "support/process.hpp"
#include "support/test_app.hpp"

namespace {

using testing_support::char_key;
using testing_support::named_key;
using testing_support::TempDir;
using testing_support::TestApp;
using testing_support::TestAppOptions;
using Kind = tui::KeyCode::Kind;
using Strings = std::vector<std::string>;

// Characters typed one by one; a named key; a character with modifiers.
using Press = std::variant<const char*, tui::KeyEvent>;

// Feeds key presses to an App and checks that the places holding the watchlist agree: the full
// list, the rows shown after sorting and filtering, the holder the poller reads and the file on
// disk. Strings are split into single key events, and handle_key must return true for each, so a
// key that quits fails the test. Two tables of key sequences cover editing and filtering. Separate
// tests cover a file shared by two Apps, failed saves, command-line symbols, late poller results
// and sorting.
void press(TestApp& t, const std::vector<Press>& presses) {
  for (const Press& p : presses) {
    if (const auto* key = std::get_if<tui::KeyEvent>(&p)) {
      // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
      ASSERT_TRUE(t.app->handle_key(*key)) << tui::describe(*key);
      continue;
    }
    for (const char* c = std::get<const char*>(p); *c != '\0'; ++c) {
      // Each byte becomes one key, so the strings in the tables have to be plain ASCII.
      ASSERT_TRUE(t.app->handle_key(char_key(static_cast<char32_t>(*c))));
    }
  }
}

// Gives the raw text, for checks on comments and layout that a parsed configuration no longer
// shows. A file that cannot be opened reads as empty.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A test name from a case's description.
template <class Info>
std::string case_name(const Info& info) {
  // GoogleTest takes only letters, digits and underscores in these names, and they must be unique
  // within a suite. "K moves the selected row up" becomes "K_moves_the_selected_row_up".
  std::string name;
  for (const char* c = info.param.name; *c; ++c) {
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

// The two prices give the change in percent: quote(300, 290) is 10 / 290, or +3.45.
market::TickerData quote(double price, std::optional<double> prev_close) {
  market::TickerData data;
  data.quote.price = price;
  data.quote.prev_close = prev_close;
  return data;
}

// An App on AAPL, MSFT, NVDA whose configuration file lives in a fresh folder.
struct WatchlistApp {
  TempDir dir;
  std::string path =
      dir.write("config.toml", "# my list\nwatchlist = [\"AAPL\", \"MSFT\", \"NVDA\"]\n");
  TestApp t{TestAppOptions{.adjust = [this](app::AppSetup& setup) {
    setup.config_path = path;
    // The file is not loaded here, so this list has to match the text written to `path` above.
    setup.config.watchlist = {"AAPL", "MSFT", "NVDA"};
  }}};
  app::App& app = *t.app;

  // Sets the selection directly, without keys. The index counts the rows as shown, not the full
  // list, so a symbol hidden by a filter cannot be selected this way.
  void select(const std::string& symbol) {
    const auto found = std::find(app.watchlist.rows.begin(), app.watchlist.rows.end(), symbol);
    // Stops before an index one past the last row could be stored.
    ASSERT_NE(found, app.watchlist.rows.end()) << symbol;
    app.watchlist.selected = static_cast<std::size_t>(found - app.watchlist.rows.begin());
  }
};

struct EditCase {
  const char* name;
  const char* selected;  // before the keys
  std::vector<Press> presses;
  // The full list in its own order, whatever a filter hides.
  Strings symbols;           // after
  const char* selected_now;  // after
};

// Every case starts from AAPL, MSFT, NVDA. After a removal the selection goes to the row that
// moves up, or to the new last row: removing MSFT selects NVDA, removing NVDA selects MSFT. With
// the filter "a" only AAPL and NVDA are shown, so K makes these two swap places and the hidden
// MSFT stays in the middle. Under a sort order K has no effect, because the position then comes
// from the sort.
const EditCase kEditCases[] = {
    {"add upper-cases and trims",
     "AAPL",
     {"a", " tsla ", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA", "TSLA"},
     "TSLA"},
    {"commas add several, blanks and listed ones are skipped",
     "AAPL",
     {"a", "amd,,msft, ibm,", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA", "AMD", "IBM"},
     "IBM"},
    {"a listed symbol is selected instead",
     "AAPL",
     {"a", "nvda", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA"},
     "NVDA"},
    {"backspace edits the typed text",
     "AAPL",
     {"a", "amx", named_key(Kind::Backspace), "d", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA", "AMD"},
     "AMD"},
    {"esc cancels the add prompt",
     "MSFT",
     {"a", "amd", named_key(Kind::Esc)},
     {"AAPL", "MSFT", "NVDA"},
     "MSFT"},
    {"keys typed into the prompt are not actions",
     "MSFT",
     {"a", "q", named_key(Kind::Esc)},
     {"AAPL", "MSFT", "NVDA"},
     "MSFT"},
    {"enter on an empty prompt adds nothing",
     "MSFT",
     {"a", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA"},
     "MSFT"},
    {"d then y removes the selected row", "MSFT", {"d", "y"}, {"AAPL", "NVDA"}, "NVDA"},
    {"delete then y removes the last row",
     "NVDA",
     {named_key(Kind::Delete), "y"},
     {"AAPL", "MSFT"},
     "MSFT"},
    {"anything but y cancels the removal",
     "MSFT",
     {"d", named_key(Kind::Enter)},
     {"AAPL", "MSFT", "NVDA"},
     "MSFT"},
    {"K moves the selected row up", "MSFT", {"K"}, {"MSFT", "AAPL", "NVDA"}, "MSFT"},
    {"shift-down moves it down",
     "AAPL",
     {named_key(Kind::Down, tui::KeyModifiers::Shift)},
     {"MSFT", "AAPL", "NVDA"},
     "AAPL"},
    {"J on the last row changes nothing", "NVDA", {"J"}, {"AAPL", "MSFT", "NVDA"}, "NVDA"},
    {"K on the first row changes nothing", "AAPL", {"K"}, {"AAPL", "MSFT", "NVDA"}, "AAPL"},
    {"a filtered list moves past the hidden rows",
     "NVDA",
     {"/", "a", named_key(Kind::Enter), "K"},
     {"NVDA", "MSFT", "AAPL"},
     "NVDA"},
    {"a sorted list does not move", "MSFT", {"S", "K"}, {"AAPL", "MSFT", "NVDA"}, "MSFT"},
};

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, ChangesTheListThePollerAndTheFile) {
  const EditCase& c = GetParam();
  WatchlistApp w;
  w.select(c.selected);
  press(w.t, c.presses);

  EXPECT_FALSE((w.app.overlay.get<app::Prompt>() != nullptr));
  EXPECT_EQ(w.app.watchlist.symbols, c.symbols);
  // The pointer is null when no row is shown, so it is checked before it is followed.
  ASSERT_NE(w.app.watchlist.selected_symbol(), nullptr);
  EXPECT_EQ(*w.app.watchlist.selected_symbol(), c.selected_now);
  EXPECT_EQ(w.app.tasks.watchlist->read(), c.symbols);
  const bool changed = c.symbols != Strings{"AAPL", "MSFT", "NVDA"};
  // The poller is woken only for a changed list; a cancelled prompt or a move past the end must
  // leave it asleep.
  EXPECT_EQ(w.t.woken(), changed);
  // Read back from disk, so that a change held only in memory does not pass.
  auto saved = config::load_at(w.path);
  ASSERT_TRUE(saved.loaded);
  EXPECT_EQ(saved.config.watchlist, c.symbols);
  if (changed) {
    EXPECT_EQ(w.app.config.watchlist, c.symbols);
  }
}

// The case names become part of the test names, as in
// Keys/Editing.ChangesTheListThePollerAndTheFile/add_upper_cases_and_trims.
INSTANTIATE_TEST_SUITE_P(Keys, Editing, ::testing::ValuesIn(kEditCases),
                         case_name<::testing::TestParamInfo<EditCase>>);

TEST(WatchlistEditing, TheFileKeepsItsCommentsAndOtherSettings) {
  TempDir dir;
  const std::string path = dir.write("config.toml",
                                     "# prices every 30 s\n"
                                     "every = 30\n"
                                     "watchlist = [\"AAPL\", \"MSFT\"] # mine\n"
                                     "\n"
                                     "[ui]\n"
                                     "# the split view\n"
                                     "default_view = \"split\"\n");
  TestApp t{TestAppOptions{.symbols = {"AAPL", "MSFT"}, .adjust = [&](app::AppSetup& setup) {
                             setup.config_path = path;
                             setup.config = config::load_at(path).config;
                           }}};
  // AMD goes in last, moves above MSFT, then MSFT (one row down) goes.
  press(t, {"a", "amd", named_key(Kind::Enter), "K", "j", "d", "y", "S"});

  // The checks look at the raw text because a save that wrote the file afresh from the parsed
  // settings would lose the comments.
  const std::string text = read_file(path);
  EXPECT_NE(text.find("# prices every 30 s\nevery = 30\n"), std::string::npos) << text;
  EXPECT_NE(text.find("watchlist = [\"AAPL\", \"AMD\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("# the split view\ndefault_view = \"split\"\n"), std::string::npos) << text;
  // S comes last in the key sequence, since K does not move rows once a sort order is on.
  EXPECT_NE(text.find("sort = \"symbol\""), std::string::npos) << text;
  EXPECT_EQ(t.app->notice, std::nullopt);
}

// Two instances on one file, and an editor in between: each edit is made to the list the file
// holds when it is saved, and the list on screen then is the file's.
TEST(WatchlistEditing, EditsApplyToTheListOnDiskAndTheScreenFollowsIt) {
  TempDir dir;
  const std::string path = dir.write("config.toml", "watchlist = [\"AAPL\", \"IBM\", \"MSFT\"]\n");
  // Each instance reads the file when it is made. Both are made before the first edit, so they
  // start with the same three symbols.
  const auto instance = [&] {
    return std::make_unique<TestApp>(
        TestAppOptions{.symbols = {"AAPL", "IBM", "MSFT"}, .adjust = [&](app::AppSetup& setup) {
                         setup.config_path = path;
                         setup.config = config::load_at(path).config;
                       }});
  };
  const auto a = instance();
  const auto b = instance();
  const auto on_file = [&] {
    // Brings the symbols into the App's form, so that a hand-written "tsla" compares equal to
    // TSLA.
    return config::watchlist_symbols(config::load_at(path).config.watchlist);
  };
  // The symbol must be among the rows; otherwise the index ends up one past the last.
  const auto select = [](TestApp& t, const std::string& symbol) {
    const auto& rows = t.app->watchlist.rows;
    t.app->watchlist.selected =
        static_cast<std::size_t>(std::find(rows.begin(), rows.end(), symbol) - rows.begin());
  };

  press(*a, {"a", "amzn", named_key(Kind::Enter)});
  EXPECT_EQ(on_file(), (Strings{"AAPL", "IBM", "MSFT", "AMZN"}));

  // B never saw AMZN: its removal of IBM keeps it, and B now shows it.
  select(*b, "IBM");
  press(*b, {"d", "y"});
  // The file held AAPL, IBM, MSFT, AMZN. Writing B's own list without IBM would have left AAPL and
  // MSFT and lost AMZN.
  EXPECT_EQ(on_file(), (Strings{"AAPL", "MSFT", "AMZN"}));
  EXPECT_EQ(b->app->watchlist.symbols, on_file());
  EXPECT_EQ(b->app->tasks.watchlist->read(), on_file());

  // A still shows IBM: moving AMZN up past MSFT does not bring IBM back, and A's rows follow.
  select(*a, "AMZN");
  press(*a, {"K"});
  EXPECT_EQ(on_file(), (Strings{"AAPL", "AMZN", "MSFT"}));
  EXPECT_EQ(a->app->watchlist.symbols, on_file());
  // AMZN was at index 3 on A's old screen and is at index 1 now, so the selection has to follow
  // the symbol and not the number.
  EXPECT_EQ(*a->app->watchlist.selected_symbol(), "AMZN");

  // A symbol added by hand in an editor stays through the next edit.
  dir.write("config.toml", "watchlist = [\"AAPL\", \"AMZN\", \"MSFT\", \"tsla\"]  # by hand\n");
  press(*b, {"a", "nflx", named_key(Kind::Enter)});
  EXPECT_EQ(on_file(), (Strings{"AAPL", "AMZN", "MSFT", "TSLA", "NFLX"}));
  EXPECT_EQ(b->app->watchlist.symbols, on_file());
  EXPECT_EQ(b->app->notice, std::nullopt);
}

TEST(WatchlistEditing, AFailedSaveSaysSoAndKeepsTheChange) {
  TempDir dir;
  // A plain file used as a folder makes the save fail whatever the user's permissions are.
  const std::string blocker = dir.write("file", "");
  TestApp t{TestAppOptions{.adjust = [&](app::AppSetup& setup) {
    setup.config_path = blocker + "/config.toml";  // below a file: cannot be written
  }}};
  press(t, {"a", "amd", named_key(Kind::Enter)});

  EXPECT_EQ(t.app->watchlist.symbols, (Strings{"AAPL", "MSFT", "NVDA", "AMD"}));
  // The poller follows the list on screen even though the file does not.
  EXPECT_EQ(t.app->tasks.watchlist->read(), t.app->watchlist.symbols);
  ASSERT_TRUE(t.app->notice);
  // Only the start is compared, as the reason after it can vary.
  EXPECT_TRUE(t.app->notice->starts_with("could not save the watchlist: ")) << *t.app->notice;
  // The configuration still tells what the file holds.
  EXPECT_TRUE(t.app->config.watchlist.empty());
  // The notice stays until the next key press.
  press(t, {"j"});
  EXPECT_EQ(t.app->notice, std::nullopt);
}

TEST(WatchlistEditing, SymbolsFromTheCommandLineAreNotSavedOverTheFile) {
  TempDir dir;
  const std::string path = dir.write("config.toml", "watchlist = [\"AAPL\"]\n");
  TestApp t{TestAppOptions{.symbols = {"IBM"}, .adjust = [&](app::AppSetup& setup) {
                             setup.config_path = path;
                             setup.config = config::load_at(path).config;
                             config::CommandLine command_line;
                             command_line.symbols = {"ibm"};
                             // The resolved settings carry the command line's symbols in place of
                             // the file's AAPL.
                             setup.resolved = config::resolve(setup.config, command_line);
                           }}};
  press(t, {"a", "amd", named_key(Kind::Enter)});
  // Editing still works for this run, on screen and for the poller; only the saving is left out.
  EXPECT_EQ(t.app->watchlist.symbols, (Strings{"IBM", "AMD"}));
  EXPECT_EQ(t.app->tasks.watchlist->read(), t.app->watchlist.symbols);
  EXPECT_EQ(t.app->notice, "watchlist from the command line: changes are not saved");
  // The raw text is compared, so even a rewrite with the same meaning would fail.
  EXPECT_EQ(read_file(path), "watchlist = [\"AAPL\"]\n");
}

TEST(WatchlistEditing, AddedRowsWaitForDataAndRemovedOnesForgetTheirs) {
  WatchlistApp w;
  // One symbol gets a price and the other an error, so that both kinds of stored result have to be
  // forgotten.
  w.t.deliver(poller::Data{"MSFT", quote(300, 290)});
  w.t.deliver(poller::SymbolError{"NVDA", "unknown symbol"});
  w.select("MSFT");
  press(w.t, {"d", "y"});
  w.select("NVDA");
  press(w.t, {"d", "y"});
  EXPECT_FALSE(w.app.board.tickers.contains("MSFT"));
  EXPECT_TRUE(w.app.board.symbol_errors.empty());

  // Results of a cycle that started before the removal do not bring them back.
  w.t.deliver(poller::Data{"MSFT", quote(301, 290)});
  w.t.deliver(poller::SymbolError{"NVDA", "unknown symbol"});
  EXPECT_FALSE(w.app.board.tickers.contains("MSFT"));
  EXPECT_TRUE(w.app.board.symbol_errors.empty());

  press(w.t, {"a", "msft", named_key(Kind::Enter)});
  EXPECT_FALSE(w.app.board.tickers.contains("MSFT"));  // shown as loading until the next cycle
  w.t.deliver(poller::Data{"MSFT", quote(302, 290)});
  // Neither the old 300 nor the late 301 came back with the symbol; the first price after the
  // adding is the one shown.
  EXPECT_EQ(w.app.board.tickers.at("MSFT").quote.price, 302);
}

TEST(WatchlistEditing, ThePromptTakesPastedTextWithoutControls) {
  WatchlistApp w;
  press(w.t, {"a"});
  // The line break and the escape character are dropped, but the printable "[31m" behind the
  // escape stays and is upper-cased with the rest. The comma still separates the two symbols.
  EXPECT_TRUE(w.app.paste_into_prompt("amd,\r\nibm\x1b[31m"));
  press(w.t, {named_key(Kind::Enter)});
  EXPECT_EQ(w.app.watchlist.symbols, (Strings{"AAPL", "MSFT", "NVDA", "AMD", "IBM[31M"}));
  // Enter has closed the prompt, so the paste is refused and the caller is told so.
  EXPECT_FALSE(w.app.paste_into_prompt("x"));
}

// Δ%: AAPL -9.09, MSFT +3.45, NVDA none (an error), TSLA +50 at the lowest price.
struct SortedApp : WatchlistApp {
  SortedApp() {
    // TSLA has to be listed before its price is delivered, because results for unlisted symbols
    // are dropped.
    press(t, {"a", "tsla", named_key(Kind::Enter)});
    t.deliver(poller::Data{"AAPL", quote(100, 110)});
    t.deliver(poller::Data{"MSFT", quote(300, 290)});
    t.deliver(poller::SymbolError{"NVDA", "unknown symbol"});
    t.deliver(poller::Data{"TSLA", quote(30, 20)});
    // Adding TSLA selected it, so the selection is put back on MSFT for the tests.
    select("MSFT");
  }
};

TEST(WatchlistSorting, SSteppsThroughTheOrdersAndTheSelectionFollowsItsSymbol) {
  struct Step {
    config::SortOrder sort;
    Strings rows;
  };
  // The list starts in its own order and five presses lead back to it. NVDA has no price, so it
  // comes last when sorting by change in either direction as well as by price.
  const Step steps[] = {
      {config::SortOrder::Symbol, {"AAPL", "MSFT", "NVDA", "TSLA"}},
      {config::SortOrder::ChangeFalling, {"TSLA", "MSFT", "AAPL", "NVDA"}},
      {config::SortOrder::ChangeRising, {"AAPL", "MSFT", "TSLA", "NVDA"}},
      {config::SortOrder::Price, {"MSFT", "AAPL", "TSLA", "NVDA"}},
      {config::SortOrder::List, {"AAPL", "MSFT", "NVDA", "TSLA"}},
  };
  SortedApp s;
  for (const Step& step : steps) {
    press(s.t, {"S"});
    EXPECT_EQ(s.app.watchlist.sort, step.sort);
    EXPECT_EQ(s.app.watchlist.rows, step.rows) << config::sort_name(step.sort);
    // Sorting by price moves MSFT from index 1 to 0, so keeping the index would select AAPL.
    EXPECT_EQ(*s.app.watchlist.selected_symbol(), "MSFT");
    // Each press saves the new order, including the return to the list's own.
    EXPECT_EQ(config::load_at(s.path).config.ui->sort, config::sort_name(step.sort));
  }
  // Sorting rearranges only the rows; the list itself keeps its order.
  EXPECT_EQ(s.app.watchlist.symbols, (Strings{"AAPL", "MSFT", "NVDA", "TSLA"}));
}

TEST(WatchlistSorting, NewPricesReorderTheRowsAndTheSelectionStays) {
  SortedApp s;
  press(s.t, {"S", "S"});  // Δ% falling
  // From 110 to 200 is about +82 %, which puts AAPL ahead of TSLA's +50 and pushes MSFT from index
  // 1 to 2.
  s.t.deliver(poller::Data{"AAPL", quote(200, 110)});
  EXPECT_EQ(s.app.watchlist.rows, (Strings{"AAPL", "TSLA", "MSFT", "NVDA"}));
  EXPECT_EQ(*s.app.watchlist.selected_symbol(), "MSFT");
  // left/right in the News view step through the rows as shown.
  s.app.view = views::ViewId::News;
  press(s.t, {named_key(Kind::Left)});
  // In the list's own order the symbol before MSFT would be AAPL.
  EXPECT_EQ(*s.app.watchlist.selected_symbol(), "TSLA");
}

TEST(WatchlistSorting, TheOrderIsReadFromTheConfiguration) {
  TestApp t{TestAppOptions{.adjust = [](app::AppSetup& setup) {
    config::Config file;
    // Written in capitals to show that the name is read without regard to case.
    file.ui.emplace().sort = "SYMBOL";
    setup.resolved = config::resolve(file);
  }}};
  EXPECT_EQ(t.app->watchlist.sort, config::SortOrder::Symbol);
  EXPECT_EQ(t.app->watchlist.rows, (Strings{"AAPL", "MSFT", "NVDA"}));
}

struct FilterCase {
  const char* name;
  std::vector<Press> presses;
  Strings rows;
  // The text as typed: "Ms" keeps its case although it matches MSFT.
  std::string filter;
  bool prompt_open;
};

// The filter matches anywhere in a symbol, so "a" keeps NVDA as well as AAPL. Opening the prompt
// again goes on from the kept text: another "a" makes "aa", which only AAPL contains.
const FilterCase kFilterCases[] = {
    {"typing narrows at once", {"/", "a"}, {"AAPL", "NVDA"}, "a", true},
    {"case is ignored", {"/", "Ms"}, {"MSFT"}, "Ms", true},
    {"enter keeps the filter", {"/", "n", named_key(Kind::Enter)}, {"NVDA"}, "n", false},
    {"esc clears it", {"/", "n", named_key(Kind::Esc)}, {"AAPL", "MSFT", "NVDA"}, "", false},
    {"a kept filter is edited again",
     {"/", "a", named_key(Kind::Enter), "/", "a"},
     {"AAPL"},
     "aa",
     true},
    {"esc clears a kept filter",
     {"/", "a", named_key(Kind::Enter), "/", named_key(Kind::Esc)},
     {"AAPL", "MSFT", "NVDA"},
     "",
     false},
    {"backspace widens it", {"/", "aa", named_key(Kind::Backspace)}, {"AAPL", "NVDA"}, "a", true},
    {"nothing matches", {"/", "zz", named_key(Kind::Enter)}, {}, "zz", false},
};

class Filtering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filtering, NarrowsTheRows) {
  const FilterCase& c = GetParam();
  WatchlistApp w;
  press(w.t, c.presses);
  EXPECT_EQ(w.app.watchlist.rows, c.rows);
  EXPECT_EQ(w.app.watchlist.filter, c.filter);
  EXPECT_EQ((w.app.overlay.get<app::Prompt>() != nullptr), c.prompt_open);
  // A filter only hides rows; the list keeps all its symbols.
  EXPECT_EQ(w.app.watchlist.symbols, (Strings{"AAPL", "MSFT", "NVDA"}));
  if (c.rows.empty()) {
    // With no row left there is no selected symbol, so code that acts on the selection has to
    // expect null.
    EXPECT_EQ(w.app.watchlist.selected_symbol(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Filtering, ::testing::ValuesIn(kFilterCases),
                         case_name<::testing::TestParamInfo<FilterCase>>);

TEST(WatchlistFiltering, AnEmptyResultSendsNoFeedRequestAndKeysStaySafe) {
  WatchlistApp w;
  press(w.t, {"/", "zz", named_key(Kind::Enter)});
  // The feed request is for the selected symbol, and here there is none.
  w.app.request_active_feed();
  EXPECT_TRUE(w.t.sent().empty());
  // Nothing to act on: these must neither crash nor change the list.
  press(w.t, {"j", "k", "K", "J", "g", "G", named_key(Kind::PageDown), "d", "y"});
  EXPECT_EQ(w.app.watchlist.symbols, (Strings{"AAPL", "MSFT", "NVDA"}));
}

TEST(WatchlistFiltering, AddingAHiddenSymbolClearsTheFilterToSelectIt) {
  WatchlistApp w;
  // The filter "a" hides MSFT, which is already listed. Entering it adds nothing and only selects
  // it, and that needs its row to be visible.
  press(w.t, {"/", "a", named_key(Kind::Enter), "a", "msft", named_key(Kind::Enter)});
  EXPECT_EQ(w.app.watchlist.filter, "");
  EXPECT_EQ(*w.app.watchlist.selected_symbol(), "MSFT");
}

}  // namespace
