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

namespace {

using std::chrono::milliseconds;

// The running source can serve `name` under `next` when it is the same source and every key it
// was built with is unchanged (an environment variable overriding the file counts as the key).
bool source_unchanged(std::string_view running, std::string_view name, const config::Config& old,
                      const config::Config& next) {
  if (!util::iequals_ascii(running, name)) return false;
  const auto* info = source::registry::find(name);
  if (info == nullptr) return false;
  return std::ranges::all_of(info->keys, [&](const config::KeyField& field) {
    return old.key_value(field) == next.key_value(field);
  });
}

}  // namespace

void App::apply_settings(config::Config next, std::optional<config::Config> whole) {
  // The outcome shows in the settings screen when it is open.
  const auto report = [this](std::string text) {
    if (auto* settings = overlay.get<SettingsState>()) settings->status = std::move(text);
  };
  // The program runs with every row as shown; the file gets only what the user changed.
  const config::Config& shown = whole ? *whole : next;
  const std::string name = shown.source.value_or("yahoo");
  if (!source_unchanged(source_name, name, config, shown)) {
    auto built = source::make_source(name, shown, source::KeyAdvice::SettingsRows);
    if (!built) {
      report(built.error().full_text());
      return;
    }
    source_name = std::string((*built)->name());
    tasks.source->replace(std::move(*built));
    board.clear();
    tasks.wake->notify();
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

  auto old_key = config.key_value(config::OSTREL_KEY);
  auto new_key = shown.key_value(config::OSTREL_KEY);
  if (old_key != new_key) {
    news.restart(new_key.has_value());
    send(ostrel::cmd::SetKey{std::move(new_key)});
  }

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
