// A configuration file changed on disk while the program runs takes effect: what the file now
// says is applied, what it does not change stays as the user set it, and nothing is written.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "support/process.hpp"
#include "support/read_file.hpp"
#include "support/test_app.hpp"

namespace {

using testing_support::char_key;
using testing_support::TempDir;
using testing_support::TestApp;
using testing_support::TestAppOptions;
using Strings = std::vector<std::string>;

// Overwrites the configuration file under a running App and checks what the App makes of the new
// text. The changed text is loaded and handed to App::reload on the test's own thread, so the
// checks can follow an edit at once. They read the App's state, the holders its tasks read from
// and the notice shown to the user. The table test starts a fresh App for each case, so no edit
// carries over to the next.
constexpr const char* STARTED_WITH =
    "watchlist = [\"AAPL\", \"MSFT\"]\nevery = 15\n\n[alerts]\nAAPL = { above = 200 }\n";

// An App started from STARTED_WITH, with `command_line` winning over the file.
struct RunningApp {
  // The adjust callback reads `path` through `this` while `t` is still being built, which works
  // because `path` is declared before `t`.
  explicit RunningApp(config::CommandLine command_line = {})
      : t{TestAppOptions{.symbols = {"AAPL", "MSFT"},
                         .adjust = [this, command_line](app::AppSetup& setup) {
                           setup.config_path = path;
                           setup.config = config::load_at(path).config;
                           setup.command_line = command_line;
                           setup.resolved = config::resolve(setup.config, command_line);
                           // With "ibm" on the command line the App starts on the resolved list
                           // instead of the AAPL and MSFT given above.
                           if (!command_line.symbols.empty())
                             setup.symbols = setup.resolved.watchlist;
                         }}} {}

  // The file as an editor leaves it, then the reload the watch would start.
  void edit(const std::string& text) {
    dir.write("config.toml", text);
    std::ostringstream diagnostics;  // what start-up would print; the App says it its own way
    app.reload(config::load_at(path, diagnostics));
  }

