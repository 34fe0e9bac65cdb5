// Where the configuration file lives, loading it, and saving it safely.

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "config/changes.hpp"
#include "config/config.hpp"
#include "config/edit.hpp"
#include "config/file_io.hpp"
#include "config/guards.hpp"

namespace config {

namespace fs = std::filesystem;

namespace {

using util::os_error;

// A file's text and what it holds.
struct FileContent {
  std::string text;
  Config config;
};

// The file's text when it may go to the parser, or why it cannot; none when there is no file.
std::optional<util::Result<std::string>> parser_text(const fs::path& path) {
  std::error_code ec;
  (void)fs::status(path, ec);
  if (ec && file_io::is_missing(ec)) return std::nullopt;
  if (ec) return util::fail("read failed", os_error(ec.value()));

  auto text = file_io::read_text(path);
  if (!text) return std::unexpected(text.error());
  if (auto problem = nesting_problem(*text)) return util::fail("parse failed", *problem);
  return std::move(*text);
}

// The file's content, or why it cannot be used; none when there is no file.
std::optional<util::Result<FileContent>> read_config(const fs::path& path) {
  auto text = parser_text(path);
  if (!text) return std::nullopt;
  if (!*text) return std::unexpected(text->error());
  auto config = parse(**text, std::string_view(path.native()));
  if (!config) return std::unexpected(config.error());
  return FileContent{std::move(**text), std::move(*config)};
}

util::Result<fs::path> writable_target(const std::optional<fs::path>& path) {
  if (!path) return util::fail("no config directory on this platform");
  // A configuration kept elsewhere behind a symbolic link stays there: the link's target is
  // replaced, not the link.
  auto target = file_io::link_target(*path);
  if (!target) return util::fail("write failed", target.error());
  if (target->has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target->parent_path(), ec);
    if (ec) return util::fail("create config dir failed", os_error(ec.value()));
  }
  return target;
}

// A file the user made read-only stays as it is, whoever runs the program.
util::Result<void> not_read_only(const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
    return util::fail("the file is read-only");
  }
  return {};
}

// A file with other hard links is written through its own inode, so that the links keep seeing
// the same file.
util::Result<void> write_text(const fs::path& target, std::string_view text) {
  if (auto allowed = not_read_only(target); !allowed) return allowed;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  const bool linked = exists && S_ISREG(info.st_mode) && info.st_nlink > 1;
  auto written =
      linked ? file_io::overwrite_file(target, text) : file_io::replace_file(target, text);
  if (!written) return util::fail("write failed", written.error());
  ::chmod(target.c_str(), 0600);  // already 0600 from creation; kept for an explicit guarantee
  return {};
}

util::Result<std::string> whole_text(const Config& config) {
  auto text = to_toml(config);
  if (!text) return util::fail("serialize failed", text.error());
  return text;
}

// A file the program cannot use may still hold what the user wrote by hand: it is set aside
// before a new one replaces it, and when that is impossible nothing is replaced.
util::Result<fs::path> keep_unusable(const fs::path& target) {
  auto kept = back_up_at(target);
  if (kept && *kept) return **kept;
  const std::string why = kept ? "it vanished" : kept.error().full_text();
  return util::fail(fmt::format(
      "{} cannot be used and could not be copied to {} ({}); move it away or repair it, then "
      "save again",
      target.string(), backup_path(target).filename().string(), why));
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

Loaded load_at(const std::optional<fs::path>& path, std::ostream& diagnostics,
               const std::optional<ApiKeyNames>& api_keys) {
  Loaded result;
  result.path = path ? path : default_path();
  if (!result.path) return result;

  const auto unusable = [&](const util::Error& error, std::string problem) {
    diagnostics << "warning: ignoring bad config at " << result.path->string() << ": "
                << error.full_text() << std::endl;
    result.unusable = true;
    result.problem = std::move(problem);
    return result;
  };
  auto text = parser_text(*result.path);
  if (!text) return result;  // no file: the defaults, quietly
  if (!*text) return unusable(text->error(), text->error().full_text());
  auto reading = read_text(**text, std::string_view(result.path->native()), api_keys);
  if (!reading) {
    const NotToml& where = reading.error();
    return unusable(where.error(), "not TOML at line " + std::to_string(where.line) + ", column " +
                                       std::to_string(where.column));
  }
  result.config = std::move(reading->config);
  result.warnings = std::move(reading->warnings);
  result.loaded = true;
  return result;
}

util::Result<void> save_at(const std::optional<fs::path>& path, const Config& config) {
  const auto target = writable_target(path);
  if (!target) return std::unexpected(target.error());
  const auto text = whole_text(config);
  if (!text) return std::unexpected(text.error());
  return write_text(*target, *text);
}

util::Result<Saved> save_edit(const std::optional<fs::path>& path, const Edit& edit,
                              const Config& whole) {
  const auto target = writable_target(path);
  if (!target) return std::unexpected(target.error());
  auto lock = file_io::SaveLock::take(*target);
  if (!lock) return std::unexpected(lock.error());
  if (auto allowed = not_read_only(*target); !allowed) return std::unexpected(allowed.error());
  // Read now, under the lock, not at start: another instance may have saved since.
  const auto current = read_config(*target);
  util::Result<std::string> text;
  Saved saved{whole, std::nullopt};
  if (current && *current) {
    text = edit_text((*current)->text, edit((*current)->config));
    if (!text) return util::fail("edit failed", text.error());
    saved.config = parse(*text, "edited config").value_or(whole);
  } else {
    if (current) {
      auto kept = keep_unusable(*target);
      if (!kept) return std::unexpected(kept.error());
      saved.backup = std::move(*kept);
    }
    text = whole_text(whole);
    if (!text) return std::unexpected(text.error());
  }
  if (auto written = write_text(*target, *text); !written) return std::unexpected(written.error());
  return saved;
}

util::Result<Config> save_changes(const std::optional<fs::path>& path, const Changes& changes,
                                  const Config& whole) {
  auto saved = save_edit(
      path, [&](const Config&) { return changes; }, whole);
  if (!saved) return std::unexpected(saved.error());
  return std::move(saved->config);
}

// A backup the user keeps under the program's name is not the program's to replace.
fs::path backup_path(const fs::path& file) {
  fs::path backup = file;
  backup += ".bak";
  std::error_code ec;
  for (int n = 1; fs::symlink_status(backup, ec).type() != fs::file_type::not_found; ++n) {
    backup = file;
    backup += ".bak." + std::to_string(n);
  }
  return backup;
}

util::Result<std::optional<fs::path>> back_up_at(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  const auto target = file_io::link_target(*path);
  if (!target) return std::unexpected(target.error());
  std::error_code ec;
  if (!fs::exists(*target, ec)) return std::nullopt;
  auto bytes = file_io::read_bytes(*target);
  if (!bytes) return std::unexpected(bytes.error());
  fs::path backup = backup_path(*target);
  if (auto written = file_io::replace_file(backup, *bytes); !written) {
    return util::fail("write failed", written.error());
  }
  return backup;
}

}  // namespace config
