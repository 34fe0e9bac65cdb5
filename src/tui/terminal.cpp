#include "tui/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace tui {
namespace {

// Alternate screen, hidden cursor, no auto-wrap (a cell in the last column never scrolls or
// wraps), default attributes, cleared screen.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// Ends a synchronized update a crash may have left open, resets attributes, auto-wrap back on,
// cursor shown, main screen back.
constexpr std::string_view kRestore = "\x1b[?2026l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};

// Everything a signal handler needs, in static storage.
struct TtyState {
  std::atomic<bool> active{false};
  std::atomic<bool> resized{false};
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  int wake[2] = {-1, -1};
  struct sigaction old_actions[NSIG];
  bool installed[NSIG] = {};
  std::terminate_handler old_terminate = nullptr;
};
TtyState g_tty;
bool g_atexit_registered = false;

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Async-signal-safe.
void write_raw(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Async-signal-safe; runs at most once per open terminal.
void restore_tty() noexcept {
  if (!g_tty.active.exchange(false)) return;
  write_raw(g_tty.out_fd, kRestore);
  tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.saved);
}

void on_deadly_signal(int sig) {
  const int saved_errno = errno;
  restore_tty();
  // Let what would have happened without us happen: the previous handler or the default.
  sigaction(sig, &g_tty.old_actions[sig], nullptr);
  raise(sig);
  errno = saved_errno;
}

void on_winch(int) {
  const int saved_errno = errno;
  g_tty.resized.store(true);
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_tty.wake[1], &c, 1);
  errno = saved_errno;
}

[[noreturn]] void on_terminate() {
  restore_tty();
  if (g_tty.old_terminate != nullptr) g_tty.old_terminate();
  std::abort();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, &g_tty.old_actions[sig]) == 0) g_tty.installed[sig] = true;
}

void install_handlers() {
  for (int sig : kFatalSignals) install(sig, on_deadly_signal, 0);
  for (int sig : kEndingSignals) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler != SIG_IGN) install(sig, on_deadly_signal, 0);
  }
  install(SIGWINCH, on_winch, SA_RESTART);
  g_tty.old_terminate = std::set_terminate(on_terminate);
  if (!g_atexit_registered) {
    g_atexit_registered = true;
    std::atexit([] { restore_tty(); });
  }
}

void uninstall_handlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_tty.installed[sig]) continue;
    sigaction(sig, &g_tty.old_actions[sig], nullptr);
    g_tty.installed[sig] = false;
  }
  std::set_terminate(g_tty.old_terminate);
  g_tty.old_terminate = nullptr;
}

Rect query_size(int out_fd, int in_fd) {
  winsize ws{};
  if ((ioctl(out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) &&
      (ioctl(in_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)) {
    return Rect{0, 0, 80, 24};
  }
  return Rect{0, 0, ws.ws_col, ws.ws_row};
}

}  // namespace

std::expected<std::unique_ptr<Terminal>, std::string> Terminal::open(TerminalOptions options) {
  if (g_tty.active.load()) return std::unexpected("a terminal is already open");
  if (!isatty(options.input_fd)) return std::unexpected("input is not a terminal");
  termios saved{};
  if (tcgetattr(options.input_fd, &saved) != 0) return std::unexpected(errno_text("tcgetattr"));
  if (pipe2(g_tty.wake, O_CLOEXEC | O_NONBLOCK) != 0) return std::unexpected(errno_text("pipe"));

  const ColorMode mode = options.color_mode.value_or(detect_color_mode());
  std::unique_ptr<Terminal> t(new Terminal(query_size(options.output_fd, options.input_fd), mode));
  t->in_fd_ = options.input_fd;
  t->out_fd_ = options.output_fd;
  t->keys_ = std::make_unique<KeyDecoder>();

  termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(options.input_fd, TCSAFLUSH, &raw) != 0) {
    std::string err = errno_text("tcsetattr");
    ::close(g_tty.wake[0]);
    ::close(g_tty.wake[1]);
    return std::unexpected(err);
  }
  g_tty.saved = saved;
  g_tty.in_fd = options.input_fd;
  g_tty.out_fd = options.output_fd;
  g_tty.resized.store(false);
  g_tty.active.store(true);
  t->owns_tty_ = true;
  install_handlers();
  if (auto r = t->write_out(kEnter); !r) {
    t->restore();
    return std::unexpected(r.error());
  }
  return t;
}

std::unique_ptr<Terminal> Terminal::headless(Rect area, Sink sink, ColorMode mode) {
  std::unique_ptr<Terminal> t(new Terminal(area, mode));
  t->sink_ = std::move(sink);
  return t;
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
  if (!owns_tty_) return;
  owns_tty_ = false;
  restore_tty();
  uninstall_handlers();
  ::close(g_tty.wake[0]);
  ::close(g_tty.wake[1]);
  g_tty.wake[0] = g_tty.wake[1] = -1;
}

std::expected<void, std::string> Terminal::write_out(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (sink_) {
    sink_(bytes);
    return {};
  }
  if (out_fd_ < 0) return {};
  while (!bytes.empty()) {
    ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    if (n <= 0) return std::unexpected(errno_text("writing to the terminal"));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::optional<ResizeEvent> Terminal::take_resize() {
  if (!owns_tty_ || !g_tty.resized.exchange(false)) return std::nullopt;
  char drain[64];
  while (::read(g_tty.wake[0], drain, sizeof drain) > 0) {
  }
  const Rect now = query_size(out_fd_, in_fd_);
  if (now == renderer_.area()) {
    renderer_.invalidate();
  } else {
    renderer_.resize(now);
  }
  return ResizeEvent{now.width, now.height};
}

std::expected<void, std::string> Terminal::check_resize() {
  if (auto r = take_resize()) pending_resize_ = r;
  return {};
}

std::expected<std::optional<Event>, std::string> Terminal::poll(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  if (!owns_tty_) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (auto r = take_resize()) pending_resize_ = r;
    if (pending_resize_) {
      Event ev = *pending_resize_;
      pending_resize_.reset();
      return ev;
    }
    KeyEvent key;
    const auto status = keys_->next(key);
    if (status == KeyDecoder::Status::Key) return Event{key};
    const bool pending = status == KeyDecoder::Status::Pending;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      if (pending) {
        if (auto k = keys_->force()) return Event{*k};
      }
      return std::nullopt;
    }
    const int wait = static_cast<int>(pending ? std::min<long>(left, keys_->wait_ms()) : left);
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_tty.wake[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno_text("waiting for terminal input"));
    }
    if (n == 0) {
      if (pending) {
        if (auto k = keys_->force()) return Event{*k};
      }
      continue;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[1024];
      const ssize_t r = ::read(in_fd_, buf, sizeof buf);
      if (r > 0) {
        keys_->push(std::string_view(buf, static_cast<std::size_t>(r)));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        return std::unexpected(r == 0 ? std::string("terminal input closed")
                                      : errno_text("reading terminal input"));
      }
    }
  }
}

}  // namespace tui
