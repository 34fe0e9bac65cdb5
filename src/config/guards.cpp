#include "config/guards.hpp"

#include <fmt/format.h>

namespace config {

namespace {

// The index of the last character of the string that starts with the quote at `start` (a basic
// or literal string, single- or multi-line), or npos when it is not closed: the parser rejects
// that, and nothing after it can be a key.
std::size_t string_end(std::string_view text, std::size_t start) {
  const char quote = text[start];
  const std::string_view triple =
      quote == '"' ? std::string_view("\"\"\"") : std::string_view("'''");
  const bool multi_line = text.substr(start, 3) == triple;
  for (std::size_t i = start + (multi_line ? 3 : 1); i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;  // an escaped character, quotes included
    } else if (!multi_line && (text[i] == quote || text[i] == '\n')) {
      return i;
    } else if (multi_line && text.substr(i, 3) == triple) {
      // Up to two more quotes may end the content just before the closing three.
      std::size_t end = i + 3;
      while (end < text.size() && end < i + 5 && text[end] == quote) ++end;
      return end - 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<util::Error> nesting_problem(std::string_view text) {
  std::size_t dots = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      i = text.find('\n', i);
    } else if (c == '"' || c == '\'') {
      i = string_end(text, i);
    } else if (c == '.' && ++dots > MAX_KEY_DOTS) {
      return util::Error(
          fmt::format("keys nested too deep (more than {} dotted parts)", MAX_KEY_DOTS));
    }
    if (i == std::string_view::npos) break;
  }
  return std::nullopt;
}

}  // namespace config
