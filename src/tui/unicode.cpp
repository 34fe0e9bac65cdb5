#include "tui/unicode.hpp"

#include <utf8proc.h>

#include <algorithm>

namespace tui {
namespace {

// C0, DEL and C1, and the bidirectional embeddings, overrides and isolates: shown raw, those
// could reorder what the rest of the line appears to say.
bool is_control(utf8proc_int32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

bool is_regional_indicator(utf8proc_int32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Decodes one code point at `pos`; returns its length in bytes or 0 when the bytes are invalid.
std::size_t decode(std::string_view s, std::size_t pos, utf8proc_int32_t& cp) {
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + pos),
                            static_cast<utf8proc_ssize_t>(s.size() - pos), &cp);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

bool GraphemeReader::next_cluster(Grapheme& g) {
  const auto c = static_cast<unsigned char>(text_[pos_]);
  if (c < 0x20 || c == 0x7f) {
    g = c == '\t' ? Grapheme{kTabReplacement, 1} : Grapheme{kControlReplacement, 1};
    ++pos_;
    return true;
  }

  utf8proc_int32_t first = 0;
  std::size_t len = decode(text_, pos_, first);
  if (len == 0 || is_control(first)) {
    g = Grapheme{kControlReplacement, 1};
    pos_ += len == 0 ? 1 : len;
    return true;
  }
  const std::size_t start = pos_;
  std::size_t end = pos_ + len;
  bool emoji_presentation = false;
  utf8proc_int32_t prev = first, state = 0;
  while (end < text_.size()) {
    utf8proc_int32_t cp = 0;
    std::size_t n = decode(text_, end, cp);
    if (n == 0 || is_control(cp) || utf8proc_grapheme_break_stateful(prev, cp, &state)) break;
    if (cp == 0xFE0F) emoji_presentation = true;
    prev = cp;
    end += n;
  }
  pos_ = end;
  int width = utf8proc_charwidth(first);
  // Terminals draw emoji sequences and flags two cells wide, whatever the first code point says.
  if (emoji_presentation || is_regional_indicator(first)) width = 2;
  g = Grapheme{text_.substr(start, end - start), width};
  return true;
}

int disputed_width(std::string_view grapheme, int width) {
  int widest = 0;  // each code point drawn on its own, as a terminal that joins nothing does
  bool joined = false;
  int count = 0;
  for (std::size_t pos = 0; pos < grapheme.size();) {
    utf8proc_int32_t cp = 0;
    const std::size_t n = decode(grapheme, pos, cp);
    if (n == 0) return 0;
    pos += n;
    ++count;
    const bool variation = cp == 0xFE0E || cp == 0xFE0F;
    const bool skin_tone = cp >= 0x1F3FB && cp <= 0x1F3FF;
    const bool tag = cp >= 0xE0020 && cp <= 0xE007F;
    if (variation || skin_tone || tag || cp == 0x200D || is_regional_indicator(cp)) joined = true;
    // Some terminals draw every regional indicator two cells wide.
    widest += is_regional_indicator(cp) ? 2 : std::max(0, utf8proc_charwidth(cp));
  }
  if (!joined && (count == 1 || widest == width)) return 0;
  return std::max(widest, width);
}

int display_width(std::string_view text) {
  int width = 0;
  bool ascii = true;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
      ascii = false;
      break;
    }
  }
  if (ascii) return static_cast<int>(text.size());
  GraphemeReader reader(text);
  Grapheme g;
  while (reader.next(g)) width += g.width;
  return width;
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  GraphemeReader reader(text);
  Grapheme g;
  while (reader.next(g)) out.append(g.bytes);
  return out;
}

}  // namespace tui
