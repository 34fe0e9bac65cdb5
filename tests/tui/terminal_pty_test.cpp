// End to end under a pseudo-terminal: a child process takes the terminal with the toolkit,
// reports every event it decodes over a pipe and exits on Ctrl+C or on a signal. The parent
// types bytes into the terminal and checks modes, decoding and that the terminal is restored.
// For job control (stop and continue) a small "shell" process sits between the two, as a stop
// signal is discarded for a process whose group has no parent in its session.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <variant>

#include "support/deadline.hpp"
#include "tui/terminal.hpp"

namespace {

using namespace std::chrono_literals;

void report(int fd, const std::string& line) {
  const std::string l = line + "\n";
  [[maybe_unused]] ssize_t n = ::write(fd, l.data(), l.size());
}

// Runs in the child, on the pseudo-terminal as its controlling terminal.
[[noreturn]] void run_child(int report_fd) {
  // SIGQUIT and the like would leave core files behind.
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  {
    auto term = tui::Terminal::open();
    if (!term) {
      report(report_fd, "open failed: " + term.error());
      _exit(3);
    }
    auto draw = [&] {
      return (*term)->draw([](tui::Frame& f) {
        f.buffer().set_string(
            0, 0, "ready " + std::to_string(f.area().width) + "x" + std::to_string(f.area().height),
            tui::Style{});
      });
    };
    if (!draw()) _exit(4);
    report(report_fd, "ready");
    while (true) {
      auto ev = (*term)->poll(100ms);
      if (!ev) {
        report(report_fd, "poll failed: " + ev.error());
        _exit(5);
      }
      if (!*ev) continue;
      if (auto* resize = std::get_if<tui::ResizeEvent>(&**ev)) {
        if (!draw()) _exit(4);
        report(report_fd,
               "resize " + std::to_string(resize->width) + "x" + std::to_string(resize->height));
        continue;
      }
      if (auto* paste = std::get_if<tui::PasteEvent>(&**ev)) {
        report(report_fd, "paste[" + paste->text + "]");
        continue;
      }
      const auto* key = std::get_if<tui::KeyEvent>(&**ev);
      if (key == nullptr) {
        report(report_fd, "other event");
        continue;
      }
      report(report_fd, tui::describe(*key));
      const bool ctrl = tui::has(key->modifiers, tui::KeyModifiers::Ctrl);
      // Another thread ends a long wait: the poll returns with no event, long before its time.
      if (key->code == tui::KeyCode::character(U'w')) {
        std::thread waker([] {
          std::this_thread::sleep_for(100ms);
          tui::Terminal::wake();
        });
        auto woken = (*term)->poll(std::chrono::minutes(2));
        waker.join();
        report(report_fd, woken && !*woken ? "woken" : "not woken");
        continue;
      }
      if (key->code == tui::KeyCode::character(U'!')) std::abort();
      if (key->code == tui::KeyCode::character(U'?')) std::terminate();
      if (key->code == tui::KeyCode::character(U'z') && ctrl) {
        report(report_fd, (*term)->suspend() ? "resumed" : "no job control");
      }
      if (key->code == tui::KeyCode::character(U'c') && ctrl) break;
    }
  }  // the terminal is restored here
  _exit(0);
}

// The session leader when job control is wanted: runs the program in a process group of its own
// in the foreground, and reports "pid N", "stopped", "exit N" or "signal N" as a shell would
// show them.
[[noreturn]] void run_shell(int report_fd) {
  const pid_t program = fork();
  if (program == 0) {
    setpgid(0, 0);
    // Into the foreground before taking the terminal (the shell does the same: whoever is first).
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, getpid());
    signal(SIGTTOU, SIG_DFL);
    report(report_fd, "pid " + std::to_string(getpid()));
    run_child(report_fd);
  }
  setpgid(program, program);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(0, program);
  while (true) {
    int status = 0;
    if (waitpid(program, &status, WUNTRACED) != program) _exit(6);
    if (WIFSTOPPED(status)) {
      report(report_fd, "stopped");
      continue;
    }
    report(report_fd, WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status)));
    _exit(0);
  }
}

class PtySession {
 public:
  enum class Mode { Direct, JobControl };

