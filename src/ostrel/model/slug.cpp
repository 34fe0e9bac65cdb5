#include "ostrel/model/slug.hpp"

#include <utf8proc.h>

#include "util/text.hpp"

namespace ostrel {

std::string slugify(std::string_view title) {
  const std::string lower = util::unicode_lower(title);
  std::string slug;
  bool pending_separator = false;
  std::size_t pos = 0;
  while (pos < lower.size()) {
    utf8proc_int32_t cp = 0;
    auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(lower.data() + pos),
                                   static_cast<utf8proc_ssize_t>(lower.size() - pos), &cp);
    if (length <= 0) {  // an invalid byte is dropped like any other unwanted character
      ++pos;
      continue;
    }
    pos += static_cast<std::size_t>(length);

    const bool word_char = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
                           (cp >= '0' && cp <= '9') || cp == '_';
    if (word_char) {
      if (pending_separator && !slug.empty()) slug.push_back('-');
      pending_separator = false;
      slug.push_back(static_cast<char>(cp));
    } else if (cp == '-' || util::is_unicode_space(static_cast<char32_t>(cp))) {
      pending_separator = true;
    }
    // Anything else vanishes without splitting the word it sits in ("Apple's" -> "apples").
  }
  return slug;
}

}  // namespace ostrel
