#pragma once
// Counting, cutting and building UTF-8 text by characters (code points), never inside one. The
// counts go by lead bytes, which suits text that is valid UTF-8 (the program's own, what the user
// typed, what the sanitising step let through); first_chars also takes raw outside text, where
// each invalid byte counts as one character so that the cut stays bounded.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

constexpr bool is_continuation_byte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t char_count(std::string_view text);
// The first `count` characters of `text` (all of it when shorter); invalid bytes count one each.
std::string_view first_chars(std::string_view text, std::size_t count);
// The last `count` characters of `text` (all of it when shorter).
std::string_view last_chars(std::string_view text, std::size_t count);
// Removes the last character, not just its last byte.
void pop_char(std::string& text);
// Appends `text`, then blanks up to `width` characters in all.
std::string& append_padded(std::string& out, std::string_view text, std::size_t width);

// Appends `c` encoded as UTF-8; a value that is not a Unicode scalar value appends nothing.
void append_utf8(std::string& out, char32_t c);

// One character read from UTF-8 text. A byte that does not begin a well-formed sequence reads
// as itself alone, invalid, so that a reader can keep it, replace it or skip it and go on.
struct DecodedChar {
  char32_t code_point = 0;  // when valid
  std::size_t length = 1;   // bytes taken from the text
  bool valid = false;
};
// The character that starts at byte `pos` of `text` (`pos` < `text.size()`).
DecodedChar decode_char(std::string_view text, std::size_t pos);

}  // namespace util
