// Where the configuration file lives, loading it, and saving it safely.

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "config/config.hpp"
#include "config/guards.hpp"
#include "util/text.hpp"

namespace config {

namespace fs = std::filesystem;

namespace {

using util::os_error;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

util::Error too_large() {
  return util::Error("file larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
}

// Reads a regular file of at most MAX_FILE_BYTES. The path may name anything: it is opened
// without blocking (a FIFO without a writer would wait forever) and refused unless it is a
// regular file (a device such as /dev/zero never ends).
util::Result<std::string> read_bytes(const fs::path& path) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return util::fail("read failed", os_error(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return util::fail("read failed", os_error(errno));
  if (S_ISDIR(info.st_mode)) return util::fail("read failed", os_error(EISDIR));
  if (!S_ISREG(info.st_mode)) return util::fail("read failed", util::Error("not a regular file"));
  if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
    return util::fail("read failed", too_large());
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return util::fail("read failed", os_error(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > MAX_FILE_BYTES) return util::fail("read failed", too_large());
  }
  return text;
}

util::Result<std::string> read_text(const fs::path& path) {
  auto text = read_bytes(path);
  if (text && !util::valid_utf8(*text)) {
    return util::fail("read failed", util::Error("stream did not contain valid UTF-8"));
  }
  return text;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `text` to a fresh private file beside `target` and renames it over `target`, so
// readers see either the old file or the whole new one, and the keys are never readable by
// others even for a moment.
util::Result<void> replace_file(const fs::path& target, std::string_view text) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path hidden = ".";  // appended piece by piece: GCC 12 warns (-Wrestrict) on "." + string
  hidden += target.filename();
  hidden += ".XXXXXX";
  std::string temp = (dir / hidden).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return std::unexpected(os_error(errno));

  int failure = 0;
  if (!write_all(fd, text) || ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    return std::unexpected(os_error(failure));
  }
  // Make the rename itself durable; a failure here loses nothing already written.
  if (const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

// A configuration kept elsewhere behind a symbolic link stays there: the link's target is
// replaced, not the link.
fs::path through_symlink(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target;
}

// Nothing there counts as a missing file, which is no error; a path that cannot be looked at
// for another reason (a loop of symbolic links, a folder that may not be searched) is one.
bool is_missing(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// The file's Config, or why it cannot be used; none when there is no file.
std::optional<util::Result<Config>> read_config(const fs::path& path) {
  std::error_code ec;
  (void)fs::status(path, ec);
  if (ec && is_missing(ec)) return std::nullopt;
  if (ec) return util::fail("read failed", os_error(ec.value()));

  const auto text = read_text(path);
  if (!text) return std::unexpected(text.error());
  if (auto problem = nesting_problem(*text)) return util::fail("parse failed", *problem);
  return parse(*text, std::string_view(path.native()));
}

}  // namespace

std::optional<fs::path> home_directory() {
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    return fs::path(user->pw_dir);
  }
  return std::nullopt;
}

std::optional<fs::path> default_path() {
  const auto home = home_directory();
  if (!home) return std::nullopt;
  fs::path base = *home / ".config";
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') base = xdg;
  return base / "ostrel-tui" / "config.toml";
}

Loaded load_at(const std::optional<fs::path>& path) { return load_at(path, std::cerr); }

Loaded load_at(const std::optional<fs::path>& path, std::ostream& diagnostics) {
  Loaded result;
  result.path = path ? path : default_path();
  if (!result.path) return result;

  auto config = read_config(*result.path);
  if (!config) return result;  // no file: the defaults, quietly
  if (!*config) {
    diagnostics << "warning: ignoring bad config at " << result.path->string() << ": "
                << config->error().full_text() << std::endl;
    result.unusable = true;
    return result;
  }
  result.config = std::move(**config);
  result.loaded = true;
  return result;
}

util::Result<void> save_at(const std::optional<fs::path>& path, const Config& config) {
  if (!path) return util::fail("no config directory on this platform");
  const fs::path target = through_symlink(*path);

  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return util::fail("create config dir failed", os_error(ec.value()));
  }
  auto text = to_toml(config);
  if (!text) return util::fail("serialize failed", text.error());
  if (auto written = replace_file(target, *text); !written) {
    return util::fail("write failed", written.error());
  }
  ::chmod(target.c_str(), 0600);  // already 0600 from creation; kept for an explicit guarantee
  return {};
}

util::Result<void> back_up_at(const std::optional<fs::path>& path) {
  if (!path) return {};
  const fs::path target = through_symlink(*path);
  std::error_code ec;
  if (!fs::exists(target, ec)) return {};
  auto bytes = read_bytes(target);
  if (!bytes) return std::unexpected(bytes.error());
  fs::path backup = target;
  backup += ".bak";
  if (auto written = replace_file(backup, *bytes); !written) {
    return util::fail("write failed", written.error());
  }
  return {};
}

}  // namespace config
