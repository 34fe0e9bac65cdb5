/*
 * Runs the interactive program, building the shared parts itself. One event channel carries what
 * the poller and the news worker send to the application, and a command channel leads from the
 * application to the worker. The source, period and interval sit in shared holders given to both
 * the poller and the application. The tasks are spawned first, then the terminal is opened and the
 * loop runs until it returns.
 */
#include "interactive.hpp"

#include <chrono>
#include <memory>
#include <utility>

#include "app/app.hpp"
#include "async/channel.hpp"
#include "async/notify.hpp"
#include "async/runtime.hpp"
#include "dashboard_terminal.hpp"
#include "ostrel/worker.hpp"
#include "poller/poller.hpp"
#include "tui/terminal.hpp"

util::Result<void> run_interactive(async::Runtime& runtime, const config::Loaded& loaded,
                                   const config::Resolved& resolved, source::SharedSource source) {
  if (auto usable = check_dashboard_terminal(current_terminal_place()); !usable) return usable;
  auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(runtime.executor());
  auto wake = std::make_shared<async::Notify>(runtime.executor());
  // Taken before the source is moved into its holder on the next line.
  const std::string source_name(source->name());
  auto source_holder = std::make_shared<SourceHolder>(std::move(source));
  auto period = std::make_shared<PeriodHolder>(resolved.period);
  auto every = std::make_shared<EveryHolder>(resolved.every);

  // The sender is not moved here, since the news worker needs it too; that later spawn is its last
  // use and moves it.
  runtime.spawn(poller::run(resolved.watchlist, source_holder, period, every, event_tx, wake,
                            resolved.chart.sma_slow));

  auto api_key = loaded.config.key_value(config::OSTREL_KEY);
  // Whether there is a key has to be noted before the key is moved into the worker.
  const bool news_enabled = api_key.has_value();
  auto [cmd_tx, cmd_rx] = async::make_channel<ostrel::Cmd>(runtime.executor());
  runtime.spawn(ostrel::run(std::move(api_key), std::move(cmd_rx), std::move(event_tx)));

  // The background tasks are already fetching while the terminal is taken.
  auto terminal = tui::Terminal::open();
  // On this path the application is not built, and the spawned tasks are left to the runtime.
  if (!terminal) return util::fail("failed to initialize terminal", util::Error(terminal.error()));

  // The holders and the wake handle are the ones the poller was given above, so they can be moved
  // in now that nothing below uses them. The starting period is passed as a plain value beside its
  // holder.
  app::App app(app::AppInputs{
      .config = loaded.config,
      .config_path = loaded.path,
      .resolved = resolved,
      .symbols = resolved.watchlist,
      .source = std::move(source_holder),
      .source_name = source_name,
      .period = std::move(period),
      .initial_period = resolved.period,
      .every = std::move(every),
      .events = std::move(event_rx),
      .wake = std::move(wake),
      .cmd_tx = std::move(cmd_tx),
      .news_enabled = news_enabled,
      .open_settings = !loaded.loaded,
      .config_unusable = loaded.unusable,
  });
  auto result = app.run(**terminal);
  (*terminal)->restore();
  // The loop's own result is returned after the terminal is restored, so a caller can print an
  // error on a normal screen.
  return result;
}
