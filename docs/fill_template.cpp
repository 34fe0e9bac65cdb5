// Fills the manual page and the shell completions from the program's own tables, so that the
// values they list (ranges, intervals, sources, presets, --once formats, keys) are spelled in one
// place, the code, and a new value reaches every one of them with the next build.
//
//   ostrel-docs TEMPLATE OUTPUT
//
// A field is a name between two at signs; an unknown name fails the build rather than leaving a
// hole.

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "keymap/keymap.hpp"
#include "market/domain.hpp"
#include "once/format.hpp"
#include "once/record.hpp"
#include "source/registry.hpp"
#include "theme/presets.hpp"
#include "views/views.hpp"

namespace {

std::string words(const std::vector<std::string>& list) {
  return fmt::format("{}", fmt::join(list, " "));
}

template <class T, std::size_t N, class NameOf>
std::string words(const std::array<T, N>& all, NameOf name_of) {
  std::vector<std::string> list;
  for (const T& item : all) list.emplace_back(name_of(item));
  return words(list);
}

// Text as roff reads it literally: a backslash is the escape character, '-' a hyphen that
// would not be found by searching for a minus, and a leading '.' or '\'' a request.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// One tagged paragraph: the tag in bold, then the body.
std::string tagged(std::string_view tag, std::string_view body) {
  return fmt::format(".TP\n.B \"{}\"\n{}\n", roff(tag), body);
}

// Key names as a reader types them (and as [keybindings] accepts them); the screen's own labels
// use arrows and a return symbol that a manual page may not be able to show.
std::string key_name(const keymap::KeyCombo& combo) {
  switch (combo.code.kind) {
    case keymap::Key::Enter:
      return "Enter";
    case keymap::Key::Up:
      return "Up";
    case keymap::Key::Down:
      return "Down";
    case keymap::Key::Left:
      return "Left";
    case keymap::Key::Right:
      return "Right";
    case keymap::Key::PageUp:
      return "PageUp";
    case keymap::Key::PageDown:
      return "PageDown";
    case keymap::Key::Tab:
      return "Tab";
    case keymap::Key::BackTab:
      return "shift\\-Tab";
    default:
      return roff(keymap::combo_label(combo));
  }
}

std::string man_keys() {
  const keymap::Keymap keymap = keymap::Keymap::defaults();
  std::string out;
  for (keymap::Action action : keymap::ALL_ACTIONS) {
    std::vector<std::string> names;
    for (const keymap::KeyCombo& combo : keymap.keys(action)) names.push_back(key_name(combo));
    out += fmt::format(".TP\n.B \"{}\"\n{} \\fR(\\fI{}\\fR)\n", fmt::join(names, ", "),
                       roff(keymap::action_help(action)), roff(keymap::action_name(action)));
  }
  return out;
}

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
  std::vector<config::KeyField> fields;
  for (const auto& source : source::registry::sources()) {
    fields.insert(fields.end(), source.keys.begin(), source.keys.end());
  }
  fields.push_back(config::OSTREL_KEY);
  std::vector<std::string> envs;
  for (const auto& field : fields) envs.push_back(fmt::format("\\fB{}\\fR", roff(field.env)));
  return fmt::format(
      ".TP\n{}\nAPI keys; a value that is not blank wins over the configuration file's [keys] "
      "table.\n",
      fmt::join(envs, ", "));
}

std::string source_names() {
  std::vector<std::string> names;
  for (const auto& source : source::registry::sources()) {
    names.emplace_back(source.id);
    names.insert(names.end(), source.aliases.begin(), source.aliases.end());
  }
  return words(names);
}

// The settings the program starts from when nothing overrides them.
const config::Resolved& defaults() {
  static const config::Resolved resolved;
  return resolved;
}

const std::map<std::string, std::function<std::string()>>& fields() {
  static const std::map<std::string, std::function<std::string()>> all{
      {"VERSION", [] { return std::string(OSTREL_VERSION); }},
      {"RANGES", [] { return words(market::ALL_RANGES, [](auto r) { return market::name(r); }); }},
      {"INTERVALS",
       [] { return words(market::ALL_INTERVALS, [](auto i) { return market::name(i); }); }},
      {"FORMATS", [] { return words(once::ALL_FORMATS, once::format_name); }},
      {"FIELDS", [] { return words(once::FIELD_NAMES, [](auto n) { return n; }); }},
      {"PRESETS", [] { return words(theme::presets::ALL, [](const auto& p) { return p.name; }); }},
      {"SOURCES", source_names},
      {"DEFAULT_PRESET", [] { return std::string(theme::presets::DEFAULT_NAME); }},
      {"DEFAULT_RANGE", [] { return std::string(market::name(defaults().period.range)); }},
      {"DEFAULT_INTERVAL", [] { return std::string(market::name(defaults().period.interval)); }},
      {"DEFAULT_EVERY", [] { return std::to_string(defaults().every.count()); }},
      {"MIN_EVERY", [] { return std::to_string(config::MIN_EVERY.count()); }},
      {"DEFAULT_WATCHLIST", [] { return roff(words(config::default_watchlist())); }},
      {"MAN_SOURCES", man_sources},
      {"MAN_KEYS", man_keys},
      {"MAN_VIEW_KEYS", man_view_keys},
      {"MAN_KEY_ENV", man_key_env},
  };
  return all;
}

std::optional<std::string> fill(const std::string& text, std::string& error) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('@', open + 1);
    if (close == std::string::npos) {
      error = "unclosed field at byte " + std::to_string(open);
      return std::nullopt;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto field = fields().find(name);
    if (field == fields().end()) {
      error = "unknown field @" + name + "@";
      return std::nullopt;
    }
    out += text.substr(at, open - at);
    std::string value = field->second();
    // A block ends in a line break of its own; the template's line break after it would make an
    // empty line, which roff takes as a paragraph break.
    if (!value.empty() && value.back() == '\n' && text.compare(close + 1, 1, "\n") == 0) {
      value.pop_back();
    }
    out += value;
    at = close + 1;
  }
  return out + text.substr(at);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ostrel-docs TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "ostrel-docs: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string error;
  const auto filled = fill(text.str(), error);
  if (!filled) {
    std::cerr << "ostrel-docs: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *filled;
  out.close();
  if (!out) {
    std::cerr << "ostrel-docs: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
