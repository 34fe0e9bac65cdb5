#include "app/app.hpp"

#include <algorithm>
#include <utility>

#include "async/notify.hpp"
#include "util/wrap.hpp"

namespace app {

App::App(AppInputs inputs)
    : config(std::move(inputs.config)),
      config_path(std::move(inputs.config_path)),
      config_unusable(inputs.config_unusable),
      symbols(std::move(inputs.symbols)),
      symbols_from_command_line(inputs.resolved.watchlist_from_command_line),
      chart(std::move(inputs.resolved.chart)),
      keymap(std::move(inputs.resolved.keymap)),
      feed_ttl(inputs.resolved.ttl),
      source_name(std::move(inputs.source_name)),
      theme(inputs.resolved.theme),
      theme_name(std::move(inputs.resolved.theme_name)),
      alerts(std::move(inputs.resolved.alerts)),
      bell(inputs.resolved.bell),
      news_enabled(inputs.news_enabled),
      scope(inputs.resolved.news_scope),
      layout(inputs.resolved.news_layout),
      news_min_score(inputs.resolved.news_min_score),
      insider_min_score(inputs.resolved.insider_min_score),
      sort(inputs.resolved.sort),
      view(inputs.resolved.default_view),
      line_chart(chart.style == config::ChartStyle::Line),
      show_sma(chart.sma),
      show_rsi(chart.rsi),
      range(inputs.initial_period.range),
      interval(inputs.initial_period.interval),
      watchlist(std::move(inputs.watchlist)),
      source(std::move(inputs.source)),
      period(std::move(inputs.period)),
      every(std::move(inputs.every)),
      wake(std::move(inputs.wake)),
      events(std::move(inputs.events)),
      cmd_tx(std::move(inputs.cmd_tx)),
      opener(open_url),
      notifier(notify_desktop) {
  refresh_rows();
  if (inputs.open_settings) {
    open_settings();
    settings.welcome = true;
  }
}

}  // namespace app

namespace app {

void App::set_theme(std::string_view preset) {
  std::vector<std::string> dropped_warnings;
  auto choice = theme::Theme::resolve(config.theme, std::string(preset), dropped_warnings);
  const theme::Borders borders = theme.borders;  // a preset's colours only, not its line set
  theme = choice.theme;
  theme.borders = borders;
  theme_name = std::move(choice.preset);
}

void App::manual_refresh() {
  if (!pacing.take_refresh(now())) return;
  wake->notify();
  if (const auto feed = active_feed()) {
    feeds.erase(feed->key);
    feed_errors.erase(feed->key);
    pacing.forget(feed->key);
  }
}

std::optional<bool> App::price_flash_dir(const std::string& symbol) const {
  const auto flash = flashes.find(symbol);
  if (flash == flashes.end()) return std::nullopt;
  const auto elapsed = std::max(now() - flash->second.first, Instant::duration::zero());
  if (elapsed < FLASH_FOR) return flash->second.second;
  return std::nullopt;
}

void App::step_preset(int step) {
  const auto& presets = chart.presets;
  const auto count = static_cast<std::ptrdiff_t>(presets.size());
  const auto current = std::find(presets.begin(), presets.end(), market::Period{range, interval});
  std::ptrdiff_t next = step > 0 ? 0 : count - 1;
  if (current != presets.end()) {
    next = static_cast<std::ptrdiff_t>(util::wrapped_index(
        static_cast<std::size_t>(current - presets.begin()), step, presets.size()));
  }
  const market::Period chosen = presets[static_cast<std::size_t>(next)];
  range = chosen.range;
  interval = chosen.interval;
  period->replace(chosen);
  wake->notify();
}

}  // namespace app
