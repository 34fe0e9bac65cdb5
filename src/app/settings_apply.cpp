// The settings hook: puts a configuration built by the settings screen into effect in the
// running program, then saves it.

#include <algorithm>
#include <chrono>
#include <limits>

#include "app/app.hpp"
#include "app/settings.hpp"
#include "async/notify.hpp"
#include "source/registry.hpp"
#include "util/text.hpp"

namespace app {

namespace {

using std::chrono::milliseconds;

milliseconds saturating_millis(std::uint64_t seconds) {
  constexpr auto max_seconds = static_cast<std::uint64_t>(milliseconds::max().count() / 1000);
  return milliseconds(static_cast<milliseconds::rep>(std::min(seconds, max_seconds)) * 1000);
}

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

// A file that was ignored at start may hold hand-written settings worth keeping: it is set
// aside before the first save replaces it.
util::Result<void> save_keeping_unusable(App& app, const config::Config& next) {
  if (app.config_unusable) {
    if (auto kept = config::back_up_at(app.config_path); !kept) {
      return util::fail("keeping the old file failed", kept.error());
    }
  }
  if (auto saved = config::save_at(app.config_path, next); !saved) return saved;
  app.config_unusable = false;
  return {};
}

}  // namespace

void App::apply_settings(config::Config next) {
  std::optional<std::uint64_t> every_secs;
  if (next.every) every_secs = settings::parse_every(std::to_string(*next.every));

  const std::string name = next.source.value_or("yahoo");
  if (!source_unchanged(source_name, name, config, next)) {
    auto built = source::make_source(name, next);
    if (!built) {
      settings.status = built.error().full_text();
      return;
    }
    source_name = std::string((*built)->name());
    source->replace(std::move(*built));
    tickers.clear();
    symbol_errors.clear();
    wake->notify();
  }

  if (every_secs) {
    const milliseconds interval = saturating_millis(*every_secs);
    if (interval != every->read()) {
      every->replace(interval);
      wake->notify();
    }
  }

  auto old_key = config.key_value(config::OSTREL_KEY);
  auto new_key = next.key_value(config::OSTREL_KEY);
  if (old_key != new_key) {
    news_enabled = new_key.has_value();
    send(ostrel::cmd::SetKey{std::move(new_key)});
    feeds.clear();
    feed_errors.clear();
    in_flight.clear();
  }

  auto saved = save_keeping_unusable(*this, next);
  config = std::move(next);
  if (!saved) {
    settings.status = "could not write config: " + saved.error().full_text();
    return;
  }
  settings.open = false;
  settings.welcome = false;
}

}  // namespace app
