#pragma once
// Splitting text into what a terminal shows in cells: grapheme clusters and their display width.
// Control characters (C0, DEL, C1), the bidirectional controls (U+202A-U+202E, U+2066-U+2069)
// and invalid UTF-8 never come out of here: they are replaced, so no text handed to the toolkit
// can smuggle an escape sequence onto the terminal or reorder what it shows.

#include <string>
#include <string_view>

namespace tui {

// One user-perceived character. `bytes` points into the source text or, for a replaced
// control character, at a static replacement. `width` is 0, 1 or 2 cells.
struct Grapheme {
  std::string_view bytes;
  int width = 1;
};

// Reads grapheme clusters one by one; ASCII text takes a fast path.
class GraphemeReader {
 public:
  explicit GraphemeReader(std::string_view text) : text_(text) {}
  // Sets `g` to the next cluster; false at the end of the text.
  bool next(Grapheme& g) {
    if (pos_ >= text_.size()) return false;
    // Printable ASCII that no combining mark follows is one cell: decided here, inline, because
    // most text drawn is plain ASCII and this runs once per character.
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c >= 0x20 && c < 0x7f &&
        (pos_ + 1 == text_.size() || static_cast<unsigned char>(text_[pos_ + 1]) < 0x80)) {
      g = Grapheme{std::string_view(text_.data() + pos_, 1), 1};
      ++pos_;
      return true;
    }
    return next_cluster(g);
  }
  // The printable ASCII characters from here on that are each a grapheme of one cell (a character
  // a combining mark follows is left for next()); the reader moves past them.
  std::string_view next_ascii_run() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) - 0x20u < 0x5fu) ++pos_;
    if (pos_ > start && pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) >= 0x80) {
      --pos_;
    }
    return std::string_view(text_.data() + start, pos_ - start);
  }

 private:
  // Everything else: control characters, invalid bytes and multi-byte clusters.
  bool next_cluster(Grapheme& g);

  std::string_view text_;
  std::size_t pos_ = 0;
};

// For a grapheme whose width terminals disagree on (emoji with a variation selector, skin tones,
// flags, joined sequences): the most cells a terminal may draw it over, at least `width` (the
// width this toolkit gives it). 0 when terminals agree on the grapheme's width.
int disputed_width(std::string_view grapheme, int width);

// A quick test that rules out most graphemes before disputed_width() decodes them: only a
// cluster of several code points, or a single code point beyond the Basic Multilingual Plane
// (a lone regional indicator), can be disputed.
inline bool may_be_disputed(std::string_view grapheme) {
  if (grapheme.size() < 4) return false;
  const auto lead = static_cast<unsigned char>(grapheme[0]);
  const std::size_t first = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  return grapheme.size() > first || first == 4;
}

// Cells the text takes on screen (after replacement of control characters).
int display_width(std::string_view text);

// The text as it will appear: control characters replaced, invalid UTF-8 repaired.
std::string sanitize(std::string_view text);

// What a tab becomes, and what every other control character or invalid byte becomes.
inline constexpr std::string_view kTabReplacement = " ";
inline constexpr std::string_view kControlReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace tui
