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
  bool next(Grapheme& g);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Cells the text takes on screen (after replacement of control characters).
int display_width(std::string_view text);

// The text as it will appear: control characters replaced, invalid UTF-8 repaired.
std::string sanitize(std::string_view text);

// What a tab becomes, and what every other control character or invalid byte becomes.
inline constexpr std::string_view kTabReplacement = " ";
inline constexpr std::string_view kControlReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace tui
