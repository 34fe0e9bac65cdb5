#pragma once
// The cell buffer every widget draws into. A cell holds one grapheme and its resolved style:
// up to 15 bytes of UTF-8 in the cell itself, a longer cluster (an emoji family, a flag of a
// region) in a store shared by all cells, which the cell names by number. A wide character occupies
// its cell and a continuation cell to its right (empty symbol), which the renderer never writes on
// its own.
//
// All coordinates are absolute screen coordinates; writes outside the buffer's area are clipped.

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tui/rect.hpp"
#include "tui/style.hpp"
#include "tui/text.hpp"

namespace tui {

struct Cell {
  static constexpr std::size_t kMaxSymbolBytes = 15;
  // `len` of a cell whose grapheme is in the shared store; `sym` then holds its number.
  static constexpr std::uint8_t kStoredSymbol = 0xff;

  std::array<char, kMaxSymbolBytes> sym{' '};
  std::uint8_t len = 1;  // 0 marks the right half of a wide character
  Color fg{};
  Color bg{};
  Modifier modifier = Modifier::None;
  std::array<std::uint8_t, 4> unused{};  // keeps every byte defined: cells compare with memcmp

  std::string_view symbol() const {
    return len == kStoredSymbol ? stored_symbol() : std::string_view{sym.data(), len};
  }
  bool is_continuation() const { return len == 0; }
  // Stores one grapheme as given (callers pass sanitised text), whatever its length.
  void set_symbol(std::string_view grapheme);
  void set_char(char32_t c);
  void set_continuation() {
    sym.fill(0);
    len = 0;
  }
  // Patches the cell's style with `s` (see Style::patch).
  void set_style(const Style& s) {
    if (s.fg) fg = *s.fg;
    if (s.bg) bg = *s.bg;
    modifier = (modifier | s.add_modifier) & ~s.sub_modifier;
  }
  Style style() const { return Style{fg, bg, modifier, ~modifier}; }
  void reset() { *this = Cell{}; }

  // The same grapheme always gets the same number, so cells still compare byte for byte.
  bool operator==(const Cell& o) const { return std::memcmp(this, &o, sizeof(Cell)) == 0; }

 private:
  std::string_view stored_symbol() const;
};
static_assert(sizeof(Cell) == 32, "cells are compared and copied as 32-byte blocks");

class Buffer {
 public:
  static constexpr int kUnbounded = INT_MAX;

  Buffer() = default;
  explicit Buffer(Rect area);
  // A buffer as wide as the widest line, one row per line, each line written unstyled
  // (handy for expected values in tests).
  static Buffer with_lines(std::initializer_list<std::string_view> lines);

  const Rect& area() const { return area_; }
  std::span<const Cell> cells() const { return cells_; }
  std::span<Cell> cells() { return cells_; }
  // The cell at absolute (x, y); the position must lie in the area.
  Cell& at(int x, int y) { return cells_[index_of(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[index_of(x, y)]; }
  // nullptr outside the area.
  Cell* get(int x, int y) { return area_.contains(x, y) ? &at(x, y) : nullptr; }
  // The symbols of one row, concatenated (continuation cells add nothing).
  std::string row_text(int y) const;

  void reset();            // every cell blank and unstyled
  void resize(Rect area);  // content is reset

  // Writes `text` from (x, y) on, using at most `max_width` cells and never past the area's
  // right edge; a wide character that does not fit whole is not written. Returns the column
  // after the last cell written.
  int set_string(int x, int y, std::string_view text, Style style, int max_width = kUnbounded);
  int set_span(int x, int y, const Span& span, int max_width = kUnbounded);
  // Writes the line's spans (its alignment is the caller's business).
  int set_line(int x, int y, const Line& line, int max_width = kUnbounded);
  // Puts one grapheme into one cell (for glyph-by-glyph drawing such as candles); control
  // characters are replaced as everywhere else.
  void set_symbol(int x, int y, std::string_view grapheme, Style style = {});
  // Puts a grapheme produced by GraphemeReader (already sanitised, width 1 or 2) at (x, y);
  // nothing when it does not fit whole.
  void set_grapheme(int x, int y, std::string_view bytes, int width, const Style& style) {
    if (width <= 0 || y < area_.y || y >= area_.bottom() || x < area_.x ||
        x + width > area_.right())
      return;
    put(x, y, bytes, width, style);
  }
  // Puts a one-cell glyph the toolkit knows to be narrow and clean (borders, braille, bars).
  void set_glyph(int x, int y, std::string_view glyph, const Style& style) {
    if (area_.contains(x, y)) put(x, y, glyph, 1, style);
  }
  // Resets every cell of `area` (clipped to the buffer) to a blank, unstyled cell.
  void clear(Rect area);
  // Patches the style of every cell in `area` (clipped to the buffer).
  void set_style(Rect area, Style style);

  bool operator==(const Buffer& o) const { return area_ == o.area_ && cells_ == o.cells_; }

 private:
  std::size_t index_of(int x, int y) const {
    return static_cast<std::size_t>((y - area_.y) * area_.width + (x - area_.x));
  }
  // Places a grapheme of width 1 or 2 at (x, y), keeping wide characters whole.
  void put(int x, int y, std::string_view bytes, int width, const Style& style) {
    Cell& c = cells_[index_of(x, y)];
    if (width == 1 && bytes.size() == 1 && c.len == 1) {
      // One byte over a narrow cell (the common case, inline): neither it nor its right
      // neighbour belongs to a wide character, and the bytes after the first are already zero.
      c.sym[0] = bytes[0];
      c.set_style(style);
      return;
    }
    put_cluster(x, y, bytes, width, style);
  }
  // Every other grapheme, and any grapheme over part of a wide character.
  void put_cluster(int x, int y, std::string_view bytes, int width, const Style& style);

  Rect area_;
  std::vector<Cell> cells_;
};

}  // namespace tui
