#pragma once
// The built program in a tmux pane on a private tmux server: type keys, read the screen, and
// learn the exit status from a wrapper that stays in the pane after the program ends.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/deadline.hpp"

namespace news_e2e {

class TmuxSession {
 public:
  // `command` runs through the pane's shell; its words must already be quoted.
  TmuxSession(const std::string& command, int width, int height)
      : socket_("ostrel-news-e2e-" + std::to_string(::getpid())) {
    run(tmux() + " new-session -d -s main -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " " + quote(command + "; echo \"exit $?\"; sleep 60"));
    socket_path_ = output(tmux() + " display-message -p -t main: '#{socket_path}'");
    while (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  }
  // The server goes, and so does its socket file, which tmux leaves behind.
  ~TmuxSession() {
    run(tmux() + " kill-server");
    if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void keys(const std::string& names) { run(tmux() + " send-keys -t main: " + names); }

  std::string screen() const { return output(tmux() + " capture-pane -p -t main:"); }

  // Reads the screen every 50 ms until `done` holds for it or the patience runs out; the last
  // screen.
  std::string wait_for(const std::function<bool(const std::string&)>& done) const {
    std::string shown;
    testing_support::wait_until([&] { return done(shown = screen()); }, testing_support::PATIENCE,
                                std::chrono::milliseconds(50));
    return shown;
  }
  std::string wait_for_text(const std::string& text) const {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  static std::string quote(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }
  static void run(const std::string& command) {
    [[maybe_unused]] int status = std::system((command + " >/dev/null 2>&1").c_str());
  }
  static std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char chunk[4096];
      std::size_t n = 0;
      while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
      ::pclose(pipe);
    }
    return out;
  }

  std::string socket_;
  std::string socket_path_;
};

}  // namespace news_e2e
