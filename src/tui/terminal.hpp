#pragma once
// The terminal backend: raw mode, the alternate screen, a hidden cursor, key input, resizes,
// and drawing frames through the diffing Renderer with one write() per frame.
//
//   auto term = tui::Terminal::open();              // or an error text
//   while (running) {
//     (*term)->draw([&](tui::Frame& f) { ... });
//     auto ev = (*term)->poll(std::chrono::milliseconds(100));
//   }
//
// The terminal is restored (modes reset, bracketed paste off, cursor shown, alternate screen
// left, termios as found) by restore() and the destructor, at exit(), on std::terminate, on
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL (then the signal's previous action runs) and on
// every other signal that would end the process (SIGINT, SIGQUIT, SIGTERM, SIGHUP, ...: then
// the process ends by that signal, with the status a shell expects). SIGTSTP, whether from
// suspend() or from outside, restores the terminal and stops the process; on SIGCONT the
// terminal is taken again and the next frame repaints everything. Only one terminal can be
// open at a time.

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tui/frame.hpp"
#include "tui/input.hpp"
#include "tui/renderer.hpp"

namespace tui {

struct TerminalOptions {
  int input_fd = 0;
  int output_fd = 1;
  std::optional<ColorMode> color_mode;  // default: detect_color_mode()
  // Mouse reports (SGR): clicks and the wheel arrive as MouseEvents. Terminals still select
  // text with shift held.
  bool mouse = false;
};

class Terminal {
 public:
  using Sink = std::function<void(std::string_view)>;

  static std::expected<std::unique_ptr<Terminal>, std::string> open(TerminalOptions options = {});
  // A terminal without a device: frames go to `sink` (one call per frame that writes
  // anything) and poll() never has input. For benchmarks and tests.
  static std::unique_ptr<Terminal> headless(Rect area, Sink sink,
                                            ColorMode mode = ColorMode::TrueColor);

  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Rect size() const { return renderer_.area(); }

  // Renders a frame with `paint(Frame&)` and writes what changed.
  template <class Paint>
  std::expected<void, std::string> draw(Paint&& paint) {
    if (auto r = check_resize(); !r) return r;
    Frame frame(renderer_.begin_frame());
    paint(frame);
    return write_out(renderer_.end_frame());
  }

  // Waits up to `timeout` for one event; nothing when the time ran out. A resize is reported
  // once and makes the next frame redraw the whole screen.
  std::expected<std::optional<Event>, std::string> poll(std::chrono::milliseconds timeout);

  // Makes a poll() waiting now, or the next one, return at once with no event, so that the loop
  // looks at what another thread has just handed it. For any thread, but not signal handlers.
  static void wake();

  // Rings the terminal bell (BEL); the screen is left as it is.
  std::expected<void, std::string> bell() { return write_out("\a"); }

  // Forget what the screen shows: the next frame clears it and draws everything.
  void invalidate() { renderer_.invalidate(); }
  // Gives the terminal back to the shell and stops the process (job control, as Ctrl+Z does in
  // a cooked terminal); returns once continued, with the terminal taken again. False (and
  // nothing done) when the shell has no job control or no terminal is open.
  bool suspend();
  void restore();
  Renderer& renderer() { return renderer_; }

 private:
  Terminal(Rect area, ColorMode mode) : renderer_(area, mode) {}
  std::expected<void, std::string> write_out(std::string_view bytes);
  std::expected<void, std::string> check_resize();
  std::optional<ResizeEvent> take_resize();

  Renderer renderer_;
  Sink sink_;
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool owns_tty_ = false;
  std::unique_ptr<InputDecoder> input_;
  std::chrono::steady_clock::time_point last_input_{};
  std::optional<ResizeEvent> pending_resize_;
};

}  // namespace tui
