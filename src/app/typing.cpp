#include "app/typing.hpp"

#include <utf8proc.h>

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
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(pasted.data() + pos),
                                    static_cast<utf8proc_ssize_t>(pasted.size() - pos), &cp);
    if (n <= 0) {
      ++pos;
      continue;
    }
    pos += static_cast<std::size_t>(n);
    if (typable(static_cast<char32_t>(cp))) util::append_utf8(out, static_cast<char32_t>(cp));
  }
  return out;
}

}  // namespace app
