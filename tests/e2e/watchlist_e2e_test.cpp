// The real program against the local chart server: a symbol added from the keyboard is fetched
// by the poller's next cycle and saved into the configuration file, and a click through the
// terminal's mouse reports switches views.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "e2e/chart_server.hpp"
#include "e2e/program_env.hpp"
#include "e2e/pty_program.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/view_tabs.hpp"

namespace {

using e2e::ChartServer;
using e2e::PtyProgram;
using e2e::row_shows;

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Started {
  ChartServer server;
  testing_support::TempDir home;
  std::string config;
  PtyProgram program{100, 30};

  explicit Started(const std::string& file_text) {
    config = home.write(".config/ostrel-tui/config.toml", file_text);
  }
  bool start() {
    return program.start(testing_support::program_binary(), {},
                         e2e::program_env(home.path(), server.url())) &&
           program.wait_until([](const std::string& s) { return row_shows(s, "AAPL", "227.55"); });
  }
  bool asked_for(const std::string& symbol) const {
    const auto log = server.requested();
    return std::find(log.begin(), log.end(), symbol) != log.end();
  }
};

TEST(WatchlistProgram, AnAddedSymbolIsFetchedAtOnceAndSaved) {
  // An hour between cycles: only the wake-up of the add can fetch the new symbol in time.
  Started s("# my list\nevery = 3600\nwatchlist = [\"AAPL\"]\n");
  ASSERT_TRUE(s.start()) << s.program.text();
  ASSERT_FALSE(s.asked_for("TSLA"));

  s.program.type("a");
  ASSERT_TRUE(s.program.wait_for_text("add symbol:")) << s.program.text();
  s.program.type("tsla\r");
  EXPECT_TRUE(s.program.wait_until([](const std::string& t) {
    return row_shows(t, "TSLA", "227.55");
  })) << s.program.text();
  EXPECT_TRUE(s.asked_for("TSLA"));
  const std::string saved = read_file(s.config);
  EXPECT_NE(saved.find("# my list\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("watchlist = [\"AAPL\", \"TSLA\"]"), std::string::npos) << saved;

  s.program.type("q");
  s.program.wait_exit();
}

TEST(WatchlistProgram, MouseReportsAreOnWhileItRunsAndAClickSwitchesTheView) {
  Started s("watchlist = [\"AAPL\"]\n");
  ASSERT_TRUE(s.start()) << s.program.text();
  EXPECT_EQ(s.program.mouse_mode(), VTERM_PROP_MOUSE_CLICK);

  const std::string screen = s.program.text();
  // At 80 columns an inactive tab may read as its number alone.
  const std::size_t number = testing_support::tab_number(views::ViewId::Table);
  auto tab = screen.find(fmt::format("{}:{}", number, views::view_title(views::ViewId::Table)));
  if (tab == std::string::npos &&
      (tab = screen.find(fmt::format(" {} ", number))) != std::string::npos) {
    ++tab;
  }
  ASSERT_NE(tab, std::string::npos);
  ASSERT_LT(tab, screen.find('\n'));
  // Columns count characters: UTF-8 continuation bytes take none.
  const auto column = static_cast<int>(
      std::count_if(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(tab),
                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  s.program.type("\x1b[<0;" + std::to_string(column + 2) + ";1M\x1b[<0;" +
                 std::to_string(column + 2) + ";1m");
  EXPECT_TRUE(s.program.wait_until([](const std::string& t) {
    return t.find(" scope ") == std::string::npos && t.find("Lo–Hi") != std::string::npos;
  })) << s.program.text();

  s.program.type("q");
  s.program.wait_exit();
  EXPECT_EQ(s.program.mouse_mode(), VTERM_PROP_MOUSE_NONE);
}

TEST(WatchlistProgram, MouseFalseLeavesTheTerminalsMouseAlone) {
  Started s("watchlist = [\"AAPL\"]\n[ui]\nmouse = false\n");
  ASSERT_TRUE(s.start()) << s.program.text();
  EXPECT_EQ(s.program.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  s.program.type("q");
  s.program.wait_exit();
}

}  // namespace
