#pragma once
// The settings screen's state: what it shows and what is being edited.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace app {

// The values the rows showed when the screen opened. A Save writes only the rows that differ
// from them: a value shown but not chosen here (a source or interval from the command line, an
// interval the program reads differently from how the file writes it) stays as the file has it.
struct OpenedValues {
  std::string source_name;
  std::string every_text;
  std::string link_target;
  std::string theme_name;
  std::map<std::string, std::string> key_values;
};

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
  bool welcome = false;
  bool editing = false;
  OpenedValues opened;
};

}  // namespace app
