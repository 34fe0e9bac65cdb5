// Reading configuration text into a Config. The file is often written by hand, so a mistake in
// one value costs that value alone: the rest of the file still applies, and a warning says what
// was not taken and why. Guessing what a wrong value meant would run with settings the user did
// not choose, so nothing is guessed, with one exception the README promises: a palette number
// written without quotes in [theme] is that colour.

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <span>

#include "config/config.hpp"
#include "config/fields.hpp"
#include "config/not_toml.hpp"
#include "config/shown_value.hpp"
#include "util/nearest_word.hpp"

namespace config {

namespace {

// Where a value sits, as a warning names it: "every", "[ui] mouse", "[keys] finnhub".
struct Place {
  std::string_view table;  // empty at the top level
  std::string_view key;
  // What becomes of a value that cannot be taken.
  std::string_view consequence = "using the default";

  std::string label() const {
    if (table.empty()) return std::string(key);
    // Built in steps: GCC 12 warns (-Wrestrict) on "[" + string at -O3.
    std::string out = "[";
    out += table;
    out += "] ";
    out += key;
    return out;
  }
  // An element of the list at this place: a bad one is left out, the others kept.
  Place element() const { return {table, key, "leaving it out"}; }
  // The table at this place, all of whose keys fall back together.
  Place whole_table() const { return {table, key, "using the defaults"}; }
};

// API keys are secrets: a warning about one names its kind, never its value.
bool is_secret(const Place& place) {
  return place.table == "keys" || (place.table.empty() && place.key == "keys");
}

// The names of a table's fields, in file order.
template <FileTable Record>
constexpr auto field_names() {
  return std::apply([](const auto&... field) { return std::array{field.name...}; },
                    FileLayout<Record>::FIELDS);
}

class Reader {
 public:
  explicit Reader(const std::optional<ApiKeyNames>& api_keys) : api_keys_(api_keys) {}

  void read(const toml::table& document, Config& config) { take_fields(document, "", config); }

  // The warnings in the order of the text they are about.
  std::vector<std::string> warnings() && {
    std::ranges::stable_sort(
        notes_, {}, [](const Note& note) { return std::pair(note.at.line, note.at.column); });
    std::vector<std::string> out;
    out.reserve(notes_.size());
    for (Note& note : notes_) out.push_back(std::move(note.text));
    return out;
  }

 private:
  struct Note {
    toml::source_position at;
    std::string text;
  };

  void note(const toml::source_region& where, std::string text) {
    notes_.push_back({where.begin, std::move(text)});
  }

  // Warns that the value at `place` is not what it should be; always false, for the caller to
  // return.
  bool mismatch(const toml::node& node, const Place& place, std::string_view expected) {
    note(node.source(), place.label() + ": expected " + std::string(expected) + ", found " +
                            shown_value(node, is_secret(place)) + "; " +
                            std::string(place.consequence));
    return false;
  }

  void unknown_keys(const toml::table& table, std::string_view table_name,
                    std::span<const std::string_view> known) {
    for (const auto& [key, value] : table) {
      const std::string_view name = key.str();
      if (std::ranges::find(known, name) != known.end()) continue;
      std::string text;
      if (!table_name.empty()) {
        text += '[';
        text += table_name;
        text += "] ";
      }
      text += "unknown key `" + std::string(name) + "`";
      if (const auto nearest = util::nearest_word(name, known)) {
        text += " (did you mean `" + std::string(*nearest) + "`?)";
      }
      note(key.source(), std::move(text));
    }
  }

  // The fields of a record from a table; absent keys and values that cannot be taken leave
  // their field as it is.
  template <FileTable Record>
  void take_fields(const toml::table& table, std::string_view table_name, Record& out) {
    for_each_field(out, [&](std::string_view name, auto& field) {
      if (const toml::node* node = table.get(name)) take(*node, Place{table_name, name}, field);
    });
    static constexpr auto KNOWN = field_names<Record>();
    unknown_keys(table, table_name, KNOWN);
  }

  // Each take converts one present value into the type of the field it fills, or warns and
  // returns false with the field untouched.

  bool take(const toml::node& node, const Place& place, std::string& out) {
    if (const auto* text = node.as_string()) {
      out = text->get();
      return true;
    }
    if (place.table != "theme") return mismatch(node, place, "a string");
    if (const auto* number = node.as_integer()) {
      out = std::to_string(number->get());  // the colour checks its range
      return true;
    }
    return mismatch(node, place,
                    place.key == "preset" ? "a preset name"
                                          : "a colour: a name, a palette number or \"#rrggbb\"");
  }

  bool take(const toml::node& node, const Place& place, bool& out) {
    const auto* flag = node.as_boolean();
    if (!flag) return mismatch(node, place, "true or false");
    out = flag->get();
    return true;
  }

