#include "tui/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace tui {
namespace {

// Alternate screen, hidden cursor, no auto-wrap (a cell in the last column never scrolls or
// wraps), bracketed paste (a paste arrives as one event, never as keys), default attributes,
// cleared screen.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[0m\x1b[2J";
// Mouse reports of presses, releases and the wheel, in the SGR encoding (no column limit).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
// Ends a synchronized update a crash may have left open, mouse reports and bracketed paste off
// (whether they were on or not), resets attributes, auto-wrap back on, cursor shown, main
// screen back.
constexpr std::string_view kRestore =
    "\x1b[?2026l\x1b[?1006l\x1b[?1000l\x1b[?2004l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Every other signal whose default action ends the process: the terminal is restored first.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE,  SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGXCPU,  SIGXFSZ,
                                  SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,    SIGSTKFLT};

// Everything a signal handler needs, in static storage.
struct TtyState {
  std::atomic<bool> active{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> woken{false};  // by another thread: see Terminal::wake
  bool mouse = false;              // set before the handlers are installed, read by them
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
  int wake[2] = {-1, -1};
  struct sigaction old_actions[NSIG];
  bool installed[NSIG] = {};
  struct sigaction stop_action {};
  std::terminate_handler old_terminate = nullptr;
};
TtyState g_tty;
bool g_atexit_registered = false;
// Threads that wake the poll hold this while they write, so that closing the pipe never lets a
// write reach a descriptor number that has been given to something else meanwhile.
std::mutex g_wake_mutex;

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

// Async-signal-safe; runs at most once per open terminal (or per suspension).
bool restore_tty() noexcept {
  if (!g_tty.active.exchange(false)) return false;
  write_raw(g_tty.out_fd, kRestore);
  tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.saved);
  return true;
}

// Async-signal-safe: wakes a poll() waiting for input.
void wake_poll() {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_tty.wake[1], &c, 1);
}

void drain_wake_pipe() {
  char drain[64];
  while (::read(g_tty.wake[0], drain, sizeof drain) > 0) {
  }
}

void on_deadly_signal(int sig) {
  const int saved_errno = errno;
  restore_tty();
  // Let what would have happened without us happen: the previous handler or the default.
  sigaction(sig, &g_tty.old_actions[sig], nullptr);
  raise(sig);
  errno = saved_errno;
}

// SIGTSTP (Ctrl+Z, or a stop sent from outside): give the terminal back, stop, and take it
// again when the shell continues us. The next frame repaints everything, since the shell has
// drawn over the screen meanwhile.
void on_stop_signal(int) {
  const int saved_errno = errno;
  const bool had_tty = restore_tty();
  struct sigaction stop_default {};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  sigaction(SIGTSTP, &stop_default, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops the whole process here, until SIGCONT
  pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &g_tty.stop_action, nullptr);
  if (had_tty) {
    tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.raw);
    write_raw(g_tty.out_fd, kEnter);
    if (g_tty.mouse) write_raw(g_tty.out_fd, kMouseOn);
    g_tty.active.store(true);
    g_tty.resized.store(true);
    wake_poll();
  }
  errno = saved_errno;
}

void on_winch(int) {
  const int saved_errno = errno;
  g_tty.resized.store(true);
  wake_poll();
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
  if (sig == SIGTSTP) g_tty.stop_action = sa;
}

void install_handlers() {
  for (int sig : kFatalSignals) install(sig, on_deadly_signal, 0);
  const auto disposition = [](int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler;
  };
  for (int sig : kEndingSignals) {
    if (disposition(sig) != SIG_IGN) install(sig, on_deadly_signal, 0);
  }
  // Real-time signals end the process too; only those nobody else handles are taken.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    if (disposition(sig) == SIG_DFL) install(sig, on_deadly_signal, 0);
  }
  // Ignored stop signals mean a shell without job control: nobody could continue us.
  if (disposition(SIGTSTP) == SIG_DFL) install(SIGTSTP, on_stop_signal, SA_RESTART);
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
  t->input_ = std::make_unique<InputDecoder>();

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
  g_tty.raw = raw;
  g_tty.in_fd = options.input_fd;
  g_tty.out_fd = options.output_fd;
  g_tty.resized.store(false);
  g_tty.mouse = options.mouse;
  g_tty.active.store(true);
  t->owns_tty_ = true;
  install_handlers();
  std::string enter(kEnter);
  if (options.mouse) enter += kMouseOn;
  if (auto r = t->write_out(enter); !r) {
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
  std::lock_guard lock(g_wake_mutex);
  ::close(g_tty.wake[0]);
  ::close(g_tty.wake[1]);
  g_tty.wake[0] = g_tty.wake[1] = -1;
}

void Terminal::wake() {
  std::lock_guard lock(g_wake_mutex);
  if (g_tty.wake[1] < 0) return;
  g_tty.woken.store(true);
  wake_poll();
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
  drain_wake_pipe();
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

bool Terminal::suspend() {
  if (!owns_tty_ || !g_tty.installed[SIGTSTP]) return false;
  // The handler does the work, so that a stop sent from outside behaves the same.
  raise(SIGTSTP);
  return true;
}

std::expected<std::optional<Event>, std::string> Terminal::poll(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  if (!owns_tty_) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (auto r = take_resize()) pending_resize_ = r;
    if (pending_resize_) {
      Event ev = *pending_resize_;
      pending_resize_.reset();
      return ev;
    }
    // A signal's byte drained here is not lost: its flag was read above, or will be next time.
    if (g_tty.woken.exchange(false)) {
      drain_wake_pipe();
      return std::nullopt;
    }
    Event ev;
    const auto status = input_->next(ev);
    if (status == InputDecoder::Status::Event) return ev;
    const bool pending = status == InputDecoder::Status::Pending;
    const auto now = Clock::now();
    // A partial sequence is taken as it stands only after enough quiet since its last byte,
    // however the caller's waits are cut.
    const auto quiet_left = last_input_ + milliseconds(input_->wait_ms()) - now;
    if (pending && quiet_left <= Clock::duration::zero()) {
      last_input_ = now;  // whatever force() leaves pending waits afresh
      if (auto forced = input_->force()) return forced;
      continue;
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline - now).count();
    if (left <= 0) return std::nullopt;
    const long quiet = std::chrono::ceil<milliseconds>(quiet_left).count();
    const int wait = static_cast<int>(pending ? std::min<long>(left, quiet) : left);
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_tty.wake[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno_text("waiting for terminal input"));
    }
    if (n == 0) continue;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      const ssize_t r = ::read(in_fd_, buf, sizeof buf);
      if (r > 0) {
        input_->push(std::string_view(buf, static_cast<std::size_t>(r)));
        last_input_ = Clock::now();
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        return std::unexpected(r == 0 ? std::string("terminal input closed")
                                      : errno_text("reading terminal input"));
      }
    }
  }
}

}  // namespace tui
