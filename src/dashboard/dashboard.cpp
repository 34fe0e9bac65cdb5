/*
 * Runs the dashboard from start to finish on a runtime owned by the caller. It checks the
 * terminal, wires the application, and spawns the poller and the news worker before it opens the
 * terminal and enters the loop. The application and the tasks are joined by the handles in
 * app.tasks and by the event and command channels from the wiring.
 */
#include "dashboard/dashboard.hpp"

#include <chrono>
#include <memory>
#include <utility>

#include "app/wiring.hpp"
#include "async/runtime.hpp"
#include "dashboard/terminal_place.hpp"
#include "ostrel/worker.hpp"
#include "poller/poller.hpp"
#include "tui/terminal.hpp"
#include "ui/too_small.hpp"
#include "util/duration.hpp"

namespace dashboard {

util::Result<void> run(async::Runtime& runtime, const config::Loaded& loaded,
                       const config::CommandLine& command_line, const config::Resolved& resolved,
                       source::SharedSource source) {
  if (auto usable = check_terminal(current_terminal_place()); !usable) return usable;
  auto api_key = loaded.config.key_value(config::OSTREL_KEY);
  // Must be read before the key is moved into the news worker further down.
  const bool news_enabled = api_key.has_value();
  // Copied now because the source itself is moved into the setup below.
  const std::string source_name(source->name());
  auto wired =
      app::wire_app(runtime.executor(),
                    app::AppSetup{
                        .config = loaded.config,
                        .config_path = loaded.path,
                        .resolved = resolved,
                        .symbols = resolved.watchlist,
                        .source = std::move(source),
                        .source_name = source_name,
                        .period = resolved.period,
                        .every = util::saturating_cast<std::chrono::milliseconds>(resolved.every),
                        .news_enabled = news_enabled,
                        .open_settings = !loaded.loaded,
                        .config_unusable = loaded.unusable,
                        .command_line = command_line,
                        .config_problem = loaded.problem,
                    });
  // The application belongs to the wiring result, which therefore has to stay alive until the loop
  // has ended.
  app::App& app = *wired.app;
  app.watch_config();
  // The events handle is passed here without a move because the next spawn moves it away; in the
  // opposite order the poller would get a moved-from handle.
  runtime.spawn(poller::run(app.tasks.watchlist, app.tasks.source, app.tasks.period,
                            app.tasks.every, wired.events, app.tasks.wake,
                            resolved.chart.sma_slow));
  runtime.spawn(
      ostrel::run(std::move(api_key), std::move(wired.commands), std::move(wired.events)));

  // The background tasks are already fetching while the terminal is taken.
  tui::TerminalOptions options;
  options.mouse = resolved.mouse;
  auto terminal = tui::Terminal::open(options);
  // Returning here does not stop the two tasks already spawned; they remain with the runtime.
  if (!terminal) return util::fail("failed to initialize terminal", util::Error(terminal.error()));
  // The result is kept in a variable so that the terminal is restored first, also when the loop
  // ended with an error.
  auto result = app.run(**terminal, ui::draw_screen);
  (*terminal)->restore();
  return result;
}

}  // namespace dashboard
