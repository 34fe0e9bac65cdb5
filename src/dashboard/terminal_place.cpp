/*
 * Collects facts about standard output and TERM, and judges them in a separate function that
 * depends on nothing but the struct it is given.
 */
#include "dashboard/terminal_place.hpp"

#include <unistd.h>

#include <cstdlib>

#include "tui/terminal_caps.hpp"

namespace dashboard {

TerminalPlace current_terminal_place() {
  TerminalPlace place;
  place.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  // An unset TERM leaves the optional empty, which stays distinct from a TERM set to nothing; both
  // look up the empty name below.
  if (const char* term = std::getenv("TERM"); term != nullptr) place.term = term;
  if (const auto entry = tui::read_terminfo(place.term.value_or(""))) {
    place.term_known = true;
    place.cursor_addressing = entry->cursor_addressing;
  }
  return place;
}

util::Result<void> check_terminal(const TerminalPlace& place) {
  // Tested first, so a pipe under TERM=dumb is reported as a pipe.
  if (!place.output_is_terminal) {
    return util::fail(
        "standard output is not a terminal; the dashboard needs one (use --once for output to a "
        "file or a pipe)");
  }
  // An unknown TERM is given the benefit of the doubt: most terminals are xterm-like.
  if (place.term_known && !place.cursor_addressing) {
    return util::fail("terminal \"" + place.term.value_or("") +
                      "\" cannot move the cursor; the dashboard needs a full-screen terminal "
                      "(use --once for plain output)");
  }
  return {};
}

}  // namespace dashboard
