/*
 * Carries the settings screen's values from the running program into an editable state and back
 * into a configuration. open_settings() fills the rows and keeps a copy of them in `opened`.
 * build_config() compares the two and writes only rows that differ, so other edits to the
 * configuration survive; whole_config() writes every row and the given watchlist. Both work on a
 * copy and return it, leaving saving to the caller.
 */
#include "app/settings.hpp"

#include <charconv>

#include "app/app.hpp"
#include "app/settings_rows.hpp"
#include "config/env.hpp"
#include "config/resolved/resolved.hpp"
#include "source/registry.hpp"
#include "theme/presets.hpp"
#include "util/text.hpp"
#include "util/wrap.hpp"

namespace app::settings {

// The interval in seconds, or none unless the trimmed text is digits within MIN_EVERY and
// MAX_EVERY. One leading plus is dropped: "+60" gives 60, while "++60" and "-60" give none.
std::optional<std::uint64_t> parse_every(std::string_view text) {
  std::string_view digits = util::trim(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  // from_chars alone would take a sign of its own or stop early at a non-digit.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for 64 bits is reported through `error`, so it is refused rather than
  // wrapped.
  if (error != std::errc() || end != digits.data() + digits.size() ||
      value < static_cast<std::uint64_t>(config::MIN_EVERY.count()) ||
      value > static_cast<std::uint64_t>(config::MAX_EVERY.count())) {
    return std::nullopt;
  }
  return value;
}

std::string step_source(std::string_view current, int step) {
  const auto& sources = source::registry::sources();
  const auto count = static_cast<std::ptrdiff_t>(sources.size());
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (sources[static_cast<std::size_t>(i)].id == current) {
      const auto next = util::wrapped_index(static_cast<std::size_t>(i), step, sources.size());
      return std::string(sources[static_cast<std::size_t>(next)].id);
    }
  }
  // A name that is not in the registry starts over at the first source, whatever the step. The
  // registry must not be empty.
  return std::string(sources.front().id);
}

std::string toggle_link_target(std::string_view current) {
  return current == "original" ? "ostrel" : "original";
}

namespace {

enum class Rows { Changed, All };

// `next` (the configuration as it is) with the screen's rows: those the user changed, or all of
// them.
config::Config with_rows(const app::SettingsState& state, config::Config next, Rows rows) {
  const app::OpenedValues& opened = state.opened;
  const bool all = rows == Rows::All;
  if (all || state.source_name != opened.source_name) next.source = state.source_name;
  for (const auto& [name, text] : state.key_values) {
    const std::string_view value = util::trim(text);
    const auto was = opened.key_values.find(name);
    const std::string_view old_value =
        was == opened.key_values.end() ? std::string_view() : util::trim(was->second);
    // Both sides are trimmed, so added spaces alone are no change; a key absent when the screen
    // opened compares as empty.
    if (!all && value == old_value) continue;
    if (value.empty()) {
      // A blanked field removes the key's entry instead of storing an empty one.
      next.keys.erase(name);
    } else {
      next.keys[name] = std::string(value);
    }
  }
  if (all || state.link_target != opened.link_target) next.news_open = state.link_target;
  if (all || state.theme_name != opened.theme_name) {
    // The default preset is stored as no preset at all. Other entries of the theme section stay,
    // and the section goes only when nothing is left in it.
    if (state.theme_name == theme::presets::DEFAULT_NAME) {
      if (next.theme) {
        next.theme->erase("preset");
        if (next.theme->empty()) next.theme.reset();
      }
    } else {
      if (!next.theme) next.theme.emplace();
      (*next.theme)["preset"] = state.theme_name;
    }
  }
  const auto every = parse_every(state.every_text);
  // Compares the numbers, not the text: "060" typed over "60" changes nothing. Text that does not
  // parse counts as none and clears the setting if the opened text was valid.
  if (all || every != parse_every(opened.every_text)) next.every = every;
  return next;
}

}  // namespace

config::Config build_config(const app::SettingsState& state, const config::Config& current) {
  return with_rows(state, current, Rows::Changed);
}

config::Config whole_config(const app::SettingsState& state, const config::Config& current,
                            const std::vector<std::string>& watchlist) {
  config::Config whole = with_rows(state, current, Rows::All);
  whole.watchlist = watchlist;
  return whole;
}

}  // namespace app::settings

namespace app {

namespace {

// The preset the file names (as written), or the default one.
std::string file_preset(const config::Config& config) {
  if (config.theme) {
    if (const auto found = config.theme->find("preset"); found != config.theme->end()) {
      return found->second;
    }
  }
  return std::string(theme::presets::DEFAULT_NAME);
}

}  // namespace

void App::open_settings() {
  SettingsState settings;
  for (const auto& row : app::settings_rows::ROWS) {
    if (row.kind != SettingsRow::Kind::Key) continue;
    // Records which keys the environment sets; the text shown in the row still comes from the
    // configuration.
    if (config::env_setting(row.key.env)) settings.env_keys.insert(std::string(row.key.name));
    const auto found = config.keys.find(std::string(row.key.name));
    settings.key_values[std::string(row.key.name)] =
        found == config.keys.end() ? std::string() : found->second;
  }
  settings.source_name = source_name;
  const auto interval = std::chrono::duration_cast<std::chrono::seconds>(tasks.every->read());
  settings.every_text = std::to_string(interval.count());
  // Any value but "original" shows as "ostrel". The opened copy gets the same text, so an
  // untouched row does not rewrite what the file holds.
  settings.link_target = config.news_open == "original" ? "original" : "ostrel";
  settings.theme_name = theme_name;
  // Copied after the rows are filled, as the baseline for finding changes. With an unsaved theme
  // the baseline is the file's preset, so the running theme counts as a change when the two differ
  // and gets written.
  settings.opened = {settings.source_name, settings.every_text, settings.link_target,
                     theme_unsaved ? file_preset(config) : settings.theme_name,
                     settings.key_values};
  overlay.show(std::move(settings));
}

}  // namespace app
