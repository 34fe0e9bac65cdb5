/*
 * Runs a table of terminal descriptions through the startup check and compares each verdict as
 * text, with an empty string for an accepted place. It then sets TERM and reads the place from the
 * environment, so that the cursor flag comes from the system's terminal entry.
 */
#include "dashboard/terminal_place.hpp"

#include <gtest/gtest.h>

#include "support/env.hpp"

TEST(Startup, TheDashboardRefusesPlacesWhereItCannotWorkAndPointsToOnce) {
  struct Case {
    dashboard::TerminalPlace place;
    std::string error;  // empty: fine
  } cases[] = {
      {{true, "xterm-256color", true, true}, ""},
      {{true, "no-such-terminal", false, true}, ""},  // unknown: given the benefit of the doubt
      {{true, std::nullopt, false, true}, ""},
      {{false, "xterm-256color", true, true},
       "standard output is not a terminal; the dashboard needs one (use --once for output to a "
       "file or a pipe)"},
      {{true, "dumb", true, false},
       "terminal \"dumb\" cannot move the cursor; the dashboard needs a full-screen terminal (use "
       "--once for plain output)"},
  };
  for (const auto& c : cases) {
    const auto checked = dashboard::check_terminal(c.place);
    // A mismatch does not end the loop; the output names the row by its TERM, or `-` where that is
    // unset.
    EXPECT_EQ(checked ? "" : checked.error().message(), c.error) << c.place.term.value_or("-");
  }
  // The real TERM=dumb entry has no cursor addressing.
  testing_support::ScopedEnv env;
  env.set("TERM", "dumb");
  EXPECT_FALSE(dashboard::current_terminal_place().cursor_addressing);
}
