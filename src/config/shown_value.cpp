/*
 * Turns a TOML node into short text for a message. shown_value first deals with secrets and
 * tables, which get a fixed phrase, and passes the rest to written. That function and written_list
 * call each other, so nested arrays come out as nested lists, and the finished text is then cut to
 * length.
 */
#include "config/shown_value.hpp"

#include <sstream>

#include "util/utf8.hpp"

namespace config {

namespace {

constexpr std::size_t SHOWN_CHARACTERS = 40;

std::string kind_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number with a fraction";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::table:
      return "a table";
    default:
      return "a date or time";
  }
}

// Declared ahead because written_list needs it for its elements and it needs written_list for
// arrays.
std::string written(const toml::node& node);

std::string written_list(const toml::array& array) {
  std::string out = "[";
  for (const toml::node& element : array) {
    // The opening bracket is one character, so a longer text means that an element is already
    // there and a separator is due.
    if (out.size() > 1) out += ", ";
    out += written(element);
    if (out.size() > SHOWN_CHARACTERS) break;  // cut below in any case
  }
  return out + "]";
}

// A value about as it was written: quoted when a string, listed when a list.
std::string written(const toml::node& node) {
  if (const auto* text = node.as_string()) return "\"" + text->get() + "\"";
  if (const auto* list = node.as_array()) return written_list(*list);
  if (node.is_table()) return "{…}";
  std::ostringstream out;
  node.visit([&out](const auto& value) {
    using Kind = std::remove_cvref_t<decltype(value)>;
    // Arrays and tables have returned above, but the visitor is still instantiated for those
    // types, so this test keeps them out at compile time.
    if constexpr (!std::is_same_v<Kind, toml::table> && !std::is_same_v<Kind, toml::array>) {
      out << value;
    }
  });
  return out.str();
}

}  // namespace

std::string shown_value(const toml::node& node, bool secret) {
  // Tested before anything is formatted, so no part of a secret gets into the text.
  if (secret) return kind_name(node);
  if (node.is_table()) return "a table";
  const std::string text = written(node);
  const std::string_view cut = util::first_chars(text, SHOWN_CHARACTERS);
  // Equal sizes mean nothing was cut. The ellipsis comes on top of the limit: 45 ASCII characters
  // become 40 and the mark, while 40 stay as they are.
  return cut.size() == text.size() ? text : std::string(cut) + "…";
}

}  // namespace config
