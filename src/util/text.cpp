/*
 * Maps, trims and checks UTF-8 text. The ASCII helpers change single bytes and leave those above
 * 0x7F alone, so they cannot split a sequence. The others walk the text with decode_char and
 * advance by the length it reports, which is at least 1 even for an invalid byte, so their loops
 * end on any input. They differ in what an invalid byte means: case mapping keeps it, trim counts
 * it as text, to_valid_utf8 replaces it.
 */
#include "util/text.hpp"

#include <utf8proc.h>

#include "util/utf8.hpp"

namespace util {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  // Also keeps the loop below inside `b`, which is indexed by the length of `a`.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

namespace {
template <class Map>
std::string map_code_points(std::string_view text, Map map) {
  std::string out;
  // A first guess only: U+023A takes two bytes and its lower case U+2C65 three.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const DecodedChar c = decode_char(text, pos);
    if (c.valid) {
      append_utf8(out, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(c.code_point))));
    } else {
      out.push_back(text[pos]);  // invalid bytes are kept as they are
    }
    pos += c.length;
  }
  return out;
}
}  // namespace

std::string unicode_lower(std::string_view text) { return map_code_points(text, utf8proc_tolower); }
std::string unicode_upper(std::string_view text) { return map_code_points(text, utf8proc_toupper); }

bool is_unicode_space(char32_t cp) {
  if (cp == '\t' || cp == '\n' || cp == '\v' || cp == '\f' || cp == '\r') return true;
  // Checked before the cast, where a large value would turn negative.
  if (cp > 0x10FFFF) return false;
  auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  return cat == UTF8PROC_CATEGORY_ZS || cat == UTF8PROC_CATEGORY_ZL || cat == UTF8PROC_CATEGORY_ZP;
}

std::string_view trim(std::string_view text) {
  // Scan forward for the first and last non-space code points.
  std::size_t pos = 0, begin = text.size(), end = 0;
  while (pos < text.size()) {
    const DecodedChar c = decode_char(text, pos);
    if (!c.valid || !is_unicode_space(c.code_point)) {
      // `begin` equal to the size means nothing was found yet; `pos` is smaller inside the loop.
      if (begin == text.size()) begin = pos;
      end = pos + c.length;
    }
    pos += c.length;
  }
  // Text of spaces alone leaves `begin` at the size and `end` at 0.
  if (begin >= end) return {};
  return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

bool has_control_or_space(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedChar decoded = decode_char(text, pos);
    pos += decoded.length;
    if (!decoded.valid) continue;
    const char32_t c = decoded.code_point;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || is_unicode_space(c)) return true;
  }
  return false;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedChar c = decode_char(text, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const DecodedChar c = decode_char(text, pos);
    if (c.valid) {
      out.append(text.substr(pos, c.length));
    } else {
      // Each invalid byte gets its own mark: a sequence cut short to E2 82 becomes two.
      out += "\xEF\xBF\xBD";
    }
    pos += c.length;
  }
  return out;
}

}  // namespace util
