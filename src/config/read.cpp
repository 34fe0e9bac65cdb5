// Reading configuration text into a Config. Types are strict: a value of the wrong TOML type
// anywhere makes the whole file unusable, because guessing what was meant would silently run
// with settings the user did not choose. Keys the program does not know are ignored.

#include <toml++/toml.h>

#include <sstream>

#include "config/config.hpp"
#include "config/fields.hpp"

namespace config {

namespace {

// Raised while walking the document; parse() turns it into the error value.
struct BadValue {
  std::string message;
};

std::string location(const toml::node& node, const std::string& key) {
  const auto& begin = node.source().begin;
  return " for key `" + key + "` at line " + std::to_string(begin.line) + ", column " +
         std::to_string(begin.column);
}

BadValue mismatch(const toml::node& node, const std::string& key, std::string_view expected) {
  std::ostringstream found;
  if (const auto* i = node.as_integer()) {
    found << "integer " << i->get();
  } else {
    found << node.type();
  }
  return BadValue{"invalid type: " + found.str() + ", expected " + std::string(expected) +
                  location(node, key)};
}

// How a type is named in a mismatch message.
template <class T>
std::string_view expected_name() {
  if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return "an array of strings";
  } else {
    static_assert(std::is_same_v<T, std::vector<std::vector<std::string>>>);
    return "an array of string arrays";
  }
}

// One present value, converted to the type of the field it fills. `key` is its dotted name,
// for messages.
void take(const toml::node& node, const std::string& key, std::string& out);
void take(const toml::node& node, const std::string& key, bool& out);
void take(const toml::node& node, const std::string& key, std::int64_t& out);
void take(const toml::node& node, const std::string& key, std::uint64_t& out);
void take(const toml::node& node, const std::string& key, KeysSpec& out);
template <class T>
void take(const toml::node& node, const std::string& key, std::vector<T>& out);
template <class T>
void take(const toml::node& node, const std::string& key, std::optional<T>& out);
template <class V>
void take(const toml::node& node, const std::string& key, std::map<std::string, V>& out);
template <FileTable Record>
void take(const toml::node& node, const std::string& key, Record& out);

const toml::table& as_table(const toml::node& node, const std::string& key) {
  if (const auto* table = node.as_table()) return *table;
  throw mismatch(node, key, "a table");
}

// The fields of a record from a table; absent keys leave their field as it is.
template <FileTable Record>
void take_fields(const toml::table& table, const std::string& prefix, Record& out) {
  for_each_field(out, [&](std::string_view name, auto& field) {
    if (const toml::node* node = table.get(name)) take(*node, prefix + std::string(name), field);
  });
}

void take(const toml::node& node, const std::string& key, std::string& out) {
  const auto* s = node.as_string();
  if (!s) throw mismatch(node, key, "a string");
  out = s->get();
}

void take(const toml::node& node, const std::string& key, bool& out) {
  const auto* b = node.as_boolean();
  if (!b) throw mismatch(node, key, "a boolean");
  out = b->get();
}

void take(const toml::node& node, const std::string& key, std::int64_t& out) {
  const auto* i = node.as_integer();
  if (!i) throw mismatch(node, key, "an integer");
  out = i->get();
}

void take(const toml::node& node, const std::string& key, std::uint64_t& out) {
  const auto* i = node.as_integer();
  if (!i || i->get() < 0) throw mismatch(node, key, "a non-negative integer");
  out = static_cast<std::uint64_t>(i->get());
}

void take(const toml::node& node, const std::string& key, KeysSpec& out) {
  if (const auto* s = node.as_string()) {
    out = s->get();
    return;
  }
  if (const auto* array = node.as_array()) {
    std::vector<std::string> keys;
    for (const toml::node& element : *array) {
      const auto* s = element.as_string();
      if (!s) break;
      keys.push_back(s->get());
    }
    if (keys.size() == array->size()) {
      out = std::move(keys);
      return;
    }
  }
  throw BadValue{"data did not match any variant of untagged enum KeysSpec" + location(node, key)};
}

template <class T>
void take(const toml::node& node, const std::string& key, std::vector<T>& out) {
  const toml::array* array = node.as_array();
  if (!array) throw mismatch(node, key, expected_name<std::vector<T>>());
  out.clear();
  for (const toml::node& element : *array) take(element, key, out.emplace_back());
}

template <class T>
void take(const toml::node& node, const std::string& key, std::optional<T>& out) {
  T value{};
  take(node, key, value);
  out = std::move(value);
}

template <class V>
void take(const toml::node& node, const std::string& key, std::map<std::string, V>& out) {
  out.clear();
  for (const auto& [entry, value] : as_table(node, key)) {
    const std::string name(entry.str());
    take(value, key + "." + name, out[name]);
  }
}

template <FileTable Record>
void take(const toml::node& node, const std::string& key, Record& out) {
  take_fields(as_table(node, key), key + ".", out);
}

}  // namespace

util::Result<Config> parse(std::string_view text, std::string_view source_name) {
  try {
    const toml::table document = toml::parse(text, source_name);
    Config config;
    take_fields(document, "", config);
    return config;
  } catch (const toml::parse_error& e) {
    const auto& begin = e.source().begin;
    return util::fail("parse failed", util::Error(std::string(e.description()) + " at line " +
                                                  std::to_string(begin.line) + ", column " +
                                                  std::to_string(begin.column)));
  } catch (const BadValue& e) {
    return util::fail("parse failed", util::Error(e.message));
  }
}

}  // namespace config
