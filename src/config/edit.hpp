#pragma once
// Changing single settings in configuration text without rewriting the rest of it.

#include <string>
#include <string_view>

#include "config/changes.hpp"

namespace config {

// `text` (which must parse) with `changes` made in place: a changed value's text is replaced
// (a comment after it stays), a removed key's line is taken out, a new key goes at the end of
// its table, and a missing table is added at the end of the file. Every other byte stays as it
// was. Fails, rather than write something else, when the result would not read back as
// exactly `text`'s settings with these changes.
util::Result<std::string> edit_text(std::string_view text, const Changes& changes);

}  // namespace config
