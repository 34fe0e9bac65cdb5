// The settings hook: puts a configuration built by the settings screen into effect in the
// running program, then saves it.

#include <algorithm>
#include <chrono>

#include "app/app.hpp"
#include "app/settings.hpp"
#include "async/notify.hpp"
#include "config/changes.hpp"
#include "source/registry.hpp"
#include "util/duration.hpp"
#include "util/text.hpp"

namespace app {

using std::chrono::milliseconds;

void App::apply_settings(config::Config next, std::optional<config::Config> whole) {
  // The outcome shows in the settings screen when it is open.
  const auto report = [this](std::string text) {
    if (auto* settings = overlay.get<SettingsState>()) settings->status = std::move(text);
  };
  // The program runs with every row as shown; the file gets only what the user changed.
  const config::Config& shown = whole ? *whole : next;
  if (auto switched = switch_source(shown.source.value_or("yahoo"), config, shown); !switched) {
    report(switched.error().full_text());
    return;
  }

  const auto every_secs =
      shown.every ? app::settings::parse_every(std::to_string(*shown.every)) : std::nullopt;
  if (every_secs) {
    const auto interval = util::saturating_cast<milliseconds>(std::chrono::seconds(*every_secs));
    if (interval != tasks.every->read()) {
      tasks.every->replace(interval);
      tasks.wake->notify();
    }
  }

  switch_news_key(config, shown);

  // What the user chose, made where it differs from what the file holds at the moment of saving.
  const auto chosen = config::changes_between(config, next);
  const auto edit = [&](const config::Config& on_disk) {
    return config::differing_from(on_disk, chosen);
  };
  auto saved = config::save_edit(config_path, edit, shown);
  if (!saved) {
    config = std::move(next);
    report("could not write config: " + saved.error().full_text());
    return;
  }
  adopt_saved(std::move(*saved));
  theme_unsaved = false;
  if (overlay.get<SettingsState>()) overlay.close();
}

}  // namespace app
