#pragma once
// Every key a user can write in the configuration file, with its description, table by table in
// the order the file is written: the fields of src/config/fields.hpp, and for the tables of free
// keys the lists they are checked against (API keys, colour slots, actions, alert limits). The
// manual page and the README are written from this, so a new key reaches both.

#include <string>
#include <string_view>
#include <vector>

namespace docs {

struct ConfigEntry {
  std::string key;
  std::string text;  // a description: sentences, with `values` between backticks
};

struct ConfigTable {
  std::string name;  // empty for the keys at the top of the file
  std::string intro;
  std::vector<ConfigEntry> entries;
  // The manual page's section that lists these keys already (the actions, under KEYS); empty
  // when the entries are the manual's only list.
  std::string_view manual_section;
};

// The top level first, then each table; throws DocsError for a table that has no list of keys.
std::vector<ConfigTable> config_tables();

}  // namespace docs
