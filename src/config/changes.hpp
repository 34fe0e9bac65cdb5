#pragma once
// Settings one by one, named by where they live in the file, and the changes a save makes to
// them. A save edits only the settings a session changed, so that everything else in a file the
// user wrote (comments, unknown keys, values the program reads differently) stays as written,
// and so that two running instances do not undo each other's changes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/config.hpp"

namespace config {

// A top-level key (`table` empty) or a key of a top-level table.
struct SettingName {
  std::string table;
  std::string key;

  bool operator==(const SettingName&) const = default;
};

// Orders settings as a whole file is written: top-level keys first, then the tables; within a
// table its keys in record order, or by name in [keys], [theme] and [keybindings].
struct FileOrder {
  bool operator()(const SettingName& a, const SettingName& b) const;
};

using SettingValue =
    std::variant<std::string, bool, std::int64_t, std::uint64_t, std::vector<std::string>,
                 std::vector<std::vector<std::string>>, AlertValues>;

// Every setting a Config holds. The watchlist is always one (an empty list included).
using Settings = std::map<SettingName, SettingValue, FileOrder>;

// New values of settings; none removes the key from the file.
using Changes = std::map<SettingName, std::optional<SettingValue>, FileOrder>;

Settings settings_of(const Config& config);

// The settings whose value differs between the two, with their value in `after`.
Changes changes_between(const Config& before, const Config& after);

// The changes that would change something in `config`.
Changes differing_from(const Config& config, const Changes& changes);

// `settings` with `changes` made.
Settings with_changes(Settings settings, const Changes& changes);

// What a save makes of the file: the changes to the settings it holds at the moment of saving.
// A watchlist edit is an operation on the list on disk (add, remove, move), not the list this
// instance last saw, so that what another instance or an editor wrote meanwhile stays.
using Edit = std::function<Changes(const Config& on_disk)>;

struct Saved {
  Config config;                                // what the file holds now
  std::optional<std::filesystem::path> backup;  // where a file that could not be used was kept
};

// Saves the changes `edit` makes to the file at `path` (through symbolic links), leaving every
// other byte of it as it was. The file is read again at this moment, under a lock that another
// instance's save also takes, so settings that it saved meanwhile stay. When there is no file,
// `whole` is written as a new one; a file that cannot be read or parsed is first copied aside
// (back_up_at; when that fails nothing is written). A read-only file is refused; a file with other
// hard links is written through its own inode, any other replaced atomically, with mode 0600.
util::Result<Saved> save_edit(const std::optional<std::filesystem::path>& path, const Edit& edit,
                              const Config& whole);

// save_edit with changes fixed in advance. Returns what the file holds now.
util::Result<Config> save_changes(const std::optional<std::filesystem::path>& path,
                                  const Changes& changes, const Config& whole);

}  // namespace config
