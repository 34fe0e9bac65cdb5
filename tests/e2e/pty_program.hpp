#pragma once
// Runs a program on a pseudo-terminal as a user's terminal would, and keeps a libvterm screen of
// everything it writes: the test reads the screen as text and learns whether the program left the
// alternate screen and showed the cursor again when it ended.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "util/utf8.hpp"

extern char** environ;

namespace e2e {

using namespace std::chrono_literals;

class PtyProgram {
 public:
  PtyProgram(int width, int height)
      : vt_(vterm_new(height, width)), width_(width), height_(height) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &PtyProgram::on_prop;
    callbacks_.bell = &PtyProgram::on_bell;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    vterm_free(vt_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Starts `program` with the environment changed by `env` (an empty value removes a variable).
  bool start(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(height_);
    ws.ws_col = static_cast<unsigned short>(width_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return false;
    std::vector<std::string> strings = environment(env);
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : all) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      ::close(master_);
      if (login_tty(slave_) != 0) _exit(126);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    return pid_ > 0;
  }

  void type(std::string_view bytes) {
    [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }

  // The screen as text, one string per row (wide characters once).
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;
        util::append_utf8(row, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
      }
      out.push_back(row);
    }
    return out;
  }
  std::string text() const {
    std::string all;
    for (const auto& row : rows()) all += row + "\n";
    return all;
  }

  // Reads the program's output until `ready` holds for the screen or `limit` passes.
  bool wait_until(const std::function<bool(const std::string&)>& ready,
                  std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      pump(50);
      if (ready(text())) return true;
    }
    return ready(text());
  }
  bool wait_for_text(const std::string& needle, std::chrono::milliseconds limit = 20s) {
    return wait_until([&](const std::string& t) { return t.find(needle) != std::string::npos; },
                      limit);
  }

  // Waits for the program to end (reading its last output); its wait status, or -1.
  int wait_exit(std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      pump(50);
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (pump(0)) {
        }
        return status;
      }
    }
    return -1;
  }

  pid_t pid() const { return pid_; }
  bool alternate_screen() const { return alternate_; }
  bool cursor_visible() const { return cursor_visible_; }
  // The mouse reporting the program asked for (VTERM_PROP_MOUSE_*: none, click, drag, move).
  int mouse_mode() const { return mouse_mode_; }
  // How many times the program rang the terminal bell.
  int bells() const { return bells_; }
  // Line editing, echo and signals on again: the terminal modes the program found.
  bool cooked() const {
    termios t{};
    tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
  }

 private:
  static std::vector<std::string> environment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      const auto eq = entry.find('=');
      if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
      if (value.empty()) {
        vars.erase(name);
      } else {
        vars[name] = value;
      }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
  }

  static int on_bell(void* user) {
    ++static_cast<PtyProgram*>(user)->bells_;
    return 1;
  }

  static int on_prop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<PtyProgram*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->alternate_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_MOUSE) self->mouse_mode_ = value->number;
    return 1;
  }

  // Feeds what the program wrote to the screen; true when there was anything.
  bool pump(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0 || !(fd.revents & POLLIN)) return false;
    char buf[8192];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    return true;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int width_;
  int height_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  bool alternate_ = false;
  bool cursor_visible_ = true;
  int mouse_mode_ = VTERM_PROP_MOUSE_NONE;
  int bells_ = 0;
};

}  // namespace e2e
