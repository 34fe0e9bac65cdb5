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

util::Result<void> write_text(const fs::path& target, std::string_view text) {
  if (auto written = file_io::replace_file(target, text); !written) {
    return util::fail("write failed", written.error());
  }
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
util::Result<void> keep_unusable(const fs::path& target) {
  auto kept = back_up_at(target);
  if (kept) return {};
  return util::fail(fmt::format(
      "{} cannot be used and could not be copied to {} ({}); move it away or repair it, then "
      "save again",
      target.string(), backup_path(target).filename().string(), kept.error().full_text()));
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

util::Result<Config> save_changes(const std::optional<fs::path>& path, const Changes& changes,
                                  const Config& whole) {
  const auto target = writable_target(path);
  if (!target) return std::unexpected(target.error());
  // Read now, not at start: another instance may have saved since.
  const auto current = read_config(*target);
  util::Result<std::string> text;
  Config saved = whole;
  if (current && *current) {
    text = edit_text((*current)->text, changes);
    if (!text) return util::fail("edit failed", text.error());
    saved = parse(*text, "edited config").value_or(whole);
  } else {
    if (current) {
      if (auto kept = keep_unusable(*target); !kept) return std::unexpected(kept.error());
    }
    text = whole_text(whole);
    if (!text) return std::unexpected(text.error());
  }
  if (auto written = write_text(*target, *text); !written) return std::unexpected(written.error());
  return saved;
}

fs::path backup_path(const fs::path& file) {
  fs::path backup = file;
  backup += ".bak";
  return backup;
}

util::Result<void> back_up_at(const std::optional<fs::path>& path) {
  if (!path) return {};
  const auto target = file_io::link_target(*path);
  if (!target) return std::unexpected(target.error());
  std::error_code ec;
  if (!fs::exists(*target, ec)) return {};
  auto bytes = file_io::read_bytes(*target);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto written = file_io::replace_file(backup_path(*target), *bytes); !written) {
    return util::fail("write failed", written.error());
  }
  return {};
}

}  // namespace config
