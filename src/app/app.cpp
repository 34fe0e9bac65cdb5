#include "app/app.hpp"

#include <utility>

namespace app {

App::App(AppInputs inputs)
    : config(std::move(inputs.config)),
      config_path(std::move(inputs.config_path)),
      symbols(std::move(inputs.symbols)),
      chart(std::move(inputs.resolved.chart)),
      keymap(std::move(inputs.resolved.keymap)),
      feed_ttl(inputs.resolved.ttl),
      source_name(std::move(inputs.source_name)),
      theme(inputs.resolved.theme),
      theme_name(std::move(inputs.resolved.theme_name)),
      news_enabled(inputs.news_enabled),
      scope(inputs.resolved.news_scope),
      layout(inputs.resolved.news_layout),
      news_min_score(inputs.resolved.news_min_score),
      insider_min_score(inputs.resolved.insider_min_score),
      view(static_cast<ViewId>(inputs.resolved.default_view)),
      line_chart(chart.style == config::ChartStyle::Line),
      show_sma(chart.sma),
      show_rsi(chart.rsi),
      range(inputs.initial_period.range),
      interval(inputs.initial_period.interval),
      source(std::move(inputs.source)),
      period(std::move(inputs.period)),
      every(std::move(inputs.every)),
      wake(std::move(inputs.wake)),
      events(std::move(inputs.events)),
      cmd_tx(std::move(inputs.cmd_tx)),
      opener(open_url) {
  if (inputs.open_settings) {
    open_settings();
    settings.welcome = true;
  }
}

}  // namespace app
