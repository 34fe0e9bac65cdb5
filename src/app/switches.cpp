// Switching what the background tasks use when the settings change, from the settings screen or
// from the file.

#include <algorithm>

#include "app/app.hpp"
#include "async/notify.hpp"
#include "source/registry.hpp"
#include "util/text.hpp"

namespace app {

namespace {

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

util::Result<void> App::switch_source(std::string_view name, const config::Config& before,
                                      const config::Config& after) {
  if (source_unchanged(source_name, name, before, after)) return {};
  auto built = source::make_source(std::string(name), after, source::KeyAdvice::SettingsRows);
  if (!built) return std::unexpected(built.error());
  source_name = std::string((*built)->name());
  tasks.source->replace(std::move(*built));
  board.clear();
  tasks.wake->notify();
  return {};
}

void App::switch_news_key(const config::Config& before, const config::Config& after) {
  auto old_key = before.key_value(config::OSTREL_KEY);
  auto new_key = after.key_value(config::OSTREL_KEY);
  if (old_key == new_key) return;
  news.restart(new_key.has_value());
  send(ostrel::cmd::SetKey{std::move(new_key)});
}

}  // namespace app
