#pragma once
// Whether the full-screen dashboard can work where the program runs, decided before the
// terminal is touched.

#include <optional>
#include <string>

#include "util/error.hpp"

namespace dashboard {

// What is known of the place the program runs in.
struct TerminalPlace {
  bool output_is_terminal = true;
  std::optional<std::string> term;  // TERM
  bool term_known = false;          // the system has a terminfo entry for it
  bool cursor_addressing = true;    // as the entry says (true when it is unknown)
};

// This process's standard output and TERM.
TerminalPlace current_terminal_place();

// A one-line error that points to --once when the dashboard cannot work at `place`: standard
// output is not a terminal (a file or a pipe would get escape codes), or the terminal cannot
// move its cursor (TERM=dumb).
util::Result<void> check_terminal(const TerminalPlace& place);

}  // namespace dashboard
