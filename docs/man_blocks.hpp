#pragma once
// The parts of the manual page that are whole lists in roff: the sources, the keys, the views'
// keys, the API keys' environment variables and the configuration file's keys.

#include <optional>
#include <string>

namespace docs {

// The block called `name` ("MAN_KEYS"), or none for an unknown name.
std::optional<std::string> man_block(const std::string& name);

}  // namespace docs
