// The real program in a terminal against a local chart server: the first frame fills the
// watchlist, the digit keys switch views, the key help opens and closes, and every way out leaves
// the terminal as it was found, with the right exit status.

#include <gtest/gtest.h>

#include "e2e/chart_server.hpp"
#include "e2e/program_env.hpp"
#include "e2e/pty_program.hpp"
#include "support/env.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/view_tabs.hpp"

namespace {

using namespace std::chrono_literals;
using e2e::PtyProgram;

using e2e::ChartServer;
using e2e::row_shows;

class Dashboard : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.write(".config/ostrel-tui/config.toml", "watchlist = [\"AAPL\", \"MSFT\"]\n");
    ASSERT_TRUE(program_.start(testing_support::program_binary(), {},
                               e2e::program_env(home_.path(), server_.url())));
    // The first frame with both rows of the table filled from the server.
    ASSERT_TRUE(program_.wait_until([](const std::string& screen) {
      return row_shows(screen, "AAPL", "227.55") && row_shows(screen, "MSFT", "227.55");
    })) << program_.text();
    EXPECT_TRUE(program_.alternate_screen());
    EXPECT_FALSE(program_.cursor_visible());
    EXPECT_FALSE(program_.cooked());
  }

  // The program ended by itself with `status` and left the terminal restored.
  void expect_exit(int status) {
    const int wait_status = program_.wait_exit();
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == status) << wait_status;
    expect_restored();
  }
  void expect_restored() {
    EXPECT_FALSE(program_.alternate_screen());
    EXPECT_TRUE(program_.cursor_visible());
    EXPECT_TRUE(program_.cooked());
  }

  ChartServer server_;
  testing_support::TempDir home_;
  PtyProgram program_{120, 36};
};

TEST_F(Dashboard, FirstFrameShowsHeaderTabsAndThePanels) {
  const std::string screen = program_.text();
  EXPECT_NE(screen.find(" ostrel-tui · yahoo "), std::string::npos) << screen;
  EXPECT_NE(screen.find(testing_support::view_tabs()), std::string::npos);
  EXPECT_NE(screen.find("ostrel: no key (s)"), std::string::npos);
  EXPECT_NE(screen.find("Watchlist"), std::string::npos);
  program_.type("q");
  expect_exit(0);
}

TEST_F(Dashboard, DigitsSwitchViewsAndHelpOpensAndCloses) {
  using testing_support::view_digit;
  program_.type(std::string(1, view_digit(views::ViewId::Chart)));
  EXPECT_TRUE(program_.wait_for_text("c style · m sma · i rsi")) << program_.text();
  program_.type(std::string(1, view_digit(views::ViewId::Table)));
  EXPECT_TRUE(program_.wait_until([](const std::string& s) {
    return s.find(" style ") == std::string::npos && s.find(" scope ") == std::string::npos;
  })) << program_.text();

  program_.type("?");
  EXPECT_TRUE(program_.wait_for_text("this help")) << program_.text();
  EXPECT_NE(program_.text().find(" Keys "), std::string::npos);
  program_.type("\x1b");
  EXPECT_TRUE(program_.wait_until([](const std::string& s) {
    return s.find("this help") == std::string::npos;
  })) << program_.text();
  std::this_thread::sleep_for(200ms);  // a second Esc must not read as Alt+Esc
  program_.type("\x1b");
  expect_exit(0);
}

TEST_F(Dashboard, CtrlCQuits) {
  program_.type("?");
  ASSERT_TRUE(program_.wait_for_text("this help"));
  program_.type("\x03");
  expect_exit(0);
}

TEST_F(Dashboard, SigtermEndsTheProgramWithTheTerminalRestored) {
  kill(program_.pid(), SIGTERM);
  const int wait_status = program_.wait_exit();
  EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGTERM) << wait_status;
  expect_restored();
}

// A paste is one event: a pasted q does not quit, j/k/space/digits do not move or switch; a mouse
// report's digits do not switch views either.
TEST_F(Dashboard, PastesAndMouseReportsNeverActAsKeys) {
  ASSERT_NE(program_.text().find(" scope "), std::string::npos) << "the Split view's hints";
  program_.type("\x1b[200~q jk 3\r\n4\x1b[201~");
  program_.type("\x1b[<0;10;3M\x1b[<0;10;3m\x1b[I\x1b[O");
  program_.type("?");  // a key after them still works
  ASSERT_TRUE(program_.wait_for_text("this help")) << program_.text();
  program_.type("?");
  // The help closed over the Split view (its footer hints) and nothing else changed.
  EXPECT_TRUE(program_.wait_until([](const std::string& s) {
    return s.find("this help") == std::string::npos && s.find(" scope ") != std::string::npos;
  })) << program_.text();
  program_.type("q");
  expect_exit(0);
}

TEST(DashboardStart, ATerminalThatCannotMoveTheCursorIsRefused) {
  testing_support::TempDir home;
  home.write(".config/ostrel-tui/config.toml", "watchlist = [\"AAPL\"]\n");
  PtyProgram program{80, 24};
  ASSERT_TRUE(program.start(testing_support::program_binary(), {},
                            {{"HOME", home.path()},
                             {"XDG_CONFIG_HOME", home.path() + "/.config"},
                             {"YAHOO_API_URL", "http://127.0.0.1:1"},
                             {"TERM", "dumb"}}));
  const int wait_status = program.wait_exit();
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 1) << wait_status;
  EXPECT_NE(program.text().find("Error: terminal \"dumb\" cannot move the cursor"),
            std::string::npos)
      << program.text();
  EXPECT_NE(program.text().find("--once"), std::string::npos);
  EXPECT_FALSE(program.alternate_screen());
  EXPECT_TRUE(program.cooked());
}

TEST(DashboardStart, WithoutATerminalItSaysSoAndFails) {
  testing_support::TempDir home;
  home.write(".config/ostrel-tui/config.toml", "watchlist = [\"AAPL\"]\n");
  const auto result =
      testing_support::run_process(testing_support::program_binary(), {},
                                   {{"HOME", home.path()},
                                    {"XDG_CONFIG_HOME", home.path() + "/.config"},
                                    {"YAHOO_API_URL", std::string("http://127.0.0.1:1")}});
  // Standard output is a pipe here: one line that points to --once, and no escape codes in it.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "Error: standard output is not a terminal; the dashboard needs one (use --once for "
            "output to a file or a pipe)\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
