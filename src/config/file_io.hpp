#pragma once
// Reading and replacing the configuration file safely: the path may name anything (a device, a
// FIFO, a link), and the file holds API keys, so it is never readable by others, not even while
// it is being written.

#include <filesystem>
#include <string>
#include <string_view>

#include "util/error.hpp"

namespace config::file_io {

// A regular file of at most MAX_FILE_BYTES, as bytes; errors are "read failed" with the cause.
util::Result<std::string> read_bytes(const std::filesystem::path& path);

// The same, refusing text that is not UTF-8.
util::Result<std::string> read_text(const std::filesystem::path& path);

// Writes `text` to a fresh private file beside `target` and renames it over `target`.
util::Result<void> replace_file(const std::filesystem::path& target, std::string_view text);

// The file a path finally names, following symbolic links even when the last one points at
// nothing yet (that file is where a save creates the configuration).
util::Result<std::filesystem::path> link_target(const std::filesystem::path& path);

// Nothing there counts as a missing file, which is no error.
bool is_missing(const std::error_code& ec);

}  // namespace config::file_io
