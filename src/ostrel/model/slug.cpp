#include "ostrel/model/slug.hpp"

#include "util/text.hpp"
#include "util/utf8.hpp"

namespace ostrel {

std::string slugify(std::string_view title) {
  const std::string lower = util::unicode_lower(title);
  std::string slug;
  bool pending_separator = false;
  for (std::size_t pos = 0; pos < lower.size();) {
    const util::DecodedChar c = util::decode_char(lower, pos);
    pos += c.length;
    if (!c.valid) continue;  // an invalid byte is dropped like any other unwanted character
    const char32_t cp = c.code_point;

    const bool word_char = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
                           (cp >= '0' && cp <= '9') || cp == '_';
    if (word_char) {
      if (pending_separator && !slug.empty()) slug.push_back('-');
      pending_separator = false;
      slug.push_back(static_cast<char>(cp));
    } else if (cp == '-' || util::is_unicode_space(cp)) {
      pending_separator = true;
    }
    // Anything else vanishes without splitting the word it sits in ("Apple's" -> "apples").
  }
  return slug;
}

}  // namespace ostrel
