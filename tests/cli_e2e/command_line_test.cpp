// Runs the built program with what ends it at once: help, version and usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/unwritable_outputs.hpp"

using testing_support::run_process;

// Help and version must leave status 0. The help texts are looked up one by one with find, so the
// layout around them may change, but a line break or a reworded default inside one of them fails
// the test.
TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  auto help = run_process(testing_support::program_binary(), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* text :
       {"Terminal stock dashboard: quotes, charts, AI-scored news and insider activity",
        "Price source: yahoo (keyless), finnhub, alpaca; keyed sources need an API key",
        "Color preset: default, catppuccin-mocha, catppuccin-macchiato, catppuccin-frappe, "
        "dracula, "
        "gruvbox-dark, nord, catppuccin-latte, gruvbox-light [default: default]",
        "Poll interval in seconds [default: 15]", "--once", "--config", "SYMBOLS",
        "Bare `ostrel-tui` runs with the saved watchlist."}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  // The version output is compared whole, final newline included, so this expectation has to move
  // together with the program's version number.
  for (const char* flag : {"-V", "--version"}) {
    auto version = run_process(testing_support::program_binary(), {flag});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, "ostrel-tui 0.11.0\n");
  }
}

TEST(CommandLine, UsageErrorsExitWithStatusTwo) {
  // Three kinds of mistake end the same way: an unknown option, a value that is refused (1D, 7m,
  // -1, soon, week) and an option whose value is missing (the lone --range).
  const std::vector<std::vector<std::string>> cases{
      {"--bogus"},         {"--range", "1D"}, {"--interval", "7m"}, {"--every", "-1"},
      {"--every", "soon"}, {"--range"},       {"-r", "week"}};
  for (const auto& args : cases) {
    auto r = run_process(testing_support::program_binary(), args);
    EXPECT_EQ(r.exit_status, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_FALSE(r.err.empty()) << args[0];
  }
}

// The parser's usage error quotes the unknown option: a terminal sequence typed or pasted into
// it must not reach the terminal.
TEST(CommandLine, UsageErrorsQuoteTheArgumentClean) {
  // The escape \x07 ends before the g because g is no hex digit; a letter from a to f there would
  // become part of the escape.
  auto r = run_process(testing_support::program_binary(), {"--bo\x1b]0;title\x07gus"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
  // Only the control bytes go. The printable rest stays in the message, so the user can still
  // recognise what was typed.
  EXPECT_NE(r.err.find("]0;title"), std::string::npos) << r.err;
}

// As for --once: what was asked for and did not arrive must not pass for success.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenExitOne) {
  for (const char* flag : {"--help", "-h", "--version", "-V"}) {
    for (const auto& c : testing_support::UNWRITABLE_OUTPUTS) {
      // With sh -c, the arguments after the script become $0 and $1, here the program and its
      // flag, while the redirect is part of the script itself. The exec replaces the shell, so the
      // status seen is the program's own.
      auto r = run_process("/bin/sh", {"-c", std::string("exec \"$0\" \"$1\" ") + c.redirect,
                                       testing_support::program_binary(), flag});
      EXPECT_EQ(r.exit_status, 1) << flag << c.redirect;
      // The whole error text is compared, so a second message or a missing cause fails as well.
      EXPECT_EQ(r.err,
                "Error: failed to write to standard output\n\nCaused by:\n    " + c.reason + "\n")
          << flag << c.redirect;
    }
  }
}
