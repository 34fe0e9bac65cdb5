// The loop on the UI thread: apply what the background tasks sent, ask for the feed on screen,
// draw, and sleep until something can change what the screen shows: a key, an event from the
// poller or the news worker (their sends wake the wait), or a moment next_change() names.

#include <algorithm>
#include <chrono>

#include "app/app.hpp"
#include "app/terminal_input.hpp"
#include "tui/terminal.hpp"

namespace app {

namespace {

// Only bounds a sleep that nothing asked to end: every change has its own wake-up.
constexpr std::chrono::milliseconds kLongestSleep = std::chrono::minutes(10);

std::chrono::milliseconds sleep_until(std::optional<Instant> change, Instant now) {
  if (!change) return kLongestSleep;
  if (*change <= now) return std::chrono::milliseconds::zero();
  // Rounded up: waking a moment early would find nothing changed and sleep again.
  return std::min(std::chrono::ceil<std::chrono::milliseconds>(*change - now), kLongestSleep);
}

// While the loop runs, every event sent to the App ends its sleep.
class WakeOnEvents {
 public:
  explicit WakeOnEvents(async::Receiver<poller::SourceEvent>& events) : events_(events) {
    events_.on_send(&tui::Terminal::wake);
  }
  ~WakeOnEvents() { events_.on_send(nullptr); }
  WakeOnEvents(const WakeOnEvents&) = delete;
  WakeOnEvents& operator=(const WakeOnEvents&) = delete;

 private:
  async::Receiver<poller::SourceEvent>& events_;
};

}  // namespace

util::Result<void> App::run(tui::Terminal& terminal, const DrawScreen& draw_screen) {
  const WakeOnEvents wake_on_events(tasks.events);
  for (;;) {
    drain_events();
    reload_if_changed();
    // Before the draw, so that the footer and the rows' marks show what just fired.
    if (announce_alerts()) {
      if (auto rung = terminal.bell(); !rung) return util::fail(rung.error());
    }
    settle();
    request_active_feed();
    ScreenMap drawn_map;
    if (auto drawn =
            terminal.draw([&](tui::Frame& frame) { drawn_map = draw_screen(frame, *this); });
        !drawn) {
      return util::fail(drawn.error());
    }
    take_screen(std::move(drawn_map));
    auto input = terminal.poll(sleep_until(next_change(), now()));
    if (!input) return util::fail(input.error());
    if (*input && !take_input(*this, terminal, **input)) return {};
  }
}

}  // namespace app