  explicit PtySession(Mode mode = Mode::Direct) {
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(master_);
      ::close(fds[0]);
      if (login_tty(slave_) != 0) _exit(2);
      if (mode == Mode::JobControl) run_shell(fds[1]);
      run_child(fds[1]);
    }
    ::close(fds[1]);
    reports_ = fds[0];
  }
  ~PtySession() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
    ::close(reports_);
  }

  bool started() const { return pid_ > 0; }
  void type(std::string_view bytes) {
    [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  // Waits (draining the terminal's output meanwhile) until the child reports `line`.
  bool expect(const std::string& line, std::chrono::seconds limit = 20s) {
    const std::string got = next_line(limit);
    if (got.empty()) {
      ADD_FAILURE() << "no \"" << line << "\" from the child";
      return false;
    }
    if (got == line) return true;
    ADD_FAILURE() << "child reported \"" << got << "\", expected \"" << line << "\"";
    return false;
  }
  // Waits for the next line the child reports and returns it (empty after the time limit).
  std::string next_line(std::chrono::seconds limit = 20s) {
    const auto reported = [this] {
      if (pending_.find('\n') != std::string::npos) return true;
      pump(100);
      return pending_.find('\n') != std::string::npos;
    };
    if (!testing_support::wait_until(reported, limit, 10ms)) return "";
    const auto nl = pending_.find('\n');
    std::string got = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    return got;
  }
  // Drains the terminal's output until it holds `bytes` after what was read before this call
  // began (a repaint, the restore sequence).
  bool output_grows_with(std::string_view bytes, std::size_t since) {
    const auto found = [&] {
      pump(50);
      return output_.find(bytes, since) != std::string::npos;
    };
    return testing_support::wait_until(found, 20s, 10ms);
  }
  // Waits for the child to end; returns its wait status.
  int wait_exit() {
    int status = 0;
    // Once the child is gone its pipe reports a hang-up at once: the pause keeps this from
    // spinning on it.
    const auto ended = [&] {
      pump(50);
      return waitpid(pid_, &status, WNOHANG) == pid_;
    };
    if (!testing_support::wait_until(ended, 30s, 10ms)) {
      ADD_FAILURE() << "the child did not end; its terminal output: " << output_;
      return -1;
    }
    reaped_ = true;
    pump(0);
    return status;
  }
  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  const std::string& output() const { return output_; }
  int master() const { return master_; }
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there; true when it got any bytes.
  bool pump(int timeout_ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
    if (::poll(fds, 2, timeout_ms) <= 0) return false;
    char buf[4096];
    bool got = false;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
      got = got || n > 0;
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t n = ::read(reports_, buf, sizeof buf);
      if (n > 0) pending_.append(buf, static_cast<std::size_t>(n));
      got = got || n > 0;
    }
    return got;
  }

  int master_ = -1;
  int slave_ = -1;
  int reports_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::string pending_;
};

bool is_raw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_oflag & OPOST);
}
bool is_cooked(const termios& t) {
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

constexpr std::string_view kRestoreTail = "\x1b[?25h\x1b[?1049l";

TEST(TerminalPty, RawModeKeysResizeAndRestoreOnNormalExit) {
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.expect("ready"));
  EXPECT_TRUE(is_raw(s.modes()));
  EXPECT_NE(s.output().find("\x1b[?1049h"), std::string::npos) << "alternate screen";
  EXPECT_NE(s.output().find("\x1b[?25l"), std::string::npos) << "hidden cursor";

  s.type("\x1b[A");
  EXPECT_TRUE(s.expect("Up"));
  s.type("\x1b[Z");
  EXPECT_TRUE(s.expect("Shift+BackTab"));
  s.type("\x1b");
  EXPECT_TRUE(s.expect("Esc"));
  s.type("\x1bx");
  EXPECT_TRUE(s.expect("Alt+x"));

  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 100;
  ioctl(s.master(), TIOCSWINSZ, &ws);
  EXPECT_TRUE(s.expect("resize 100x30"));

  s.type("\x03");
  EXPECT_TRUE(s.expect("Ctrl+c"));
  const int status = s.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(s.output().find("ready 100x30"), std::string::npos) << "redrawn at the new size";
  EXPECT_TRUE(s.output().ends_with(kRestoreTail)) << "terminal restored last";
  EXPECT_TRUE(is_cooked(s.modes()));
}

// The loop sleeps in poll() until a key or until a background thread has something for it.
TEST(TerminalPty, AnotherThreadEndsAWaitForInputAndAKeyStillFollows) {
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.expect("ready"));
  s.type("w");
  EXPECT_TRUE(s.expect("w"));
  EXPECT_TRUE(s.expect("woken"));  // the child's wait is two minutes; this one is 20 s
  s.type("\x1b[A");
  EXPECT_TRUE(s.expect("Up"));
  s.type("\x03");
  EXPECT_TRUE(s.expect("Ctrl+c"));
  s.wait_exit();
}

