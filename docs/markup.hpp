#pragma once
// Plain text of the program's tables as roff and Markdown write it. In a description, a `value`
// between backticks is text as the configuration file writes it: bold in roff, code in Markdown.

#include <string>
#include <string_view>

namespace docs {

// Text as roff reads it literally: a backslash is the escape character, '-' a hyphen that would
// not be found by searching for a minus, and a leading '.' or '\'' a request.
std::string roff(std::string_view text);

// A description as roff: literal, each `value` in bold, one sentence a line.
std::string roff_description(std::string_view text);

// A description as one cell of a Markdown table, where '|' would end the cell.
std::string markdown_cell(std::string_view text);

}  // namespace docs
