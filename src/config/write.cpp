// Writing a Config as TOML. Written by hand rather than through the TOML library's formatter
// because that one sorts keys, and the file should read in the order of the settings.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "config/config.hpp"
#include "config/fields.hpp"
#include "util/text.hpp"

namespace config {

namespace {

struct Unwritable {
  std::string message;
};

std::string toml_string(std::string_view text) {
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

std::string key_text(std::string_view key) {
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return bare ? std::string(key) : toml_string(key);
}

std::string value_text(const std::string& value) { return toml_string(value); }
std::string value_text(bool value) { return value ? "true" : "false"; }
std::string value_text(std::int64_t value) { return std::to_string(value); }
std::string value_text(std::uint64_t value) {
  // TOML integers are signed 64-bit; a larger value could not be read back.
  if (value > static_cast<std::uint64_t>(INT64_MAX)) throw Unwritable{"integer out of range"};
  return std::to_string(value);
}

template <class T>
std::string value_text(const std::vector<T>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += value_text(values[i]);
  }
  return out + "]";
}

std::string value_text(const KeysSpec& spec) {
  return std::visit([](const auto& keys) { return value_text(keys); }, spec);
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class V>
struct IsMap<std::map<std::string, V>> : std::true_type {};

class Document {
 public:
  // Writes one field: an absent optional is left out, and so is a map that is not optional
  // when it is empty; a present table is written even when it is empty, so that it reads back
  // present.
  template <class T>
  void field(std::string_view name, const T& value) {
    if constexpr (IsOptional<T>::value) {
      if (value) present(name, *value);
    } else if constexpr (IsMap<T>::value) {
      if (!value.empty()) present(name, value);
    } else {
      present(name, value);
    }
  }

  template <FileTable Record>
  void fields(const Record& record) {
    for_each_field(record,
                   [this](std::string_view name, const auto& value) { field(name, value); });
  }

  std::string take() { return std::move(text_); }

 private:
  template <class T>
  void present(std::string_view name, const T& value) {
    if constexpr (IsMap<T>::value) {
      table(name);
      for (const auto& [key, entry] : value) line(key, entry);
    } else if constexpr (FileTable<T>) {
      table(name);
      fields(value);
    } else {
      line(name, value);
    }
  }

  template <class T>
  void line(std::string_view key, const T& value) {
    text_ += key_text(key) + " = " + value_text(value) + "\n";
  }

  // Tables sit at the top level only; a nested one would need its dotted name here.
  void table(std::string_view name) { text_ += "\n[" + std::string(name) + "]\n"; }

  std::string text_;
};

}  // namespace

util::Result<std::string> to_toml(const Config& config) {
  try {
    Document doc;
    doc.fields(config);
    return doc.take();
  } catch (const Unwritable& e) {
    return util::fail(e.message);
  }
}

}  // namespace config
