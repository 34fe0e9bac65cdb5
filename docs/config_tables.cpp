/*
 * Builds the documentation's model of the configuration file by walking the field tuples of
 * config::FileLayout. config_tables() starts with one unnamed table for the top-level keys and
 * hands each field of Config to add_field, which adds an entry to that table or appends a table of
 * its own. A table's entries come from its own fields or, for a map, from the program list that
 * free_table picks by name. Field descriptions pass through expand(), so an unknown name between
 * at signs throws DocsError.
 */
#include "config_tables.hpp"

#include <fmt/format.h>

#include <cctype>
#include <optional>
#include <tuple>

#include "config/fields.hpp"
#include "fill.hpp"
#include "keymap/keymap.hpp"
#include "market/alerts.hpp"
#include "theme/theme.hpp"
#include "values.hpp"

namespace docs {

namespace {

template <class T>
struct Unwrapped {
  using type = T;
};
// An optional field is sorted by what it holds: std::optional<T> takes the same branch of
// add_field as a plain T.
template <class T>
struct Unwrapped<std::optional<T>> {
  using type = T;
};

std::string code_list(const std::vector<std::string>& values) {
  std::vector<std::string> quoted;
  for (const std::string& value : values) quoted.push_back("`" + value + "`");
  return fmt::format("{}", fmt::join(quoted, ", "));
}

std::vector<ConfigEntry> api_key_entries() {
  std::vector<ConfigEntry> entries;
  for (const ApiKey& key : api_keys()) {
    entries.push_back(
        {std::string(key.field.name), fmt::format("{}, for {}; its environment variable is `{}`.",
                                                  key.field.label, key.used_for, key.field.env)});
  }
  return entries;
}

// Only the preset text goes through expand(); slot descriptions are copied as they are, so a name
// between at signs would stay unfilled there.
std::vector<ConfigEntry> theme_entries() {
  std::vector<ConfigEntry> entries{
      {"preset", expand("The preset the colours start from, one of `@PRESETS@` (letter case "
                        "ignored). Default: `@DEFAULT_PRESET@`. `--theme` wins; the "
                        "`next_theme` and `prev_theme` keys step through the presets.")}};
  for (const theme::ThemeSlot& slot : theme::THEME_SLOTS) {
    entries.push_back({std::string(slot.name), std::string(slot.description)});
  }
  return entries;
}

std::vector<ConfigEntry> binding_entries() {
  std::vector<ConfigEntry> entries;
  for (keymap::Action action : keymap::ALL_ACTIONS) {
    std::string help(keymap::action_help(action));
    // std::toupper is undefined for a negative char, hence the cast to unsigned char first.
    help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    entries.push_back(
        {std::string(keymap::action_name(action)),
         fmt::format("{}. Default: {}.", help, code_list(default_key_names(action)))});
  }
  return entries;
}

std::vector<ConfigEntry> alert_entries() {
  std::vector<ConfigEntry> entries;
  for (market::AlertKind kind : market::ALL_ALERT_KINDS) {
    entries.push_back(
        {std::string(market::alert_key(kind)), std::string(market::alert_description(kind))});
  }
  return entries;
}

// A table whose keys are not fields: its keys come from the list it is checked against.
ConfigTable free_table(const std::string& name, std::string intro) {
  if (name == "keys") return {name, std::move(intro), api_key_entries(), {}};
  if (name == "theme") return {name, std::move(intro), theme_entries(), {}};
  // The section name makes man_config() point to KEYS instead of listing the actions again; the
  // README still prints these entries.
  if (name == "keybindings") return {name, std::move(intro), binding_entries(), "KEYS"};
  if (name == "alerts") return {name, std::move(intro), alert_entries(), {}};
  // A map field added to Config without a branch above stops the tool here, so it cannot be left
  // out silently.
  throw DocsError(fmt::format("[{}] has no list of keys to document", name));
}

template <class Record>
std::vector<ConfigEntry> field_entries() {
  std::vector<ConfigEntry> entries;
  // The comma fold runs left to right, so entries keep the order of FIELDS.
  std::apply(
      [&](const auto&... field) {
        (entries.push_back({std::string(field.name), expand(field.description)}), ...);
      },
      config::FileLayout<Record>::FIELDS);
  return entries;
}

template <class Field>
void add_field(const Field& field, std::vector<ConfigTable>& tables) {
  using Value = typename Unwrapped<typename Field::Value>::type;
  const std::string name(field.name);
  std::string text = expand(field.description);
  if constexpr (config::FileTable<Value>) {
    tables.push_back({name, std::move(text), field_entries<Value>(), {}});
  } else if constexpr (config::IsMap<Value>::value) {
    tables.push_back(free_table(name, std::move(text)));
  } else {
    // front() is the unnamed top-level table, which config_tables() creates before it visits any
    // field.
    tables.front().entries.push_back({name, std::move(text)});
  }
}

}  // namespace

std::vector<ConfigTable> config_tables() {
  std::vector<ConfigTable> tables(1);
  std::apply([&](const auto&... field) { (add_field(field, tables), ...); },
             config::FileLayout<config::Config>::FIELDS);
  return tables;
}

}  // namespace docs
