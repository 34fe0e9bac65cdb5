// Desktop notifications through notify-send. Started with posix_spawnp (PATH is searched there,
// no shell is involved, and the text is one argument whatever it holds); the child's output
// goes to /dev/null so that it cannot scribble over the screen, and it gets none of our
// descriptors. A detached thread reaps it, so the UI thread never waits and no zombie stays.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "app/app.hpp"

extern char** environ;

namespace app {

namespace {

constexpr const char* kNotifier = "notify-send";

class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                       0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // Its own session: away from our terminal and its job-control signals.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

void notify_desktop(const std::string& text) {
  std::string program(kNotifier);
  std::string argument = text;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const SpawnSettings settings;
  pid_t child = 0;
  if (posix_spawnp(&child, kNotifier, settings.actions(), settings.attributes(), argv, environ) !=
      0) {
    return;  // not installed, or not startable: alerts still show in the footer
  }
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace app
