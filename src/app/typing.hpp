#pragma once
// What typing and pasting may put into a one-line text field (the settings screen's key and
// interval rows, the watchlist prompts): no control characters and no white space, so that a
// field never holds what it cannot show on one line.

#include <string>
#include <string_view>

namespace app {

bool typable(char32_t c);

// The typable characters of pasted text (so surrounding blanks and line breaks go too), invalid
// bytes dropped.
std::string typable_text(std::string_view pasted);

}  // namespace app
