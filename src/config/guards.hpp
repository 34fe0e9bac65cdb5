#pragma once
// Limits on what a configuration file may be before its text reaches the TOML parser. The file
// comes from the user, but a path given on the command line may name anything, and the parser
// walks nested tables recursively: without these, a device would be read without end and a key
// of fifty thousand dotted parts would overflow the stack.

#include <cstddef>
#include <optional>
#include <string_view>

#include "util/error.hpp"

namespace config {

// A real configuration file is a few kilobytes.
inline constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;

// Dots outside strings and comments. Every level of table nesting in TOML takes one (a dotted
// key or table header) or an opening bracket, and the parser limits brackets itself (256), so
// this bounds the depth of any document that passes. A real file has a handful.
inline constexpr std::size_t MAX_KEY_DOTS = 1024;

// None when `text` may go to the parser; otherwise why not.
std::optional<util::Error> nesting_problem(std::string_view text);

}  // namespace config
