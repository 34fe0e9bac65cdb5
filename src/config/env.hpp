#pragma once
// The one rule for whether an environment variable is set: present, valid UTF-8 and not blank.
// API keys from the environment win over the file's by it, and the base-URL variables replace
// the built-in addresses by it; the settings screen says which keys it overrides by it too.

#include <optional>
#include <string>
#include <string_view>

namespace config {

std::optional<std::string> env_setting(std::string_view name);

}  // namespace config
