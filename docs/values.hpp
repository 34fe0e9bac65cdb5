#pragma once
// The program's lists and defaults as plain text (ranges, intervals, sources, presets, --once
// formats, views, sort orders, API keys, key names), for the completions, the manual page and the
// descriptions of the configuration keys alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.hpp"
#include "keymap/keymap.hpp"

namespace docs {

// The value called `name` ("RANGES" is "1d 5d 1mo ..."), or none for an unknown name.
std::optional<std::string> value_named(const std::string& name);

// `text` with its fields (@RANGES@) filled from the values above.
std::string expand(std::string_view text);

// An API key the program reads and what it is for ("the finnhub source").
struct ApiKey {
  config::KeyField field;
  std::string used_for;
};

// Every API key: the sources' in their order, then the news service's.
std::vector<ApiKey> api_keys();

// An action's default keys as a reader types them ("Enter", "o"), which [keybindings] accepts
// too; the screen's own labels use arrows and a return symbol.
std::vector<std::string> default_key_names(keymap::Action action);

}  // namespace docs
