#pragma once
// Everything the command-line program prints on standard output and standard error goes out
// through here. Much of it is outside text: service error messages, symbols and currencies from
// replies, configuration values, symbols from the command line. One step on the way out makes it
// harmless for a terminal, the same way the toolkit treats text written into screen cells
// (tui::sanitize): control characters (C0, DEL, C1), the bidirectional controls and invalid
// UTF-8 are replaced, so no text can move the cursor, set the window title, write the clipboard,
// reorder what is shown or forge a line of its own.

#include <string>
#include <string_view>

#include "util/error.hpp"

namespace output {

enum class Stream { Out, Err };

// Call first thing. A standard stream that was closed when the program started gets its number
// held by /dev/null opened the wrong way round: writing to it still fails as on a closed stream,
// and no socket or file opened later can take the number and receive what was meant for it.
void hold_closed_streams();

// The text as one line: line breaks and every other control character replaced.
std::string one_line(std::string_view text);

// Writes `text` as one line (one_line, then a line break) and flushes it. Fails when the stream
// cannot be written (a full disk, a closed stream): "failed to write to standard output" with the
// system's reason.
util::Result<void> line(Stream stream, std::string_view text);

// Writes text that the program laid out over several lines: its line breaks stay, everything
// else is made safe as in line().
util::Result<void> lines(Stream stream, std::string_view text);

// "Error: {message}" and the causes, as start-up renders them, each message made one line first.
void fatal_error(const util::Error& error);

}  // namespace output
