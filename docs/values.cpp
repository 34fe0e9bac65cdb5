/*
 * Turns the program's lists and defaults into plain text, looked up by name. value_named() finds a
 * name in one map of functions and runs the match, so a value is worked out only when asked for.
 * expand() fills a description by passing value_named to fill(), which does not scan inserted
 * values again. api_keys() and default_key_names() give structured lists instead, for callers that
 * do their own markup.
 */
#include "values.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "config/resolved/resolved.hpp"
#include "fill.hpp"
#include "market/domain.hpp"
#include "once/format.hpp"
#include "once/record.hpp"
#include "source/registry.hpp"
#include "theme/presets.hpp"
#include "util/text.hpp"
#include "views/views.hpp"

namespace docs {

namespace {

std::string words(const std::vector<std::string>& list) {
  return fmt::format("{}", fmt::join(list, " "));
}

// Works for any range: name_of turns an item into something a std::string can be built from, and
// the overload above joins the results with spaces.
template <class Table, class NameOf>
std::string words(const Table& all, NameOf name_of) {
  std::vector<std::string> list;
  for (const auto& item : all) list.emplace_back(name_of(item));
  return words(list);
}

// Each source's id is followed directly by its aliases, so every accepted spelling is listed and
// related ones stay together.
std::string source_names() {
  std::vector<std::string> names;
  for (const auto& source : source::registry::sources()) {
    names.emplace_back(source.id);
    names.insert(names.end(), source.aliases.begin(), source.aliases.end());
  }
  return words(names);
}

std::string view_names() {
  return words(views::VIEW_TRAITS, [](const auto& view) { return util::ascii_lower(view.title); });
}

// Counts from 0 up to Count, so the orders must be numbered without gaps and Count must stay last.
std::string sort_names() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < static_cast<std::size_t>(config::SortOrder::Count); ++i) {
    names.emplace_back(config::sort_name(static_cast<config::SortOrder>(i)));
  }
  return words(names);
}

// The presets as the file writes them: [["1d", "5m"], ["5d", "15m"]].
std::string chart_presets_text(const std::vector<market::Period>& presets) {
  std::vector<std::string> pairs;
  for (const market::Period& period : presets) {
    pairs.push_back(
        fmt::format(R"(["{}", "{}"])", market::name(period.range), market::name(period.interval)));
  }
  return fmt::format("[{}]", fmt::join(pairs, ", "));
}

// A key as a reader types it; keys that the screen labels with a symbol get their names.
std::string key_name(const keymap::KeyCombo& combo) {
  constexpr std::array<std::pair<keymap::Key, std::string_view>, 9> NAMES{{
      {keymap::Key::Enter, "Enter"},
      {keymap::Key::Up, "Up"},
      {keymap::Key::Down, "Down"},
      {keymap::Key::Left, "Left"},
      {keymap::Key::Right, "Right"},
      {keymap::Key::PageUp, "PageUp"},
      {keymap::Key::PageDown, "PageDown"},
      {keymap::Key::Tab, "Tab"},
      {keymap::Key::BackTab, "shift-Tab"},
  }};
  // Only the kind of key is compared here; modifiers are added below. A key not in the list, such
  // as a letter, keeps the label the screen uses, which already covers its modifiers.
  const auto named = std::ranges::find(NAMES, combo.code.kind, &decltype(NAMES)::value_type::first);
  if (named == NAMES.end()) return keymap::combo_label(combo);
  // Prefixes come in a fixed order: Up with Ctrl and Alt held gives "ctrl-alt-Up", and BackTab
  // with Ctrl gives "ctrl-shift-Tab".
  std::string prefix;
  if (tui::has(combo.mods, tui::KeyModifiers::Ctrl)) prefix += "ctrl-";
  if (tui::has(combo.mods, tui::KeyModifiers::Alt)) prefix += "alt-";
  // BackTab's name spells shift already.
  if (tui::has(combo.mods, tui::KeyModifiers::Shift) && combo.code.kind != keymap::Key::BackTab) {
    prefix += "shift-";
  }
  return prefix + std::string(named->second);
}

// The settings the program starts from when nothing overrides them.
const config::Resolved& defaults() {
  // Default construction supplies the values, so the documented defaults follow the member
  // initialisers. It is built once, on the first call.
  static const config::Resolved resolved;
  return resolved;
}

// The names are what templates and descriptions write between at signs, so renaming one here
// breaks each text that uses it with an unknown field error. Counts such as DEFAULT_EVERY come out
// as bare numbers; the surrounding text has to give the unit.
const std::map<std::string, std::function<std::string()>>& values() {
  static const std::map<std::string, std::function<std::string()>> all{
      {"VERSION", [] { return std::string(OSTREL_VERSION); }},
      {"RANGES", [] { return words(market::ALL_RANGES, [](auto r) { return market::name(r); }); }},
      {"INTERVALS",
       [] { return words(market::ALL_INTERVALS, [](auto i) { return market::name(i); }); }},
      {"FORMATS", [] { return words(once::ALL_FORMATS, once::format_name); }},
      {"FIELDS", [] { return words(once::FIELD_NAMES, [](auto n) { return n; }); }},
      {"PRESETS", [] { return words(theme::presets::ALL, [](const auto& p) { return p.name; }); }},
      {"SOURCES", source_names},
      {"VIEWS", view_names},
      {"SORTS", sort_names},
      {"DEFAULT_SOURCE", [] { return defaults().source_name; }},
      {"DEFAULT_PRESET", [] { return std::string(theme::presets::DEFAULT_NAME); }},
      {"DEFAULT_RANGE", [] { return std::string(market::name(defaults().period.range)); }},
      {"DEFAULT_INTERVAL", [] { return std::string(market::name(defaults().period.interval)); }},
      {"DEFAULT_EVERY", [] { return std::to_string(defaults().every.count()); }},
      {"MIN_EVERY", [] { return std::to_string(config::MIN_EVERY.count()); }},
      {"MAX_EVERY", [] { return std::to_string(config::MAX_EVERY.count()); }},
      {"DEFAULT_WATCHLIST", [] { return words(config::default_watchlist()); }},
      {"DEFAULT_CHART_PRESETS", [] { return chart_presets_text(defaults().chart.presets); }},
  };
  return all;
}

}  // namespace

std::optional<std::string> value_named(const std::string& name) {
  // Both calls of values() return the same static map, which makes comparing the iterator with
  // end() valid.
  const auto found = values().find(name);
  if (found == values().end()) return std::nullopt;
  return found->second();
}

// A single at sign in the text throws too, because fill() takes it for an unclosed field.
std::string expand(std::string_view text) { return fill(std::string(text), value_named); }

// Nothing is merged: a source with two keys gives two entries with the same used_for, and a key
// listed by two sources appears twice.
std::vector<ApiKey> api_keys() {
  std::vector<ApiKey> keys;
  for (const auto& source : source::registry::sources()) {
    for (const config::KeyField& field : source.keys) {
      keys.push_back({field, fmt::format("the {} source", source.id)});
    }
  }
  keys.push_back({config::OSTREL_KEY, "the news and insider feeds"});
  return keys;
}

// Shared by the [keybindings] entries and the manual's KEYS block, so both spell a key alike and
// keep the order of default_keys().
std::vector<std::string> default_key_names(keymap::Action action) {
  std::vector<std::string> names;
  for (const keymap::KeyCombo& combo : keymap::default_keys(action)) {
    names.push_back(key_name(combo));
  }
  return names;
}

}  // namespace docs
