#pragma once
// Reading and replacing the configuration file safely: the path may name anything (a device, a
// FIFO, a link), and the file holds API keys, so it is never readable by others, not even while
// it is being written.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "util/error.hpp"

namespace config::file_io {

// A regular file of at most MAX_FILE_BYTES, as bytes; errors are "read failed" with the cause.
util::Result<std::string> read_bytes(const std::filesystem::path& path);

// The same, refusing text that is not UTF-8.
util::Result<std::string> read_text(const std::filesystem::path& path);

// Writes `text` to a fresh private file beside `target` and renames it over `target`.
util::Result<void> replace_file(const std::filesystem::path& target, std::string_view text);

// Writes `text` into the existing file `target` itself (same inode), for a file that has other
// hard links: a rename would leave them holding the old text.
util::Result<void> overwrite_file(const std::filesystem::path& target, std::string_view text);

// An exclusive advisory lock on a hidden lock file beside `target` (".{name}.lock"), held until
// destroyed, which removes the file: two instances saving at the same moment each read what the
// other wrote. Waits a short while for another holder, then fails.
class SaveLock {
 public:
  static util::Result<SaveLock> take(const std::filesystem::path& target);
  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&&) = delete;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  ~SaveLock();

 private:
  SaveLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::filesystem::path path_;  // empty: the file is not this lock's to remove
};

// The file a path finally names, following symbolic links even when the last one points at
// nothing yet (that file is where a save creates the configuration).
util::Result<std::filesystem::path> link_target(const std::filesystem::path& path);

// Nothing there counts as a missing file, which is no error.
bool is_missing(const std::error_code& ec);

}  // namespace config::file_io
