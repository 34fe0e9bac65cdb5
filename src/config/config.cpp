#include "config/config.hpp"

#include <cstdlib>

#include "util/text.hpp"

namespace config {

std::optional<std::string> Config::key_value(const KeyField& field) const {
  if (const char* env = std::getenv(std::string(field.env).c_str())) {
    const std::string_view value(env);
    if (util::valid_utf8(value) && !util::is_blank(value)) return std::string(value);
  }
  if (const auto it = keys.find(std::string(field.name)); it != keys.end()) {
    const std::string_view trimmed = util::trim(it->second);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::nullopt;
}

}  // namespace config
