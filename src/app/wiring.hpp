#pragma once
// The App with its holders, refresh signal and both channels (its TaskLinks), made in one place
// for start-up, tests and benchmarks alike. What comes back besides the App is what the background
// tasks hold: the sending end of the events and the receiving end of the commands.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "async/task.hpp"

namespace app {

struct WiredApp {
  std::unique_ptr<App> app;
  poller::EventSender events;             // for the poller and the news worker
  async::Receiver<ostrel::Cmd> commands;  // for the news worker
};

WiredApp wire_app(const async::Executor& executor, AppSetup setup);

}  // namespace app
