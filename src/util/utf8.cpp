/*
 * Finds character borders in two ways: forward cuts decode with utf8proc, while counting and
 * backward walks only look for bytes that are not continuation bytes. The two agree on well-formed
 * text, but a stray continuation byte is one character to decode_char and none to char_count.
 */
#include "util/utf8.hpp"

#include <utf8proc.h>

#include <algorithm>

namespace util {

std::size_t char_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return !is_continuation_byte(c); }));
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count && pos < text.size(); ++i) pos += decode_char(text, pos).length;
  return text.substr(0, pos);
}

std::string_view last_chars(std::string_view text, std::size_t count) {
  std::size_t pos = text.size();
  // The count drops only at a lead byte: the last 1 of "aé" steps back two bytes and returns "é".
  while (count > 0 && pos > 0) {
    --pos;
    if (!is_continuation_byte(text[pos])) --count;
  }
  return text.substr(pos);
}

void pop_char(std::string& text) {
  while (!text.empty()) {
    const char byte = text.back();
    text.pop_back();
    if (!is_continuation_byte(byte)) return;
  }
}

std::string& append_padded(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t chars = char_count(text);
  // Without the test the unsigned difference would wrap for text wider than `width`.
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  utf8proc_uint8_t buf[4];
  const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

DecodedChar decode_char(std::string_view text, std::size_t pos) {
  utf8proc_int32_t cp = 0;
  const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                  static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  // A malformed or truncated sequence gives a negative count; the default result takes one byte,
  // so callers still advance.
  if (n <= 0) return {};
  return {static_cast<char32_t>(cp), static_cast<std::size_t>(n), true};
}

}  // namespace util
