#include "app/settings.hpp"

#include <charconv>

#include "app/app.hpp"
#include "app/settings_rows.hpp"
#include "config/env.hpp"
#include "source/registry.hpp"
#include "theme/presets.hpp"
#include "util/text.hpp"

namespace settings {

std::optional<std::uint64_t> parse_every(std::string_view text) {
  std::string_view digits = util::trim(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  // from_chars alone would take a sign of its own or stop early at a non-digit.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < 2) {
    return std::nullopt;
  }
  return value;
}

std::string step_source(std::string_view current, int step) {
  const auto& sources = source::registry::sources();
  const auto count = static_cast<std::ptrdiff_t>(sources.size());
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (sources[static_cast<std::size_t>(i)].id == current) {
      const std::ptrdiff_t next = ((i + step) % count + count) % count;
      return std::string(sources[static_cast<std::size_t>(next)].id);
    }
  }
  return std::string(sources.front().id);
}

std::string toggle_link_target(std::string_view current) {
  return current == "original" ? "ostrel" : "original";
}

config::Config build_config(const app::SettingsState& state, const config::Config& current,
                            const std::vector<std::string>& watchlist) {
  config::Config next = current;
  next.source = state.source_name;
  for (const auto& [name, text] : state.key_values) {
    const std::string_view value = util::trim(text);
    if (value.empty()) {
      next.keys.erase(name);
    } else {
      next.keys[name] = std::string(value);
    }
  }
  next.news_open = state.link_target;
  if (state.theme_name == presets::DEFAULT_NAME) {
    if (next.theme) {
      next.theme->erase("preset");
      if (next.theme->empty()) next.theme.reset();
    }
  } else {
    if (!next.theme) next.theme.emplace();
    (*next.theme)["preset"] = state.theme_name;
  }
  next.every = parse_every(state.every_text);
  next.watchlist = watchlist;
  return next;
}

}  // namespace settings

namespace app {

void App::open_settings() {
  settings.key_values.clear();
  settings.env_keys.clear();
  for (const auto& row : settings_rows::ROWS) {
    if (row.kind != SettingsRow::Kind::Key) continue;
    if (config::env_setting(row.key.env)) settings.env_keys.insert(std::string(row.key.name));
    const auto found = config.keys.find(std::string(row.key.name));
    settings.key_values[std::string(row.key.name)] =
        found == config.keys.end() ? std::string() : found->second;
  }
  settings.open = true;
  settings.selected = 0;
  settings.editing = false;
  settings.status.reset();
  settings.source_name = source_name;
  const auto interval = std::chrono::duration_cast<std::chrono::seconds>(every->read());
  settings.every_text = std::to_string(interval.count());
  settings.link_target = config.news_open == "original" ? "original" : "ostrel";
  settings.theme_name = theme_name;
}

}  // namespace app
