#pragma once
// The value of one [keybindings] entry: one key name, or a list of them. Kept apart from the
// rest of the configuration so that the key map can read it without a cycle of includes.

#include <string>
#include <variant>
#include <vector>

namespace config {

using KeysSpec = std::variant<std::string, std::vector<std::string>>;

// The key names of a spec, in order.
inline std::vector<std::string> key_names(const KeysSpec& spec) {
  if (const auto* one = std::get_if<std::string>(&spec)) return {*one};
  return std::get<std::vector<std::string>>(spec);
}

}  // namespace config