  bool take(const toml::node& node, const Place& place, std::int64_t& out) {
    const auto* number = node.as_integer();
    if (!number) return mismatch(node, place, "a whole number");
    out = number->get();
    return true;
  }

  bool take(const toml::node& node, const Place& place, std::uint64_t& out) {
    const auto* number = node.as_integer();
    if (!number || number->get() < 0) return mismatch(node, place, "a whole number of 0 or more");
    out = static_cast<std::uint64_t>(number->get());
    return true;
  }

  bool take(const toml::node& node, const Place& place, std::vector<std::string>& out) {
    const toml::array* list = node.as_array();
    return list ? take_elements(*list, place, out) : mismatch(node, place, "a list of strings");
  }

  bool take(const toml::node& node, const Place& place,
            std::vector<std::vector<std::string>>& out) {
    const toml::array* list = node.as_array();
    return list ? take_elements(*list, place, out)
                : mismatch(node, place, "a list of [\"range\", \"interval\"] pairs");
  }

  bool take(const toml::node& node, const Place& place, KeysSpec& out) {
    if (const auto* text = node.as_string()) {
      out = text->get();
      return true;
    }
    const toml::array* list = node.as_array();
    if (list == nullptr) return mismatch(node, place, "a key name or a list of key names");
    std::vector<std::string> keys;
    if (!take_elements(*list, place, keys)) return false;
    out = std::move(keys);
    return true;
  }

  // The good elements of a list, each other one left out with its warning; false, with `out`
  // untouched, when none is good.
  template <class T>
  bool take_elements(const toml::array& list, const Place& place, std::vector<T>& out) {
    std::vector<T> kept;
    for (const toml::node& element : list) {
      T value{};
      if (take_element(element, place.element(), value)) kept.push_back(std::move(value));
    }
    if (kept.empty() && !list.empty()) return false;
    out = std::move(kept);
    return true;
  }

  bool take_element(const toml::node& node, const Place& place, std::string& out) {
    return take(node, place, out);
  }

  // A pair is one value: a list holding anything but strings is left out whole.
  bool take_element(const toml::node& node, const Place& place, std::vector<std::string>& out) {
    const auto* pair = node.as_array();
    if (pair == nullptr || !std::ranges::all_of(*pair, &toml::node::is_string)) {
      return mismatch(node, place, "a pair like [\"1d\", \"5m\"]");
    }
    out.clear();
    for (const toml::node& text : *pair) out.push_back(text.as_string()->get());
    return true;
  }

  // Never fails: what is not a number is noted for resolve to warn about.
  bool take(const toml::node& node, const Place&, AlertEntry& out) {
    out = {};
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      out.table = false;
      return true;
    }
    for (const auto& [name, value] : *table) {
      std::optional<double> number;
      if (const auto* i = value.as_integer()) number = static_cast<double>(i->get());
      if (const auto* f = value.as_floating_point()) number = f->get();
      out.values.emplace(std::string(name.str()), number);
    }
    return true;
  }

  template <class T>
  bool take(const toml::node& node, const Place& place, std::optional<T>& out) {
    T value{};
    if (!take(node, place, value)) return false;
    out = std::move(value);
    return true;
  }

  // A table of free keys: [keys], [theme], [keybindings], [alerts].
  template <class V>
  bool take(const toml::node& node, const Place& place, std::map<std::string, V>& out) {
    const toml::table* table = node.as_table();
    if (table == nullptr) return mismatch(node, place.whole_table(), "a table");
    out.clear();
    for (const auto& [entry, value] : *table) {
      const std::string name(entry.str());
      V taken{};
      if (take(value, Place{place.key, name}, taken)) out[name] = std::move(taken);
    }
    if (place.key == "keys" && api_keys_) unknown_keys(*table, place.key, *api_keys_);
    return true;
  }

  template <FileTable Record>
  bool take(const toml::node& node, const Place& place, Record& out) {
    const toml::table* table = node.as_table();
    if (table == nullptr) return mismatch(node, place.whole_table(), "a table");
    take_fields(*table, place.key, out);
    return true;
  }

  const std::optional<ApiKeyNames>& api_keys_;
  std::vector<Note> notes_;
};

}  // namespace

std::expected<Reading, NotToml> read_text(std::string_view text, std::string_view source_name,
                                          const std::optional<ApiKeyNames>& api_keys) {
  toml::table document;
  try {
    document = toml::parse(text, source_name);
  } catch (const toml::parse_error& e) {
    return std::unexpected(not_toml(e, text));
  }
  Reading reading;
  Reader reader(api_keys);
  reader.read(document, reading.config);
  reading.warnings = std::move(reader).warnings();
  return reading;
}

util::Result<Config> parse(std::string_view text, std::string_view source_name) {
  auto reading = read_text(text, source_name);
  if (!reading) return std::unexpected(reading.error().error());
  return std::move(reading->config);
}

}  // namespace config
