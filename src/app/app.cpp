/*
 * Builds the App from what start-up decided and carries out the changes of theme, chart period and
 * data that a key can ask for. The running state changes first, and the poller is then told
 * through the shared holders and the wake signal. Nothing here writes the configuration file.
 */
#include "app/app.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "async/notify.hpp"
#include "util/wrap.hpp"

namespace app {

// The theme, chart and view are read from the member `resolved`, not from `setup.resolved`, which
// has been moved from by then. This relies on `resolved` being declared before them in the class.
App::App(AppSetup setup, TaskLinks links)
    : resolved(std::move(setup.resolved)),
      config(std::move(setup.config)),
      config_path(std::move(setup.config_path)),
      config_unusable(setup.config_unusable),
      config_problem(std::move(setup.config_problem)),
      source_name(std::move(setup.source_name)),
      theme(resolved.theme),
      theme_name(resolved.theme_name),
      chart(resolved.chart, setup.period),
      view(resolved.default_view),
      command_line(std::move(setup.command_line)),
      tasks(std::move(links)),
      opener(open_url),
      notifier(notify_desktop) {
  watchlist.symbols = std::move(setup.symbols);
  watchlist.from_command_line = resolved.watchlist_from_command_line;
  watchlist.sort = resolved.sort;
  alerts.limits = resolved.alerts;
  news.enabled = setup.news_enabled;
  news.scope = resolved.news_scope;
  news.layout = resolved.news_layout;
  news.news_min_score = resolved.news_min_score;
  news.insider_min_score = resolved.insider_min_score;
  // Has to follow the symbols and the sort order set above, from which the rows are built.
  watchlist.refresh_rows(board.tickers);
  if (setup.open_settings) {
    open_settings();
    overlay.get<SettingsState>()->welcome = true;
  }
}

void App::set_theme(std::string_view preset) {
  std::vector<std::string> dropped_warnings;
  auto choice = theme::Theme::resolve(config.theme, std::string(preset), dropped_warnings);
  const theme::Borders borders = theme.borders;  // a preset's colours only, not its line set
  theme = choice.theme;
  theme.borders = borders;
  theme_name = std::move(choice.preset);
}

void App::manual_refresh() {
  // A refused refresh does nothing at all: the poller is not woken and the feed is kept.
  if (!news.pacing.take_refresh(now())) return;
  tasks.wake->notify();
  if (const auto feed = active_feed()) news.drop(feed->key);
}

void App::step_preset(int step) {
  const auto& presets = resolved.chart.presets;
  const auto count = static_cast<std::ptrdiff_t>(presets.size());
  const auto current = std::find(presets.begin(), presets.end(), chart.period());
  // Used when the current period is not among the presets: of 5, a forward step picks index 0 and
  // a backward step index 4.
  std::ptrdiff_t next = step > 0 ? 0 : count - 1;
  if (current != presets.end()) {
    next = static_cast<std::ptrdiff_t>(util::wrapped_index(
        static_cast<std::size_t>(current - presets.begin()), step, presets.size()));
  }
  const market::Period chosen = presets[static_cast<std::size_t>(next)];
  chart.range = chosen.range;
  chart.interval = chosen.interval;
  // The holder is filled before the signal, so the woken poller finds the new period.
  tasks.period->replace(chosen);
  tasks.wake->notify();
}

}  // namespace app
