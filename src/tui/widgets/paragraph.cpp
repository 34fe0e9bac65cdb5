#include "tui/widgets/paragraph.hpp"

#include <algorithm>

#include "tui/unicode.hpp"

namespace tui {
namespace {

bool is_blank(const StyledGrapheme& g) { return g.bytes == " " || g.bytes == "\u3000"; }

int width_of(const std::vector<StyledGrapheme>& gs, std::size_t from, std::size_t to) {
  int w = 0;
  for (std::size_t i = from; i < to; ++i) w += gs[i].width;
  return w;
}

int aligned_x(Rect area, int width, Alignment a) {
  switch (a) {
    case Alignment::Center:
      return area.x + std::max(0, (area.width - width) / 2);
    case Alignment::Right:
      return area.x + std::max(0, area.width - width);
    case Alignment::Left:
      break;
  }
  return area.x;
}

// Draws a line with its first `skip` columns hidden (a wide character cut by the edge is hidden).
void render_scrolled(const Line& line, Rect row, int skip, Buffer& buf) {
  int column = 0, x = row.x;
  for (const auto& span : line.spans) {
    const Style style = line.style.patch(span.style);
    GraphemeReader reader(span.content);
    Grapheme g;
    while (reader.next(g)) {
      if (g.width == 0) continue;
      column += g.width;
      if (column <= skip) continue;
      if (column - g.width < skip) {
        x += column - skip;
        continue;
      }
      if (x + g.width > row.right()) return;
      buf.set_grapheme(x, row.y, g.bytes, g.width, style);
      x += g.width;
    }
  }
}

// The graphemes of a line with their styles, into `out` (cleared first).
void collect_graphemes(const Line& line, std::vector<StyledGrapheme>& out) {
  out.clear();
  std::size_t total = 0;
  for (const auto& span : line.spans) total += span.content.size();
  out.reserve(total);  // at most one grapheme per byte
  for (const auto& span : line.spans) {
    const Style style = line.style.patch(span.style);
    // Member by member: GCC builds a braced StyledGrapheme on the stack and copies it with wider
    // loads than the stores, which stalls on every character.
    auto add = [&](std::string_view bytes, int width) {
      StyledGrapheme& g = out.emplace_back();
      g.bytes = bytes;
      g.width = width;
      g.style = style;
    };
    GraphemeReader reader(span.content);
    Grapheme g;
    while (true) {
      for (const char& c : reader.next_ascii_run()) add({&c, 1}, 1);
      if (!reader.next(g)) break;
      if (g.width > 0) add(g.bytes, g.width);
    }
  }
}

// One wrapped row: the graphemes [begin, end) of the line, `width` cells wide. A row is always a
// run of consecutive graphemes: the blanks at a break fall between rows, and so does a grapheme
// wider than a row (only a one-column row drops a wide one, and such a row holds one grapheme).
struct RowRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  int width = 0;
};

// Word-wraps graphemes to `width` columns into `rows` (cleared first). Ranges instead of copies
// keep a long text from allocating per row or per grapheme on every frame.
void wrap_ranges(const std::vector<StyledGrapheme>& gs, int width, std::vector<RowRange>& rows) {
  rows.clear();
  if (width <= 0) return;
  RowRange row;
  auto emit = [&] {
    rows.push_back(row);
    row = RowRange{};
  };
  auto append = [&](std::size_t from, std::size_t to, int w) {
    if (from == to) return;
    if (row.width == 0) row.begin = from;
    row.end = to;
    row.width += w;
  };
  // Adds graphemes one by one, starting a new row whenever the current one is full.
  auto add_cut = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (gs[i].width > width) continue;
      if (row.width + gs[i].width > width) emit();
      append(i, i + 1, gs[i].width);
    }
  };
  bool at_start = true;
  std::size_t i = 0;
  while (i < gs.size()) {
    const std::size_t blanks = i;
    while (i < gs.size() && is_blank(gs[i])) ++i;
    const std::size_t word = i;
    while (i < gs.size() && !is_blank(gs[i])) ++i;
    // Blanks survive at the start of the line (indentation) and between words on one row.
    const bool keep_blanks = at_start || row.width > 0;
    const int blanks_w = keep_blanks ? width_of(gs, blanks, word) : 0;
    const int word_w = width_of(gs, word, i);
    at_start = false;
    if (row.width + blanks_w + word_w <= width) {
      if (keep_blanks) append(blanks, word, blanks_w);
      append(word, i, word_w);
    } else if (row.width > 0 && word_w <= width) {
      emit();
      append(word, i, word_w);
    } else {
      // The word fits on no row (it is cut), or the row holds only indentation so far.
      if (row.width > 0) {
        emit();
      } else if (keep_blanks) {
        add_cut(blanks, word);
        if (row.width > 0 && row.width + word_w > width && word_w <= width) emit();
      }
      add_cut(word, i);
    }
  }
  if (row.width > 0 || rows.empty()) emit();
}

// A line's graphemes and wrapped rows, kept across the lines of one paragraph so that their
// storage is allocated once.
struct Wrapped {
  std::vector<StyledGrapheme> graphemes;
  std::vector<RowRange> rows;

  void wrap(const Line& line, int width) {
    collect_graphemes(line, graphemes);
    wrap_ranges(graphemes, width, rows);
  }
};

}  // namespace

std::vector<WrappedRow> wrap_line(const Line& line, int width) {
  Wrapped wrapped;
  wrapped.wrap(line, width);
  std::vector<WrappedRow> rows;
  rows.reserve(wrapped.rows.size());
  for (const RowRange& range : wrapped.rows) {
    rows.emplace_back(wrapped.graphemes.begin() + static_cast<std::ptrdiff_t>(range.begin),
                      wrapped.graphemes.begin() + static_cast<std::ptrdiff_t>(range.end));
  }
  return rows;
}

int Paragraph::line_count(int width) const {
  if (!wrap_) return text_.height();
  Wrapped wrapped;
  int n = 0;
  for (const auto& line : text_.lines) {
    wrapped.wrap(line, width);
    n += static_cast<int>(wrapped.rows.size());
  }
  return n;
}

void Paragraph::render(Rect area, Buffer& buf) const {
  area = begin_widget(area, buf, style_, block_);
  if (area.empty()) return;
  int skip = std::max(0, scroll_y_);
  int y = area.y;
  Wrapped wrapped;
  for (const auto& line : text_.lines) {
    if (y >= area.bottom()) break;
    const Alignment a = line.alignment.value_or(alignment_);
    if (!wrap_) {
      if (skip > 0) {
        --skip;
        continue;
      }
      if (scroll_x_ <= 0) {
        buf.set_line(aligned_x(area, line.width(), a), y, line, area.width);
      } else {
        render_scrolled(line, Rect{area.x, y, area.width, 1}, scroll_x_, buf);
      }
      ++y;
      continue;
    }
    wrapped.wrap(line, area.width);
    for (const RowRange& row : wrapped.rows) {
      if (skip > 0) {
        --skip;
        continue;
      }
      if (y >= area.bottom()) break;
      int x = aligned_x(area, row.width, a);
      for (std::size_t i = row.begin; i < row.end; ++i) {
        const StyledGrapheme& g = wrapped.graphemes[i];
        buf.set_grapheme(x, y, g.bytes, g.width, g.style);
        x += g.width;
      }
      ++y;
    }
  }
}

}  // namespace tui
