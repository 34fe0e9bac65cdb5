/*
 * Builds the explanation of a failed TOML parse. The parser's description first loses its quoted
 * parts, then the raw text is walked down to the error line to find the key there, as a failed
 * parse yields no table to ask. The result keeps reason, line and column apart, and error() joins
 * them into a nested util::Error.
 */
#include "config/not_toml.hpp"

#include "util/text.hpp"

namespace config {

namespace {

std::string without_quoted_text(std::string_view description) {
  std::string out;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const std::size_t close =
        description[i] == '\'' ? description.find('\'', i + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += description[i];
    } else {
      out += "'…'";
      // Lands on the closing quote, which ++i then steps past, so that it cannot open another
      // pair.
      i = close;
    }
  }
  return out;
}

// The dotted name of the key written on line `line` (1-based): the table of the last header
// above it, then the text before "=". Empty when the line holds no key.
std::string key_on_line(std::string_view text, std::size_t line) {
  std::string table;
  std::string_view key;
  std::size_t number = 1;
  // With <=, the empty line after a final newline is visited too; the next start is then past the
  // size and ends the loop.
  for (std::size_t start = 0; start <= text.size() && number <= line; ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = util::trim(text.substr(start, end - start));
    if (number < line && content.starts_with('[')) {
      const std::size_t close = content.find(']');
      // The first "]" ends the name: "[ui]" gives "ui", while "[[x]]" gives "[x" and loses its
      // bracket below.
      table = std::string(util::trim(content.substr(1, close == content.npos ? 0 : close - 1)));
      if (table.starts_with('[')) table.erase(0, 1);  // an array of tables
    } else if (number == line && content.find('=') != std::string_view::npos) {
      key = util::trim(content.substr(0, content.find('=')));
    }
    start = end + 1;
  }
  if (key.empty()) return {};
  return table.empty() ? std::string(key) : table + "." + std::string(key);
}

}  // namespace

NotToml not_toml(const toml::parse_error& error, std::string_view text) {
  const auto& begin = error.source().begin;
  const std::string key = key_on_line(text, begin.line);
  return {without_quoted_text(error.description()) + (key.empty() ? "" : " for key `" + key + "`"),
          begin.line, begin.column};
}

util::Error NotToml::error() const {
  return util::Error("parse failed", util::Error(reason + " at line " + std::to_string(line) +
                                                 ", column " + std::to_string(column)));
}

}  // namespace config
