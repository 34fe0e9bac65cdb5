#pragma once
// Writing one character as UTF-8, for code that builds text from key presses or cells.

#include <string>

namespace util {

// Appends `c` encoded as UTF-8; a value that is not a Unicode scalar value appends nothing.
void append_utf8(std::string& out, char32_t c);

}  // namespace util
