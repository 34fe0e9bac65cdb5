#include "config/file_io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

#include "config/guards.hpp"
#include "util/text.hpp"

namespace config::file_io {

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

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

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

util::Result<void> overwrite_file(const fs::path& target, std::string_view text) {
  const FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (fd.get() < 0) return std::unexpected(os_error(errno));
  // The whole text is ready before the old one is cut, so the window in which the file is
  // incomplete is one write of a few kilobytes.
  if (::ftruncate(fd.get(), 0) != 0 || !write_all(fd.get(), text) || ::fsync(fd.get()) != 0) {
    return std::unexpected(os_error(errno));
  }
  return {};
}

namespace {

// Whether `fd` is still the file at `path`: a holder that finishes unlinks the lock file, and a
// lock taken on an unlinked file would exclude no one.
bool still_at(int fd, const fs::path& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

util::Result<SaveLock> SaveLock::take(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path name = ".";  // appended piece by piece: GCC 12 warns (-Wrestrict) on "." + string
  name += target.filename();
  name += ".lock";
  const fs::path path = dir / name;
  // Another instance holds the lock only while it reads, edits and writes a small file.
  constexpr auto PATIENCE = std::chrono::seconds(2);
  const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd < 0) return util::fail("cannot lock the file", os_error(errno));
    SaveLock lock(fd, path);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (still_at(fd, path)) return lock;
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return util::fail("cannot lock the file", os_error(errno));
    }
    lock.path_.clear();  // not ours to remove
    if (std::chrono::steady_clock::now() >= give_up) {
      return util::fail("another save of the file did not finish within 2 s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
  other.path_.clear();
}

// The lock file goes before the lock is released, so that no file is left beside the
// configuration and a waiter that then gets the lock sees that it holds a removed file.
SaveLock::~SaveLock() {
  if (fd_ < 0) return;
  if (!path_.empty()) ::unlink(path_.c_str());
  ::close(fd_);
}

// A path that cannot be looked at for another reason (a loop of symbolic links, a folder that
// may not be searched) is an error.
bool is_missing(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

util::Result<fs::path> link_target(const fs::path& path) {
  // The limit the kernel itself puts on a chain of links.
  constexpr int MAX_LINKS = 40;
  fs::path target = path;
  for (int followed = 0; followed <= MAX_LINKS; ++followed) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return std::unexpected(os_error(ec.value()));
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return std::unexpected(os_error(ELOOP));
}

}  // namespace config::file_io
