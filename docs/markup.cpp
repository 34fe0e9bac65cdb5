#include "markup.hpp"

namespace docs {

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

std::string roff_description(std::string_view text) {
  // One sentence a line, as roff wants it: it spaces sentences by the line ends.
  std::string out;
  std::string plain;
  bool bold = false;
  const auto flush = [&] {
    std::string piece = roff(plain);
    // Only a line's start makes '.' or '\'' a request.
    if (!out.empty() && out.back() != '\n' && piece.starts_with("\\&")) piece.erase(0, 2);
    out += piece;
    plain.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`') {
      flush();
      out += bold ? "\\fR" : "\\fB";
      bold = !bold;
    } else if (!bold && text[i] == ' ' && i > 0 && text[i - 1] == '.') {
      flush();
      out += '\n';
    } else {
      plain += text[i];
    }
  }
  flush();
  if (bold) out += "\\fR";
  return out;
}

std::string markdown_cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace docs
