// Reading configuration text into a Config. Types are strict: a value of the wrong TOML type
// anywhere makes the whole file unusable, because guessing what was meant would silently run
// with settings the user did not choose. Keys the program does not know are ignored.

#include <toml++/toml.h>

#include <sstream>

#include "config/config.hpp"
#include "config/fields.hpp"
#include "util/text.hpp"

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

// API keys are secrets: a message about one names it, never its value.
bool is_secret(std::string_view key) { return key.starts_with("keys."); }

BadValue mismatch(const toml::node& node, const std::string& key, std::string_view expected) {
  std::ostringstream found;
  if (const auto* i = node.as_integer(); i && !is_secret(key)) {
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
void take(const toml::node& node, const std::string& key, AlertEntry& out);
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

// Never fails: what is not a number is noted for resolve to warn about.
void take(const toml::node& node, const std::string&, AlertEntry& out) {
  out = {};
  const toml::table* table = node.as_table();
  if (table == nullptr) {
    out.table = false;
    return;
  }
  for (const auto& [name, value] : *table) {
    std::optional<double> number;
    if (const auto* i = value.as_integer()) number = static_cast<double>(i->get());
    if (const auto* f = value.as_floating_point()) number = f->get();
    out.values.emplace(std::string(name.str()), number);
  }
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

// The parser quotes the text it stumbled on, which may be an API key written without quotes:
// the quoted parts are left out, and the key is named instead.
std::string without_quoted_text(std::string_view description) {
  std::string out;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const std::size_t close =
        description[i] == '\'' ? description.find('\'', i + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += description[i];
    } else {
      out += "'…'";
      i = close;
    }
  }
  return out;
}

// The dotted name of the key written on line `line` (1-based): the table of the last header
// above it, then the text before "=". Empty when the line holds no key.
std::string key_on_line(std::string_view text, std::size_t line) {
  std::string table;
  std::string_view key;
  std::size_t number = 1;
  for (std::size_t start = 0; start <= text.size() && number <= line; ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = util::trim(text.substr(start, end - start));
    if (number < line && content.starts_with('[')) {
      const std::size_t close = content.find(']');
      table = std::string(util::trim(content.substr(1, close == content.npos ? 0 : close - 1)));
      if (table.starts_with('[')) table.erase(0, 1);  // an array of tables
    } else if (number == line && content.find('=') != std::string_view::npos) {
      key = util::trim(content.substr(0, content.find('=')));
    }
    start = end + 1;
  }
  if (key.empty()) return {};
  return table.empty() ? std::string(key) : table + "." + std::string(key);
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
    const std::string key = key_on_line(text, begin.line);
    return util::fail("parse failed", util::Error(without_quoted_text(e.description()) +
                                                  (key.empty() ? "" : " for key `" + key + "`") +
                                                  " at line " + std::to_string(begin.line) +
                                                  ", column " + std::to_string(begin.column)));
  } catch (const BadValue& e) {
    return util::fail("parse failed", util::Error(e.message));
  }
}

}  // namespace config
