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

}  // namespace

std::vector<WrappedRow> wrap_line(const Line& line, int width) {
  std::vector<StyledGrapheme> gs;
  for (const auto& span : line.spans) {
    const Style style = line.style.patch(span.style);
    GraphemeReader reader(span.content);
    Grapheme g;
    while (reader.next(g)) {
      if (g.width > 0) gs.push_back({g.bytes, g.width, style});
    }
  }
  std::vector<WrappedRow> rows;
  if (width <= 0) return rows;
  WrappedRow row;
  int row_width = 0;
  auto emit = [&] {
    rows.push_back(std::move(row));
    row.clear();
    row_width = 0;
  };
  // Adds graphemes one by one, starting a new row whenever the current one is full.
  auto add_cut = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (gs[i].width > width) continue;
      if (row_width + gs[i].width > width) emit();
      row.push_back(gs[i]);
      row_width += gs[i].width;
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
    const bool keep_blanks = at_start || row_width > 0;
    const int blanks_w = keep_blanks ? width_of(gs, blanks, word) : 0;
    const int word_w = width_of(gs, word, i);
    at_start = false;
    if (row_width + blanks_w + word_w <= width) {
      if (keep_blanks) row.insert(row.end(), gs.begin() + blanks, gs.begin() + word);
      row.insert(row.end(), gs.begin() + word, gs.begin() + i);
      row_width += blanks_w + word_w;
    } else if (row_width > 0 && word_w <= width) {
      emit();
      row.insert(row.end(), gs.begin() + word, gs.begin() + i);
      row_width = word_w;
    } else {
      // The word fits on no row (it is cut), or the row holds only indentation so far.
      if (row_width > 0) {
        emit();
      } else if (keep_blanks) {
        add_cut(blanks, word);
        if (row_width > 0 && row_width + word_w > width && word_w <= width) emit();
      }
      add_cut(word, i);
    }
  }
  if (!row.empty() || rows.empty()) emit();
  return rows;
}

int Paragraph::line_count(int width) const {
  if (!wrap_) return text_.height();
  int n = 0;
  for (const auto& line : text_.lines) n += static_cast<int>(wrap_line(line, width).size());
  return n;
}

void Paragraph::render(Rect area, Buffer& buf) const {
  area = begin_widget(area, buf, style_, block_);
  if (area.empty()) return;
  int skip = std::max(0, scroll_y_);
  int y = area.y;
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
    for (const auto& row : wrap_line(line, area.width)) {
      if (skip > 0) {
        --skip;
        continue;
      }
      if (y >= area.bottom()) break;
      int row_width = 0;
      for (const auto& g : row) row_width += g.width;
      int x = aligned_x(area, row_width, a);
      for (const auto& g : row) {
        buf.set_grapheme(x, y, g.bytes, g.width, g.style);
        x += g.width;
      }
      ++y;
    }
  }
}

}  // namespace tui
