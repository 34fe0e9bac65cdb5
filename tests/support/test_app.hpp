#pragma once
// An App for tests: real runtime, real channels, a clock the test moves by hand and a link
// opener that only records. The test holds the other ends of both channels: it sends events as
// the poller and the news worker would, and reads the commands the App sent to the worker.
//
//   testing_support::TestApp t;                       // AAPL, MSFT, NVDA; news enabled
//   t.app->handle_key(testing_support::char_key(U'2'));
//   t.deliver(poller::Data{...});                     // sent, then drained by the App
//   t.advance(std::chrono::seconds(2));
//   EXPECT_TRUE(t.sent().empty());

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/wiring.hpp"
#include "async/runtime.hpp"
#include "keymap/keymap.hpp"
#include "ostrel/cmd.hpp"
#include "poller/events/source_event.hpp"
#include "tui/input.hpp"

namespace testing_support {

struct TestAppOptions {
  std::vector<std::string> symbols{"AAPL", "MSFT", "NVDA"};
  bool news_enabled = true;
  bool open_settings = false;
  // Last word on what App::new gets (config, resolved settings, period ...).
  std::function<void(app::AppSetup&)> adjust;
};

class TestApp {
 public:
  explicit TestApp(TestAppOptions options = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  // Declared first so that it outlives the channels made on it.
  std::unique_ptr<async::Runtime> runtime;
  // The poller's and worker's end of the event channel.
  std::optional<poller::EventSender> events;
  // The worker's end of the command channel.
  std::optional<async::Receiver<ostrel::Cmd>> commands;
  std::shared_ptr<async::Notify> wake;
  // What App::now returns; move it with advance().
  app::Instant clock;
  // Every link the App handed to its opener.
  std::vector<std::string> opened;
  // Every desktop notification the App sent.
  std::vector<std::string> notified;
  std::unique_ptr<app::App> app;

  void advance(std::chrono::steady_clock::duration by) { clock += by; }
  // Sends an event as a background task would, then lets the App drain its queue.
  void deliver(poller::SourceEvent event);
  // Every command the App has sent since the last call, oldest first.
  std::vector<ostrel::Cmd> sent();
  // Whether the refresh signal holds a notification (takes it).
  bool woken();
};

// The open overlay, which must be a T: a test that finds another fails with an exception
// instead of reading what is not there.
template <class T>
T& open_overlay(app::App& app) {
  T* open = app.overlay.get<T>();
  if (open == nullptr) throw std::logic_error("the expected overlay is not open");
  return *open;
}

tui::KeyEvent char_key(char32_t c, tui::KeyModifiers mods = tui::KeyModifiers::None);
tui::KeyEvent named_key(tui::KeyCode::Kind kind, tui::KeyModifiers mods = tui::KeyModifiers::None);
// The press of the first key the key map binds to `action`.
tui::KeyEvent key_for(const keymap::Keymap& keymap, keymap::Action action);

// An article with just the fields the feed rules look at.
ostrel::Article make_article(std::string uid, std::string title = "title",
                             std::string url = "https://example.com/a");

// A feed page event for `key` with one article per uid.
poller::Feed feed_page(std::string key, const std::vector<std::string>& uids,
                       std::optional<std::string> cursor = std::nullopt,
                       std::optional<std::uint8_t> min_score = std::nullopt, bool append = false);

}  // namespace testing_support
