#pragma once
// The settings screen's state: what it shows and what is being edited.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace app {

struct SettingsState {
  std::string buffer;       // the text being edited
  std::string source_name;  // the chosen price source
  std::string every_text;   // the poll interval as typed
  std::string link_target;  // "original" or "ostrel"
  std::optional<std::string> status;
  std::string theme_name;
  std::size_t selected = 0;                       // row index
  std::map<std::string, std::string> key_values;  // key-field name -> text
  std::set<std::string> env_keys;  // key-field names whose environment variable is in force
  bool open = false;
  bool welcome = false;
  bool editing = false;
};

}  // namespace app
