/*
 * Looks up one environment variable and hands back an owned copy, or nothing when unusable.
 */
#include "config/env.hpp"

#include <cstdlib>

#include "util/text.hpp"

namespace config {

std::optional<std::string> env_setting(std::string_view name) {
  // The temporary string supplies the terminating null that getenv needs.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  if (!util::valid_utf8(text) || util::is_blank(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace config
