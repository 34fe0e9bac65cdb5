#include "fill.hpp"

namespace docs {

std::string fill(const std::string& text, const Lookup& lookup) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('@', open + 1);
    if (close == std::string::npos) {
      throw DocsError("unclosed field at byte " + std::to_string(open));
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    std::optional<std::string> value = lookup(name);
    if (!value) throw DocsError("unknown field @" + name + "@");
    out += text.substr(at, open - at);
    // A block ends in a line break of its own; the template's line break after it would make an
    // empty line, which roff takes as a paragraph break.
    if (!value->empty() && value->back() == '\n' && text.compare(close + 1, 1, "\n") == 0) {
      value->pop_back();
    }
    out += *value;
    at = close + 1;
  }
  return out + text.substr(at);
}

}  // namespace docs
