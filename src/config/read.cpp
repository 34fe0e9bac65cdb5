// Reading configuration text into a Config. Types are strict: a value of the wrong TOML type
// anywhere makes the whole file unusable, because guessing what was meant would silently run
// with settings the user did not choose. Keys the program does not know are ignored.

#include <toml++/toml.h>

#include <sstream>

#include "config/config.hpp"

namespace config {

namespace {

// Raised while walking the document; parse() turns it into the error value.
struct BadValue {
  std::string message;
};

class Reader {
 public:
  explicit Reader(const toml::table& table, std::string prefix = "")
      : table_(table), prefix_(std::move(prefix)) {}

  std::optional<std::string> string(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    return as_string(*node, dotted(key));
  }

  std::optional<bool> boolean(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    if (const auto* b = node->as_boolean()) return b->get();
    throw mismatch(*node, dotted(key), "a boolean");
  }

  std::optional<std::int64_t> integer(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    if (const auto* i = node->as_integer()) return i->get();
    throw mismatch(*node, dotted(key), "an integer");
  }

  std::optional<std::uint64_t> unsigned_integer(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    if (const auto* i = node->as_integer(); i && i->get() >= 0) {
      return static_cast<std::uint64_t>(i->get());
    }
    throw mismatch(*node, dotted(key), "a non-negative integer");
  }

  std::optional<std::vector<std::string>> strings(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    return as_strings(*node, dotted(key));
  }

  std::optional<std::vector<std::vector<std::string>>> string_lists(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    const toml::array* array = node->as_array();
    if (!array) throw mismatch(*node, dotted(key), "an array of string arrays");
    std::vector<std::vector<std::string>> lists;
    for (const toml::node& element : *array) lists.push_back(as_strings(element, dotted(key)));
    return lists;
  }

  std::optional<Reader> table(std::string_view key) const {
    const toml::node* node = find(key);
    if (!node) return std::nullopt;
    if (const auto* t = node->as_table()) return Reader(*t, dotted(key) + ".");
    throw mismatch(*node, dotted(key), "a table");
  }

  // Every entry of this table as a string.
  std::map<std::string, std::string> string_map() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, node] : table_) {
      out.emplace(std::string(key.str()), as_string(node, dotted(key.str())));
    }
    return out;
  }

  std::map<std::string, KeysSpec> keys_specs() const {
    std::map<std::string, KeysSpec> out;
    for (const auto& [key, node] : table_)
      out.emplace(std::string(key.str()), keys_spec(node, key.str()));
    return out;
  }

 private:
  const toml::node* find(std::string_view key) const { return table_.get(key); }
  std::string dotted(std::string_view key) const { return prefix_ + std::string(key); }

  KeysSpec keys_spec(const toml::node& node, std::string_view key) const {
    if (const auto* s = node.as_string()) return s->get();
    if (const auto* array = node.as_array()) {
      std::vector<std::string> keys;
      for (const toml::node& element : *array) {
        const auto* s = element.as_string();
        if (!s) break;
        keys.push_back(s->get());
      }
      if (keys.size() == array->size()) return keys;
    }
    throw BadValue{"data did not match any variant of untagged enum KeysSpec" +
                   location(node, dotted(key))};
  }

  static std::string as_string(const toml::node& node, const std::string& key) {
    if (const auto* s = node.as_string()) return s->get();
    throw mismatch(node, key, "a string");
  }

  static std::vector<std::string> as_strings(const toml::node& node, const std::string& key) {
    const toml::array* array = node.as_array();
    if (!array) throw mismatch(node, key, "an array of strings");
    std::vector<std::string> out;
    for (const toml::node& element : *array) out.push_back(as_string(element, key));
    return out;
  }

  static std::string location(const toml::node& node, const std::string& key) {
    const auto& begin = node.source().begin;
    return " for key `" + key + "` at line " + std::to_string(begin.line) + ", column " +
           std::to_string(begin.column);
  }

  static BadValue mismatch(const toml::node& node, const std::string& key,
                           std::string_view expected) {
    std::ostringstream found;
    if (const auto* i = node.as_integer()) {
      found << "integer " << i->get();
    } else {
      found << node.type();
    }
    return BadValue{"invalid type: " + found.str() + ", expected " + std::string(expected) +
                    location(node, key)};
  }

  const toml::table& table_;
  std::string prefix_;
};

UiConfig read_ui(const Reader& ui) {
  return UiConfig{
      .default_view = ui.string("default_view"),
      .news_layout = ui.string("news_layout"),
      .news_scope = ui.string("news_scope"),
      .borders = ui.string("borders"),
      .news_min_score = ui.integer("news_min_score"),
      .insider_min_score = ui.integer("insider_min_score"),
      .ostrel_ttl_secs = ui.integer("ostrel_ttl_secs"),
  };
}

ChartConfig read_chart(const Reader& chart) {
  return ChartConfig{
      .style = chart.string("style"),
      .sma = chart.boolean("sma"),
      .rsi = chart.boolean("rsi"),
      .sma_fast = chart.unsigned_integer("sma_fast"),
      .sma_slow = chart.unsigned_integer("sma_slow"),
      .rsi_period = chart.unsigned_integer("rsi_period"),
      .right_margin_pct = chart.integer("right_margin_pct"),
      .presets = chart.string_lists("presets"),
  };
}

Config read_config(const toml::table& document) {
  const Reader top(document);
  Config config;
  config.source = top.string("source");
  config.watchlist = top.strings("watchlist").value_or(std::vector<std::string>{});
  config.every = top.unsigned_integer("every");
  config.range = top.string("range");
  config.interval = top.string("interval");
  config.news_open = top.string("news_open");
  if (auto keys = top.table("keys")) config.keys = keys->string_map();
  if (auto ui = top.table("ui")) config.ui = read_ui(*ui);
  if (auto chart = top.table("chart")) config.chart = read_chart(*chart);
  if (auto theme = top.table("theme")) config.theme = theme->string_map();
  if (auto bindings = top.table("keybindings")) config.keybindings = bindings->keys_specs();
  return config;
}

}  // namespace

util::Result<Config> parse(std::string_view text, std::string_view source_name) {
  try {
    const toml::table document = toml::parse(text, source_name);
    return read_config(document);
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