TEST(TerminalPty, RestoredAfterSigterm) {
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.expect("ready"));
  EXPECT_TRUE(is_raw(s.modes()));
  kill(s.pid(), SIGTERM);
  const int status = s.wait_exit();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(s.output().ends_with(kRestoreTail));
  EXPECT_TRUE(is_cooked(s.modes()));
}

TEST(TerminalPty, RestoredAfterAbortAndStdTerminate) {
  for (const char* key : {"!", "?"}) {
    PtySession s;
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.expect("ready"));
    s.type(key);
    EXPECT_TRUE(s.expect(key));
    const int status = s.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << key << " " << status;
    EXPECT_NE(s.output().find(kRestoreTail), std::string::npos) << key;
    EXPECT_TRUE(is_cooked(s.modes())) << key;
  }
}

TEST(TerminalPty, BracketedPasteArrivesAsOneEventAndIsTurnedOffAtTheEnd) {
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.expect("ready"));
  EXPECT_NE(s.output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste on";
  s.type("\x1b[200~q j\rk\x1b[201~");
  EXPECT_TRUE(s.expect("paste[q j\rk]"));
  s.type("\x1b[<0;10;3M");
  EXPECT_TRUE(s.expect("other event"));
  s.type("\x03");
  EXPECT_TRUE(s.expect("Ctrl+c"));
  s.wait_exit();
  const auto on = s.output().rfind("\x1b[?2004h");
  EXPECT_NE(s.output().find("\x1b[?2004l", on), std::string::npos) << "bracketed paste off";
}

TEST(TerminalPty, EveryEndingSignalRestoresTheTerminalThenEndsTheProcessByIt) {
  // SIGTERM has its own test above.
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGRTMIN + 3}) {
    PtySession s;
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.expect("ready"));
    EXPECT_TRUE(is_raw(s.modes()));
    kill(s.pid(), sig);
    const int status = s.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << ": " << status;
    EXPECT_TRUE(s.output().ends_with(kRestoreTail)) << sig;
    EXPECT_NE(s.output().find("\x1b[?2004l"), std::string::npos) << sig;
    EXPECT_TRUE(is_cooked(s.modes())) << sig;
  }
}

// Ctrl+Z, and a stop sent from outside, give the shell its terminal back; on continue the
// program takes it again and repaints the whole screen.
TEST(TerminalPty, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  for (bool from_outside : {false, true}) {
    SCOPED_TRACE(from_outside ? "kill -TSTP" : "Ctrl+Z");
    PtySession s(PtySession::Mode::JobControl);
    ASSERT_TRUE(s.started());
    const std::string pid_line = s.next_line();
    ASSERT_TRUE(pid_line.starts_with("pid ")) << pid_line;
    const pid_t program = std::stoi(pid_line.substr(4));
    ASSERT_TRUE(s.expect("ready"));
    ASSERT_TRUE(s.output_grows_with("ready 80x24", 0));
    EXPECT_TRUE(is_raw(s.modes()));

    std::size_t mark = s.output().size();
    if (from_outside) {
      kill(program, SIGTSTP);
    } else {
      s.type("\x1a");
      EXPECT_TRUE(s.expect("Ctrl+z"));
    }
    EXPECT_TRUE(s.expect("stopped"));
    EXPECT_TRUE(s.output_grows_with(kRestoreTail, mark)) << "terminal given back";
    EXPECT_TRUE(is_cooked(s.modes()));

    mark = s.output().size();
    kill(program, SIGCONT);
    if (!from_outside) {
      EXPECT_TRUE(s.expect("resumed"));
    }
    EXPECT_TRUE(s.expect("resize 80x24")) << "a repaint is asked for";
    EXPECT_TRUE(s.output_grows_with("\x1b[?1049h", mark)) << "alternate screen again";
    EXPECT_TRUE(s.output_grows_with("\x1b[2J", mark)) << "screen cleared";
    EXPECT_TRUE(s.output_grows_with("ready 80x24", mark)) << "everything drawn again";
    EXPECT_TRUE(is_raw(s.modes()));

    s.type("q");
    EXPECT_TRUE(s.expect("q")) << "keys still arrive as keys";
    s.type("\x03");
    EXPECT_TRUE(s.expect("Ctrl+c"));
    EXPECT_TRUE(s.expect("exit 0"));
    EXPECT_TRUE(is_cooked(s.modes()));
  }
}

}  // namespace
