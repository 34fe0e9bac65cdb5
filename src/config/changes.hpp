#pragma once
// Settings one by one, named by where they live in the file, and the changes a save makes to
// them. A save edits only the settings a session changed, so that everything else in a file the
// user wrote (comments, unknown keys, values the program reads differently) stays as written,
// and so that two running instances do not undo each other's changes.

#include <cstdint>
#include <filesystem>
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

// `settings` with `changes` made.
Settings with_changes(Settings settings, const Changes& changes);

// Saves `changes` into the file at `path` (through symbolic links), leaving every other byte of
// it as it was. The file is read again at this moment, so settings that another instance saved
// meanwhile stay. When there is no file, `whole` is written as a new one; a file that cannot be
// read or parsed is first copied to "{path}.bak" (and when that fails nothing is written).
// Written with mode 0600 and replaced atomically. Returns what the file holds now.
util::Result<Config> save_changes(const std::optional<std::filesystem::path>& path,
                                  const Changes& changes, const Config& whole);

}  // namespace config
