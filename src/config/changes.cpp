/*
 * Flattens a Config into a sorted map of single settings, so that configs can be compared and
 * changed key by key. settings_of walks the fields through add_field and add, which leave out
 * absent optionals; changes_between, differing_from and with_changes then work on such maps.
 * FileOrder sorts them by each name's position in the records' FIELDS.
 */
#include "config/changes.hpp"

#include <tuple>

#include "config/fields.hpp"

namespace config {

namespace {

// A field's position in its record's layout; names outside it sort last.
template <class Record>
std::size_t field_rank(std::string_view name) {
  std::size_t rank = 0;
  std::size_t found = std::tuple_size_v<decltype(FileLayout<Record>::FIELDS)>;
  std::apply(
      [&](const auto&... field) {
        (void)((field.name == name ? (found = rank, true) : (++rank, false)) || ...);
      },
      FileLayout<Record>::FIELDS);
  return found;
}

std::size_t key_rank(const SettingName& name) {
  if (name.table.empty()) return field_rank<Config>(name.key);
  if (name.table == "ui") return field_rank<UiConfig>(name.key);
  if (name.table == "chart") return field_rank<ChartConfig>(name.key);
  return 0;  // a table of free keys: by name
}

// The top level comes before every table.
std::size_t table_rank(const SettingName& name) {
  return name.table.empty() ? 0 : 1 + field_rank<Config>(name.table);
}

SettingValue value_of(const KeysSpec& spec) {
  return std::visit([](const auto& keys) { return SettingValue(keys); }, spec);
}
// An alert is saved as the limits of it that are numbers; the rest was ignored when read.
SettingValue value_of(const AlertEntry& entry) { return SettingValue(entry.numbers()); }
template <class T>
SettingValue value_of(const T& value) {
  return SettingValue(value);
}

void add(Settings& out, std::string_view table, std::string_view key, const auto& value) {
  using T = std::remove_cvref_t<decltype(value)>;
  if constexpr (IsOptional<T>::value) {
    if (value) add(out, table, key, *value);
  } else {
    out.insert_or_assign(SettingName{std::string(table), std::string(key)}, value_of(value));
  }
}

// One top-level field: a value, or a table whose keys each are a setting.
void add_field(Settings& out, std::string_view name, const auto& field) {
  using T = std::remove_cvref_t<decltype(field)>;
  if constexpr (IsOptional<T>::value) {
    if (field) add_field(out, name, *field);
  } else if constexpr (IsMap<T>::value) {
    for (const auto& [key, value] : field) add(out, name, key, value);
  } else if constexpr (FileTable<T>) {
    // A table that is present but has no key set adds nothing, so it compares equal to an absent
    // one.
    for_each_field(field,
                   [&](std::string_view key, const auto& value) { add(out, name, key, value); });
  } else {
    add(out, "", name, field);
  }
}

}  // namespace

bool FileOrder::operator()(const SettingName& a, const SettingName& b) const {
  // The names break ties: two unknown tables share a rank, and without a.table their keys would
  // mix or count as duplicates, while edit_text needs a table's keys side by side.
  return std::tuple(table_rank(a), a.table, key_rank(a), a.key) <
         std::tuple(table_rank(b), b.table, key_rank(b), b.key);
}

Settings settings_of(const Config& config) {
  Settings out;
  for_each_field(config,
                 [&](std::string_view name, const auto& field) { add_field(out, name, field); });
  return out;
}

Changes changes_between(const Config& before, const Config& after) {
  const Settings old_settings = settings_of(before);
  const Settings new_settings = settings_of(after);
  Changes changes;
  for (const auto& [name, value] : new_settings) {
    const auto old = old_settings.find(name);
    if (old == old_settings.end() || old->second != value) changes.emplace(name, value);
  }
  // Handles names gone from the new settings, which the first loop cannot have added: sma_fast
  // going from 9 to absent gives none.
  for (const auto& [name, value] : old_settings) {
    if (!new_settings.contains(name)) changes.emplace(name, std::nullopt);
  }
  return changes;
}

Changes differing_from(const Config& config, const Changes& changes) {
  const Settings settings = settings_of(config);
  Changes out;
  for (const auto& [name, value] : changes) {
    const auto held = settings.find(name);
    // Removing a setting that is not held changes nothing; with 5 held, a change to 5 is dropped,
    // while 6 or a removal is kept.
    const bool same = held == settings.end() ? !value : value && held->second == *value;
    if (!same) out.emplace(name, value);
  }
  return out;
}

Settings with_changes(Settings settings, const Changes& changes) {
  for (const auto& [name, value] : changes) {
    if (value) {
      settings.insert_or_assign(name, *value);
    } else {
      // Erasing a name that is absent does nothing, so a removal may be applied twice.
      settings.erase(name);
    }
  }
  return settings;
}

}  // namespace config
