// Edits of the configuration file made outside the program (an editor, another instance, a
// checkout) take effect while it runs: the file is the one source of truth. Only what the file
// changed is applied, so that what the user set up while the program runs (a chart toggle, the
// period, the filter) stays unless the file now says otherwise; nothing is written because of a
// reload.

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "app/app.hpp"
#include "async/notify.hpp"
#include "config/watch.hpp"
#include "source/registry.hpp"
#include "tui/terminal.hpp"
#include "util/duration.hpp"

namespace app {

namespace {

std::string file_name(const std::optional<std::filesystem::path>& path) {
  return path ? path->filename().string() : std::string("the configuration");
}

}  // namespace

void App::watch_config() {
  watching_config = true;
  if (!config_path || file_watch) return;
  auto changed = file_changed;
  auto watch = config::FileWatch::start(*config_path, [changed] {
    changed->store(true);
    tui::Terminal::wake();
  });
  // Without a watch (no folder yet, no watches left) the program runs as before; the next save
  // tries again.
  if (watch) file_watch = std::move(*watch);
}

void App::reload_if_changed() {
  if (!file_changed->exchange(false)) return;
  std::ostringstream ignored;  // the problem is shown below
  reload(config::load_at(config_path, ignored, source::registry::key_names()));
}

void App::reload(const config::Loaded& loaded) {
  if (!loaded.loaded) {
    if (loaded.unusable) {
      notice =
          fmt::format("{} changed but cannot be read{}: keeping the running settings",
                      file_name(loaded.path), loaded.problem ? " (" + *loaded.problem + ")" : "");
    }
    return;
  }
  if (loaded.config == config) return;  // this instance's own save, or an edit that changed nothing
  const config::Config before = std::move(config);
  config = loaded.config;
  config_unusable = false;
  const config::Resolved next = config::resolve(loaded, command_line);

  if (!watchlist.from_command_line) show_file_watchlist();
  if (next.alerts != resolved.alerts) {
    for (const auto& [symbol, alert] : resolved.alerts) {
      if (!next.alerts.contains(symbol)) alerts.set(symbol, {});
    }
    for (const auto& [symbol, alert] : next.alerts) {
      const auto old = resolved.alerts.find(symbol);
      if (old == resolved.alerts.end() || old->second != alert) alerts.set(symbol, alert);
    }
  }
  if (auto switched = switch_source(next.source_name, before, config); !switched) {
    notice = fmt::format("{}: {}", file_name(config_path), switched.error().full_text());
  }
  switch_news_key(before, config);
  if (next.every != resolved.every) {
    tasks.every->replace(util::saturating_cast<std::chrono::milliseconds>(next.every));
    tasks.wake->notify();
  }
  if (next.period != resolved.period) {
    chart.range = next.period.range;
    chart.interval = next.period.interval;
    tasks.period->replace(next.period);
    tasks.wake->notify();
  }
  if (next.chart.style != resolved.chart.style) {
    chart.line_chart = next.chart.style == config::ChartStyle::Line;
  }
  if (next.chart.sma != resolved.chart.sma) chart.show_sma = next.chart.sma;
  if (next.chart.rsi != resolved.chart.rsi) chart.show_rsi = next.chart.rsi;
  if (next.theme_name != resolved.theme_name || next.theme != resolved.theme) {
    theme = next.theme;
    theme_name = next.theme_name;
    theme_unsaved = false;
  }
  if (next.sort != resolved.sort) {
    watchlist.sort = next.sort;
    watchlist.refresh_rows(board.tickers);
  }
  if (next.news_scope != resolved.news_scope) news.scope = next.news_scope;
  if (next.news_layout != resolved.news_layout) news.layout = next.news_layout;
  if (next.news_min_score != resolved.news_min_score) news.news_min_score = next.news_min_score;
  if (next.insider_min_score != resolved.insider_min_score) {
    news.insider_min_score = next.insider_min_score;
  }
  if (next.warnings != resolved.warnings) warnings_seen = false;
  resolved = next;
  notice = fmt::format("{} changed: applied", file_name(config_path));
  if (auto* settings = overlay.get<SettingsState>()) {
    settings->status = fmt::format("{} changed on disk; Save writes only the rows you changed",
                                   file_name(config_path));
  }
}

}  // namespace app
