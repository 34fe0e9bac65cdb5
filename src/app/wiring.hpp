#pragma once
// The App with its holders, refresh signal and both channels, made in one place for start-up,
// tests and benchmarks alike. What comes back besides the App is what the background tasks hold:
// the sending end of the events and the receiving end of the commands.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "async/task.hpp"

namespace app {

struct AppSetup {
  config::Config config{};
  std::optional<std::filesystem::path> config_path{};
  config::Resolved resolved{};  // chart settings, keymap, theme and preset, view, news settings
  std::vector<std::string> symbols{};
  source::SharedSource source{};
  std::string source_name{};
  market::Period period{};
  std::chrono::milliseconds every{15000};
  bool news_enabled = false;
  bool open_settings = false;    // no configuration file was loaded: greet with the settings
  bool config_unusable = false;  // the file exists but could not be read or parsed
};

struct WiredApp {
  std::unique_ptr<App> app;
  poller::EventSender events;             // for the poller and the news worker
  async::Receiver<ostrel::Cmd> commands;  // for the news worker
};

WiredApp wire_app(const async::Executor& executor, AppSetup setup);

}  // namespace app
