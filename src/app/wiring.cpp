#include "app/wiring.hpp"

#include <utility>

#include "async/channel.hpp"
#include "async/notify.hpp"

namespace app {

WiredApp wire_app(const async::Executor& executor, AppSetup setup) {
  auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(executor);
  auto [cmd_tx, cmd_rx] = async::make_channel<ostrel::Cmd>(executor);
  const market::Period period = setup.period;
  auto watchlist = std::make_shared<poller::WatchlistHolder>(setup.symbols);
  auto app = std::make_unique<App>(AppInputs{
      .config = std::move(setup.config),
      .config_path = std::move(setup.config_path),
      .resolved = std::move(setup.resolved),
      .symbols = std::move(setup.symbols),
      .watchlist = std::move(watchlist),
      .source = std::make_shared<poller::SourceHolder>(std::move(setup.source)),
      .source_name = std::move(setup.source_name),
      .period = std::make_shared<poller::PeriodHolder>(period),
      .initial_period = period,
      .every = std::make_shared<poller::EveryHolder>(setup.every),
      .events = std::move(event_rx),
      .wake = std::make_shared<async::Notify>(executor),
      .cmd_tx = std::move(cmd_tx),
      .news_enabled = setup.news_enabled,
      .open_settings = setup.open_settings,
      .config_unusable = setup.config_unusable,
  });
  return WiredApp{std::move(app), std::move(event_tx), std::move(cmd_rx)};
}

}  // namespace app
