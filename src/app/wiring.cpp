/*
 * Builds the App together with the shared holders, wake signal and two channels it needs, keeping
 * the event receiver and command sender for the App and handing the opposite ends to the caller.
 */
#include "app/wiring.hpp"

#include <utility>

#include "async/channel.hpp"
#include "async/notify.hpp"

namespace app {

WiredApp wire_app(const async::Executor& executor, AppSetup setup) {
  auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(executor);
  auto [cmd_tx, cmd_rx] = async::make_channel<ostrel::Cmd>(executor);
  TaskLinks links{
      .watchlist = std::make_shared<poller::WatchlistHolder>(setup.symbols),
      .source = std::make_shared<poller::SourceHolder>(setup.source),
      .period = std::make_shared<poller::PeriodHolder>(setup.period),
      .every = std::make_shared<poller::EveryHolder>(setup.every),
      .wake = std::make_shared<async::Notify>(executor),
      .events = std::move(event_rx),
      .cmd_tx = std::move(cmd_tx),
  };
  // setup is moved only now, because the holders above are built from its fields.
  auto app = std::make_unique<App>(std::move(setup), std::move(links));
  return WiredApp{std::move(app), std::move(event_tx), std::move(cmd_rx)};
}

}  // namespace app
