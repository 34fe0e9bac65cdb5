/*
 * Looks up one API key, first through env_setting and then in the keys map, where a value of only
 * blanks counts as none.
 */
#include "config/config.hpp"

#include "config/env.hpp"
#include "util/text.hpp"

namespace config {

std::optional<std::string> Config::key_value(const KeyField& field) const {
  if (auto env = env_setting(field.env)) return env;
  if (const auto it = keys.find(std::string(field.name)); it != keys.end()) {
    const std::string_view trimmed = util::trim(it->second);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::nullopt;
}

}  // namespace config