  // The order of these members matters: `path` needs `dir`, the callback inside `t` needs `path`,
  // and `app` refers to an object `t` owns.
  TempDir dir;
  std::string path = dir.write("config.toml", STARTED_WITH);
  TestApp t;
  app::App& app = *t.app;
};

struct ReloadCase {
  const char* name;
  // This replaces the whole file, so a setting the text leaves out is gone from it.
  std::string file;  // written over STARTED_WITH
  std::function<void(RunningApp&)> check;
};

TEST(Reload, WhatTheFileNowSaysTakesEffect) {
  const std::vector<ReloadCase> cases{
      {"the watchlist, for the rows and the poller", "watchlist = [\"AAPL\", \"tsla\"]\n",
       [](RunningApp& r) {
         EXPECT_EQ(r.app.watchlist.symbols, (Strings{"AAPL", "TSLA"}));
         EXPECT_EQ(r.app.watchlist.rows, (Strings{"AAPL", "TSLA"}));
         // The poller takes its symbols from this holder, so it has to change together with the
         // rows.
         EXPECT_EQ(r.app.tasks.watchlist->read(), (Strings{"AAPL", "TSLA"}));
         EXPECT_TRUE(r.t.woken());
       }},
      {"alerts: a changed limit, a new one, a removed one",
       "watchlist = [\"AAPL\", \"MSFT\"]\n[alerts.MSFT]\nbelow = 300\n",
       [](RunningApp& r) {
         // The old text limited AAPL to 200 and the new one names only MSFT, so the limits are
         // replaced and not merged.
         EXPECT_FALSE(r.app.alerts.limits.contains("AAPL"));
         ASSERT_TRUE(r.app.alerts.limits.contains("MSFT"));
         EXPECT_EQ(r.app.alerts.limits.at("MSFT").below, 300.0);
       }},
      {"the poll interval", "watchlist = [\"AAPL\", \"MSFT\"]\nevery = 30\n",
       [](RunningApp& r) { EXPECT_EQ(r.app.tasks.every->read(), std::chrono::seconds(30)); }},
      {"the period", "watchlist = [\"AAPL\", \"MSFT\"]\nrange = \"1y\"\ninterval = \"1d\"\n",
       [](RunningApp& r) {
         EXPECT_EQ(r.app.chart.range, market::Range::Y1);
         EXPECT_EQ(r.app.chart.interval, market::Interval::D1);
         EXPECT_EQ(r.app.tasks.period->read(), r.app.chart.period());
       }},
      {"the theme", "watchlist = [\"AAPL\", \"MSFT\"]\n[theme]\npreset = \"nord\"\n",
       [](RunningApp& r) { EXPECT_EQ(r.app.theme_name, "nord"); }},
      {"chart settings and row order",
       "watchlist = [\"AAPL\", \"MSFT\"]\n[chart]\nstyle = \"line\"\nrsi = false\n"
       "[ui]\nsort = \"symbol\"\n",
       [](RunningApp& r) {
         EXPECT_TRUE(r.app.chart.line_chart);
         EXPECT_FALSE(r.app.chart.show_rsi);
         // The [chart] table does not mention the SMA, so it stays on while its neighbours change.
         EXPECT_TRUE(r.app.chart.show_sma);
         EXPECT_EQ(r.app.watchlist.sort, config::SortOrder::Symbol);
       }},
      {"key bindings", "watchlist = [\"AAPL\", \"MSFT\"]\n[keybindings]\nquit = \"x\"\n",
       [](RunningApp& r) {
         EXPECT_FALSE(r.app.handle_key(char_key(U'x')));  // asks to quit
       }},
      {"the source and its key",
       "watchlist = [\"AAPL\", \"MSFT\"]\nsource = \"finnhub\"\n[keys]\nfinnhub = \"fh-1\"\n",
       [](RunningApp& r) { EXPECT_EQ(r.app.source_name, "finnhub"); }},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunningApp r;
    // Called for its effect: it uses up a wake left from start-up, so that a later woken() tells
    // of the reload alone.
    r.t.woken();
    r.edit(c.file);
    EXPECT_EQ(r.app.notice, "config.toml changed: applied");
    c.check(r);
    // Comparing the whole configuration also catches a setting that was applied but not stored.
    EXPECT_EQ(r.app.config, config::load_at(r.path).config);
    EXPECT_EQ(testing_support::read_file(r.path), c.file);  // nothing written
  }
}

TEST(Reload, WhatTheFileDoesNotChangeStaysAsSetWhileRunning) {
  RunningApp r;
  ASSERT_TRUE(r.app.handle_key(char_key(U'i')));  // the RSI panel off, by key
  ASSERT_FALSE(r.app.chart.show_rsi);
  // STARTED_WITH ends inside [alerts], so added settings need a table header of their own. Neither
  // text mentions the RSI, so the reload finds no change there and must leave the user's choice.
  r.edit(std::string(STARTED_WITH) + "\n[ui]\nbell = false\n");
  EXPECT_FALSE(r.app.chart.show_rsi);
  // Proves that the reload took effect, so the RSI panel did not stay off merely because the edit
  // was ignored.
  EXPECT_FALSE(r.app.resolved.bell);
}

TEST(Reload, SymbolsFromTheCommandLineWinOverTheFile) {
  config::CommandLine command_line;
  command_line.symbols = {"ibm"};
  RunningApp r(command_line);
  r.edit("watchlist = [\"TSLA\"]\nevery = 30\n");
  EXPECT_EQ(r.app.watchlist.symbols, (Strings{"IBM"}));
  // Only the watchlist is held by the command line; the rest of the same edit still applies.
  EXPECT_EQ(r.app.tasks.every->read(), std::chrono::seconds(30));
}

TEST(Reload, AFileThatCannotBeReadKeepsTheRunningSettings) {
  RunningApp r;
  const config::Config before = r.app.config;
  // The array is never closed and `every` has no value, so this does not parse as TOML.
  r.edit("watchlist = [\"AAPL\"\nevery = \n");
  EXPECT_EQ(r.app.config, before);
  EXPECT_EQ(r.app.watchlist.symbols, (Strings{"AAPL", "MSFT"}));
  ASSERT_TRUE(r.app.notice);
  // The text between the parentheses is the reason for the failure; only the words around it are
  // fixed here.
  EXPECT_TRUE(r.app.notice->starts_with("config.toml changed but cannot be read ("))
      << *r.app.notice;
  EXPECT_TRUE(r.app.notice->ends_with("): keeping the running settings")) << *r.app.notice;
}

TEST(Reload, AnOpenSettingsWindowKeepsWhatTheUserTypedAndSaysTheFileChanged) {
  RunningApp r;
  r.app.open_settings();
  auto& settings = testing_support::open_overlay<app::SettingsState>(r.app);
  // The file says 15 before and after the edit, so a window filled again from the file would lose
  // the 45.
  settings.every_text = "45";
  r.edit(std::string(STARTED_WITH) + "\n[theme]\npreset = \"nord\"\n");
  // Looked up again, because a reload that replaced the overlay would leave the first reference
  // dangling.
  auto& still = testing_support::open_overlay<app::SettingsState>(r.app);
  EXPECT_EQ(still.every_text, "45");
  EXPECT_EQ(still.status, "config.toml changed on disk; Save writes only the rows you changed");
}

}  // namespace
