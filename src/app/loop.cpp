// The loop on the UI thread: apply what the background tasks sent, ask for the feed on screen,
// draw, and wait a short while for a key.

#include <chrono>
#include <variant>

#include "app/app.hpp"
#include "tui/terminal.hpp"

namespace app {

namespace {

// Bounds how late queued events reach the screen.
constexpr std::chrono::milliseconds kInputWait{100};

}  // namespace

util::Result<void> App::run(tui::Terminal& terminal, const DrawScreen& draw_screen) {
  for (;;) {
    drain_events();
    request_active_feed();
    if (auto drawn = terminal.draw([&](tui::Frame& frame) { draw_screen(frame, *this); }); !drawn) {
      return util::fail(drawn.error());
    }
    auto input = terminal.poll(kInputWait);
    if (!input) return util::fail(input.error());
    if (!*input) continue;
    // Resizes take effect at the next draw; nothing else but keys is acted upon.
    const auto* key = std::get_if<tui::KeyEvent>(&**input);
    if (key && !handle_key(*key)) return {};
  }
}

}  // namespace app
