/*
 * Writes the configuration tables as Markdown and splices them into the README between its two
 * marker lines. The marker lines themselves are kept, so the result can be fed through again.
 */
#include "readme.hpp"

#include <fmt/format.h>

#include "config_tables.hpp"
#include "fill.hpp"
#include "markup.hpp"

namespace docs {

namespace {

std::string key_table(const std::vector<ConfigEntry>& entries) {
  std::string out = "| key | meaning |\n| --- | --- |\n";
  for (const ConfigEntry& entry : entries) {
    out += fmt::format("| `{}` | {} |\n", entry.key, markdown_cell(entry.text));
  }
  return out;
}

// Where a line that starts with `marker` begins, and where the next line begins.
struct MarkerLine {
  std::size_t start;
  std::size_t next;
};

// A marker in the middle of a line is skipped, so prose may mention it. When the marker line is
// the last and has no line break, next is the text's size.
MarkerLine find_marker_line(const std::string& text, std::string_view marker, std::size_t from) {
  for (std::size_t at = text.find(marker, from); at != std::string::npos;
       at = text.find(marker, at + marker.size())) {
    if (at == 0 || text[at - 1] == '\n') {
      const std::size_t end = text.find('\n', at);
      return {at, end == std::string::npos ? text.size() : end + 1};
    }
  }
  throw DocsError(fmt::format("no line starting with \"{}\"", marker));
}

}  // namespace

std::string readme_config() {
  std::string out;
  for (const ConfigTable& table : config_tables()) {
    if (!table.name.empty()) {
      // The leading blank line separates the heading from the table before it.
      out += fmt::format("\n### `[{}]`\n\n{}\n\n", table.name, table.intro);
    }
    out += key_table(table.entries);
  }
  return out;
}

std::string with_readme_config(const std::string& readme) {
  const std::size_t begin = find_marker_line(readme, README_BEGIN, 0).next;
  // Searching from begin ignores an end marker that stands before the opening one.
  const std::size_t end = find_marker_line(readme, README_END, begin).start;
  return readme.substr(0, begin) + readme_config() + readme.substr(end);
}

}  // namespace docs
