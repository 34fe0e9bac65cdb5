#pragma once
// Lines of styled text, optionally word-wrapped, scrolled and inside a block.
//
// Wrapping breaks at blanks and keeps a line's leading blanks (indentation); the blanks at a
// break are dropped; a word longer than the width starts a row of its own and is cut where
// the width ends. Without wrapping, lines are clipped at the right edge. scroll() skips lines
// (after wrapping) at the top and, without wrapping, columns at the left (lines scrolled
// sideways are drawn left-aligned).

#include <optional>
#include <vector>

#include "tui/buffer.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace tui {

class Paragraph {
 public:
  explicit Paragraph(Text text) : text_(std::move(text)) {}

  Paragraph& block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Paragraph& style(Style s) {
    style_ = s;
    return *this;
  }
  Paragraph& wrap(bool on = true) {
    wrap_ = on;
    return *this;
  }
  Paragraph& scroll(int lines, int columns = 0) {
    scroll_y_ = lines;
    scroll_x_ = columns;
    return *this;
  }
  // For lines without an alignment of their own.
  Paragraph& alignment(Alignment a) {
    alignment_ = a;
    return *this;
  }

  // Number of rows the text takes at `width` columns (after wrapping, when on).
  int line_count(int width) const;
  void render(Rect area, Buffer& buf) const;

 private:
  Text text_;
  std::optional<Block> block_;
  Style style_;
  bool wrap_ = false;
  int scroll_y_ = 0;
  int scroll_x_ = 0;
  Alignment alignment_ = Alignment::Left;
};

// A piece of a wrapped row: a grapheme with its style.
struct StyledGrapheme {
  std::string_view bytes;
  int width;
  Style style;
};
using WrappedRow = std::vector<StyledGrapheme>;

// Word-wraps one line to `width` columns by the rules above (views into the line's text).
std::vector<WrappedRow> wrap_line(const Line& line, int width);

}  // namespace tui
