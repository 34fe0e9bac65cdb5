/*
 * Renders the program's tables as blocks of roff that a manual page template pulls in by name.
 * man_block() maps a name to a generator and runs it, and the result goes into the page without
 * further escaping. Each generator must therefore pass plain text through roff() itself and add
 * font escapes and requests outside that call, since roff() would turn their backslashes into
 * literal ones.
 */
#include "man_blocks.hpp"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <vector>

#include "config_tables.hpp"
#include "keymap/keymap.hpp"
#include "markup.hpp"
#include "source/registry.hpp"
#include "values.hpp"
#include "views/views.hpp"

namespace docs {

namespace {

// One tagged paragraph: the tag in bold, then the body.
std::string tagged(std::string_view tag, std::string_view body) {
  return fmt::format(".TP\n.B \"{}\"\n{}\n", roff(tag), body);
}

// Names are escaped one by one before joining, because roff() guards a leading '.' or quote only
// at the start of the text it is given.
std::string man_keys() {
  std::string out;
  for (keymap::Action action : keymap::ALL_ACTIONS) {
    std::vector<std::string> names;
    for (const std::string& name : default_key_names(action)) names.push_back(roff(name));
    out += fmt::format(".TP\n.B \"{}\"\n{} \\fR(\\fI{}\\fR)\n", fmt::join(names, ", "),
                       roff(keymap::action_help(action)), roff(keymap::action_name(action)));
  }
  return out;
}

// The tag holds the en dash escape \(en, so it is written directly; tagged() would escape its
// backslash. View ids count from 0 and the keys from 1, so the view with id 0 is listed as 1.
std::string man_view_keys() {
  std::vector<std::string> titled;
  for (const views::ViewTraits& view : views::VIEW_TRAITS) {
    titled.push_back(fmt::format("{} {}", static_cast<int>(view.id) + 1, view.title));
  }
  return fmt::format(".TP\n.B \"1\\(en{}\"\nShow a view: {}.\n", views::VIEW_COUNT,
                     roff(fmt::format("{}", fmt::join(titled, ", "))));
}

std::string man_sources() {
  std::string out;
  for (const auto& source : source::registry::sources()) {
    // The body is kept without its final period: each optional part first closes the sentence
    // before it, and the last period is added once at the end. A source with aliases a and b ends
    // in "Also called a, b."
    std::string body = roff(source.description);
    if (!source.aliases.empty()) {
      body += fmt::format(".\nAlso called {}",
                          roff(fmt::format("{}", fmt::join(source.aliases, ", "))));
    }
    if (!source.keys.empty()) {
      std::vector<std::string> envs;
      for (const auto& key : source.keys) envs.push_back(fmt::format("\\fB{}\\fR", key.env));
      body +=
          fmt::format(".\nKeys: {}, or [keys] in the configuration file", fmt::join(envs, ", "));
    }
    out += tagged(source.id, body + ".");
  }
  return out;
}

std::string man_key_env() {
  std::vector<std::string> envs;
  for (const ApiKey& key : api_keys()) {
    envs.push_back(fmt::format("\\fB{}\\fR", roff(key.field.env)));
  }
  return fmt::format(
      ".TP\n{}\nAPI keys; a value that is not blank wins over the configuration file's [keys] "
      "table.\n",
      fmt::join(envs, ", "));
}

// The configuration file's keys: those at the top as tagged paragraphs, then a subsection per
// table with its description and its keys.
std::string man_config() {
  std::string out;
  for (const ConfigTable& table : config_tables()) {
    if (!table.name.empty()) {
      out += fmt::format(".SS \"[{}]\"\n{}\n", roff(table.name), roff_description(table.intro));
    }
    // A table listed elsewhere in the page keeps its heading and description but gets a pointer
    // instead of its keys.
    if (!table.manual_section.empty()) {
      out += fmt::format("Its keys are the names in parentheses under\n.BR {} .\n",
                         table.manual_section);
      continue;
    }
    for (const ConfigEntry& entry : table.entries) {
      out += tagged(entry.key, roff_description(entry.text));
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> man_block(const std::string& name) {
  static const std::map<std::string, std::function<std::string()>> blocks{
      {"MAN_SOURCES", man_sources}, {"MAN_KEYS", man_keys},     {"MAN_VIEW_KEYS", man_view_keys},
      {"MAN_KEY_ENV", man_key_env}, {"MAN_CONFIG", man_config},
  };
  const auto found = blocks.find(name);
  // None is not an error here: template_lookup() then tries the plain values.
  if (found == blocks.end()) return std::nullopt;
  return found->second();
}

}  // namespace docs
