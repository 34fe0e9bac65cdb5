#pragma once
// Words for text that the TOML parser refused.

#include <toml++/toml.h>

#include <string_view>

#include "config/config.hpp"

namespace config {

// Where and why `text` stops being TOML, from the parser's error. The parser quotes the text it
// stumbled on, which may be an API key written without quotes: the quoted parts are left out,
// and the key on that line is named instead.
NotToml not_toml(const toml::parse_error& error, std::string_view text);

}  // namespace config
