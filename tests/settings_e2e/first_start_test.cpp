// The first start of the real program in a terminal: without a configuration file the settings
// window greets the user; the choices made there are saved to a private file, take effect at
// once, and are what the next start runs with.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "config/config.hpp"
#include "e2e/pty_program.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "theme/presets.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::PtyProgram;

// The bytes a terminal sends for the arrow keys: escape, a bracket and a letter. The hex escape
// ends at the bracket, as that is no hex digit.
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kRight = "\x1b[C";
constexpr std::string_view kEnter = "\r";
// Terminals commonly send DEL for Backspace, not the control character 0x08.
constexpr std::string_view kBackspace = "\x7f";

// Runs the program with a temporary home directory that lasts for the whole test, so a second
// start finds the file which the first one saved.
class FirstStart : public testing::Test {
 protected:
  // HOME and XDG_CONFIG_HOME lead to the same .config directory, the one config_file() looks in.
  // The no_proxy entry keeps the local addresses from being sent through a proxy set on the
  // machine.
  std::map<std::string, std::string> environment() const {
    // Every service points at a closed port: the screen under test needs no prices.
    const std::string nowhere = "http://127.0.0.1:1";
    return {{"HOME", home_.path()},       {"XDG_CONFIG_HOME", home_.path() + "/.config"},
            {"YAHOO_API_URL", nowhere},   {"FINNHUB_API_URL", nowhere},
            {"ALPACA_DATA_URL", nowhere}, {"OSTREL_API_URL", nowhere},
            {"FINNHUB_API_KEY", ""},      {"APCA_API_KEY_ID", ""},
            {"APCA_API_SECRET_KEY", ""},  {"OSTREL_API_KEY", ""},
            {"TERM", "xterm-256color"},   {"no_proxy", "127.0.0.1,localhost"}};
  }

  // Presses Down until the row labelled `label` is selected.
  static bool select(PtyProgram& program, const std::string& label) {
    const auto selected = [&](const std::string& s) {
      return s.find("▶ " + label) != std::string::npos;
    };
    // The window has nine rows, so nine presses are enough to reach the last from the first. It
    // goes down only, and the test asks for its rows from top to bottom.
    for (int i = 0; i < 9 && !selected(program.text()); ++i) {
      program.type(kDown);
      // Waits for the redraw before the next press. A row that is only passed on the way does not
      // match and can use up the full second: from "Finnhub key" to "Poll every" takes four
      // presses, three of them waiting in vain.
      program.wait_until(selected, std::chrono::milliseconds(1000));
    }
    return selected(program.text());
  }

  fs::path config_file() const { return fs::path(home_.path()) / ".config/ostrel-tui/config.toml"; }

  testing_support::TempDir home_;
};

