// Starting the desktop's link opener. The child is double-forked: the intermediate process
// exits at once and is reaped here, so the opener itself is adopted by init and no defunct
// process piles up however many links a long session opens. Between fork and exec only
// async-signal-safe calls are made (the process has other threads), so the program's path,
// argv and environment are all prepared before forking. The opener gets no descriptor of ours.

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "util/text.hpp"

extern char** environ;

namespace app {

namespace {

constexpr std::string_view kOpener = "xdg-open";

// The first executable `name` on PATH (the usual default when PATH is unset).
std::optional<std::string> find_program(std::string_view name) {
  const char* env = std::getenv("PATH");
  const std::string_view path = env != nullptr ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string_view dir = path.substr(start, end - start);
    const std::string candidate = fmt::format("{}/{}", dir.empty() ? "." : dir, name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

[[noreturn]] void exec_detached(const char* program, char* const argv[]) {
  ::setsid();  // away from our terminal and its signals
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd < 0) _exit(127);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null_fd, fd);
  // Nothing of ours (the terminal, connections, pipes) goes along to the browser.
  if (::close_range(3, ~0U, 0) != 0) {
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  }
  ::execve(program, argv, environ);
  _exit(127);
}

}  // namespace

bool is_openable_link(std::string_view link) {
  return (link.starts_with("https://") || link.starts_with("http://")) &&
         !util::has_control_or_space(link);
}

void open_url(const std::string& link) {
  if (!is_openable_link(link)) return;
  const auto program = find_program(kOpener);
  if (!program) return;
  std::string arg0(kOpener);
  std::string arg1 = link;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};

  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    const pid_t opener = ::fork();
    if (opener == 0) exec_detached(program->c_str(), argv);
    _exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace app
