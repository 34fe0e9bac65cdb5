#include "output/output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "output/fatal_error.hpp"
#include "tui/unicode.hpp"

namespace output {

namespace {

std::FILE* file_of(Stream stream) { return stream == Stream::Out ? stdout : stderr; }

std::string_view name_of(Stream stream) {
  return stream == Stream::Out ? "standard output" : "standard error";
}

// Writes text that is already safe.
util::Result<void> write(Stream stream, std::string_view text) {
  std::FILE* file = file_of(stream);
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (written && std::fflush(file) == 0) return {};
  // A stream that was closed before the program started fails without setting errno.
  const int code = errno != 0 ? errno : EBADF;
  std::clearerr(file);
  return util::fail("failed to write to " + std::string(name_of(stream)), util::os_error(code));
}

// The same chain of errors with every message made one line.
util::Error one_line_messages(const util::Error& error) {
  std::vector<std::string> messages = error.chain();
  util::Error out(one_line(messages.back()));
  for (auto message = messages.rbegin() + 1; message != messages.rend(); ++message) {
    out = util::Error(one_line(*message), std::move(out));
  }
  return out;
}

}  // namespace

void hold_closed_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as the lower ones are open by now.
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

std::string one_line(std::string_view text) { return tui::sanitize(text); }

util::Result<void> line(Stream stream, std::string_view text) {
  return write(stream, one_line(text) + '\n');
}

util::Result<void> lines(Stream stream, std::string_view text) {
  std::string safe;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    safe += one_line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    safe += '\n';
    text.remove_prefix(end + 1);
  }
  return write(stream, safe);
}

void fatal_error(const util::Error& error) {
  (void)write(Stream::Err, render_fatal_error(one_line_messages(error)));
}

}  // namespace output
