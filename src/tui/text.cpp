/*
 * Measures styled text in cells, summing spans into lines and taking the widest line, and splits
 * raw strings into lines.
 */
#include "tui/text.hpp"

#include <algorithm>

#include "tui/unicode.hpp"

namespace tui {

int Span::width() const { return display_width(content); }

int Line::width() const {
  int w = 0;
  for (const auto& s : spans) w += s.width();
  return w;
}

Text Text::from_string(std::string_view raw, Style style) {
  Text text;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = raw.find('\n', start);
    std::string_view piece = raw.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    text.lines.emplace_back(std::string(piece), style);
    // Tested after the append, so empty input still gives one line and "a\n" gives "a" plus an
    // empty line.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return text;
}

int Text::width() const {
  int w = 0;
  for (const auto& l : lines) w = std::max(w, l.width());
  return w;
}

}  // namespace tui
