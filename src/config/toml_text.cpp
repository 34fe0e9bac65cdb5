/*
 * Spells single keys and values as TOML text through a set of value overloads. Strings and keys
 * that are not bare go through quoted, and the container overloads build on the scalar ones. A
 * value that cannot be written throws Unwritable from whichever depth it is found at, so callers
 * need to catch it around the whole write.
 */
#include "config/toml_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "util/shortest_number.hpp"
#include "util/text.hpp"

namespace config::toml_text {

std::string quoted(std::string_view text) {
  if (!util::valid_utf8(text)) throw Unwritable{"text is not valid UTF-8"};
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string key(std::string_view name) {
  // all_of is true for an empty range, so emptiness is tested first; an empty name has to be
  // written as a pair of quotes.
  const bool bare = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return bare ? std::string(name) : quoted(name);
}

std::string value(const std::string& text) { return quoted(text); }
std::string value(bool flag) { return flag ? "true" : "false"; }
std::string value(std::int64_t number) { return std::to_string(number); }
std::string value(std::uint64_t number) {
  // TOML integers are signed 64-bit; a larger value could not be read back.
  if (number > static_cast<std::uint64_t>(INT64_MAX)) throw Unwritable{"integer out of range"};
  return std::to_string(number);
}

std::string value(const KeysSpec& spec) {
  // The alternative held by the spec picks the overload, so a spec is written in the form it was
  // given.
  return std::visit([](const auto& keys) { return value(keys); }, spec);
}

std::string value(double number) {
  if (!std::isfinite(number)) throw Unwritable{"number out of range"};
  return util::shortest_number(number);
}

std::string value(const AlertValues& values) {
  std::string out = "{ ";
  for (const auto& [name, number] : values) {
    // The opening brace and its space are two characters, so anything longer already holds an
    // entry and needs a separator. An empty map ends up as "{ }", because the closing brace then
    // brings no space of its own.
    if (out.size() > 2) out += ", ";
    out += key(name) + " = " + value(number);
  }
  return out + (values.empty() ? "}" : " }");
}

std::string value(const AlertEntry& entry) { return value(entry.numbers()); }

}  // namespace config::toml_text
