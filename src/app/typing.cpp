/*
 * Filters text character by character for one-line fields; typed and pasted input share the same
 * test.
 */
#include "app/typing.hpp"

#include "util/text.hpp"
#include "util/utf8.hpp"

namespace app {

bool typable(char32_t c) {
  const bool control = c < 32 || (c >= 127 && c <= 159);
  const bool scalar = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  return scalar && !control && c != U' ' && !util::is_unicode_space(c);
}

std::string typable_text(std::string_view pasted) {
  std::string out;
  for (std::size_t pos = 0; pos < pasted.size();) {
    const util::DecodedChar c = util::decode_char(pasted, pos);
    // Skips invalid bytes as well, so decoding goes on with the text behind them.
    pos += c.length;
    if (c.valid && typable(c.code_point)) util::append_utf8(out, c.code_point);
  }
  return out;
}

}  // namespace app