TEST_F(FirstStart, WelcomeEditSaveAndStartAgain) {
  // Taken from the preset list, so the test holds whatever the themes are called: one press of
  // Right must lead to the preset after the default.
  const std::string next_theme(theme::presets::step_preset(theme::presets::DEFAULT_NAME, +1));
  {
    // The inner block ends the first program before its file is examined and the second one is
    // started.
    PtyProgram program(100, 36);
    ASSERT_TRUE(program.start(testing_support::program_binary(), {}, environment()));
    ASSERT_TRUE(program.wait_for_text("Welcome to ostrel-tui.")) << program.text();
    EXPECT_TRUE(program.wait_for_text("config: ~/.config/ostrel-tui/config.toml"))
        << program.text();

    program.type(kRight);  // yahoo -> finnhub
    ASSERT_TRUE(program.wait_for_text("‹ finnhub ›")) << program.text();

    ASSERT_TRUE(select(program, "Finnhub key"));
    program.type(kEnter);
    // Without its blanks this is myfinnhubkey1234, exactly 16 characters, the shortest key whose
    // last four are shown. One character less and the wait for "1234" would fail.
    program.type("my finnhub key 1234");  // a pasted key: its blanks are dropped
    program.type(kEnter);
    ASSERT_TRUE(program.wait_for_text("••••••1234")) << program.text();
    EXPECT_EQ(program.text().find("myfinnhubkey"), std::string::npos);

    ASSERT_TRUE(select(program, "Poll every"));
    program.type(kEnter);
    // The field opens with the current interval in it. The two Backspaces remove up to two digits;
    // otherwise 30 would be typed behind them.
    program.type(kBackspace);
    program.type(kBackspace);
    program.type("30");
    program.type(kEnter);
    ASSERT_TRUE(program.wait_for_text("30s price refresh")) << program.text();

    ASSERT_TRUE(select(program, "News opens"));
    program.type(kRight);
    ASSERT_TRUE(program.wait_for_text("‹ original ›")) << program.text();

    ASSERT_TRUE(select(program, "Theme"));
    program.type(kRight);
    ASSERT_TRUE(program.wait_for_text("‹ " + next_theme + " ›")) << program.text();

    ASSERT_TRUE(select(program, "[ Save and close ]"));
    program.type(kEnter);
    // Both conditions are checked on the same screen: the settings are gone and the new source is
    // named, without a restart.
    ASSERT_TRUE(program.wait_until([](const std::string& s) {
      return s.find("Price source") == std::string::npos &&
             s.find("· finnhub ") != std::string::npos;
    })) << program.text();

    program.type("q");
    const int status = program.wait_exit();
    // The exit code has a meaning only if the program ended by itself and not by a signal, so
    // WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  struct stat info {};
  ASSERT_EQ(::stat(config_file().c_str(), &info), 0);
  // The mask drops the file type bits. The file holds API keys as plain text, so nobody but the
  // owner may read it.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto loaded = config::load_at(config_file());
  ASSERT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.config.source, "finnhub");
  EXPECT_EQ(loaded.config.every, 30u);
  EXPECT_EQ(loaded.config.news_open, "original");
  // The whole map is compared, so key rows that were left alone must not appear in the file as
  // empty entries.
  EXPECT_EQ(loaded.config.keys,
            (std::map<std::string, std::string>{{"finnhub", "myfinnhubkey1234"}}));
  EXPECT_EQ(loaded.config.theme, (std::map<std::string, std::string>{{"preset", next_theme}}));
  EXPECT_FALSE(loaded.config.watchlist.empty());
  // There was no earlier file to keep, so saving must not leave a backup.
  EXPECT_FALSE(fs::exists(config_file().string() + ".bak"));

  PtyProgram again(100, 36);
  ASSERT_TRUE(again.start(testing_support::program_binary(), {}, environment()));
  ASSERT_TRUE(again.wait_for_text("· finnhub ")) << again.text();
  EXPECT_EQ(again.text().find("Welcome"), std::string::npos);
  again.type("s");
  ASSERT_TRUE(again.wait_for_text("Price source")) << again.text();
  const std::string screen = again.text();
  for (const std::string& shown : std::vector<std::string>{
           "‹ finnhub ›", "••••••1234", "30s", "‹ original ›", "‹ " + next_theme + " ›"}) {
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
  }
  // Typed while the settings are still open: with no field being edited, q ends the program from
  // there as well.
  again.type("q");
  const int status = again.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A file that is no TOML at all cannot be used, and the first-start screen says so, at 80x24 too.
TEST_F(FirstStart, AFileThatIsNotTomlIsNamedWithItsLineAndColumn) {
  fs::create_directories(config_file().parent_path());
  std::ofstream(config_file()) << "source = \"finnhub\"\nwatchlist = [\"AAPL\"\nevery = 30\n";
  PtyProgram program(80, 24);
  ASSERT_TRUE(program.start(testing_support::program_binary(), {}, environment()));
  ASSERT_TRUE(program.wait_for_text("Welcome to ostrel-tui.")) << program.text();
  EXPECT_TRUE(
      program.wait_for_text("Could not use ~/.config/ostrel-tui/config.toml: not TOML at line 3,"))
      << program.text();
  EXPECT_TRUE(program.wait_for_text("column 1. Save keeps the old file as config.toml.bak."))
      << program.text();
  program.type("q");
  const int status = program.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
