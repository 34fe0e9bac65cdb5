#pragma once
// The TOML spelling of single keys and values, shared by the writer of a whole file and the
// editor that changes single settings in a file the user wrote.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/alerts.hpp"
#include "config/keys_spec.hpp"

namespace config::toml_text {

// Raised for a value that TOML cannot hold; callers turn it into an error value.
struct Unwritable {
  std::string message;
};

// A basic string with every character TOML does not allow raw escaped.
std::string quoted(std::string_view text);

// A bare key when the name allows one, else a quoted key.
std::string key(std::string_view name);

std::string value(const std::string& text);
std::string value(bool flag);
std::string value(std::int64_t number);
std::string value(std::uint64_t number);
std::string value(const KeysSpec& spec);
// The shortest text that reads back as the same number; infinities and NaN are Unwritable.
std::string value(double number);
// An inline table: `{ above = 200, below = 150.5 }`.
std::string value(const AlertValues& values);
std::string value(const AlertEntry& entry);

template <class T>
std::string value(const std::vector<T>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += value(values[i]);
  }
  return out + "]";
}

}  // namespace config::toml_text
