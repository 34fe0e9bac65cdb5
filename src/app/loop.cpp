// The loop on the UI thread: apply what the background tasks sent, ask for the feed on screen,
// draw, and wait a short while for a key.

#include <chrono>

#include "app/app.hpp"
#include "app/terminal_input.hpp"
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
    if (*input && !take_input(*this, terminal, **input)) return {};
  }
}

}  // namespace app
