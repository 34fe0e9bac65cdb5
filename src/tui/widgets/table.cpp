/*
 * Draws a table by sharing the width out among the columns, then the header, then the rows from a
 * scroll offset. The offset is corrected on each draw from the selection and the rows that fit,
 * and stored back in the caller's TableState. Header and rows go through the same render_row()
 * with the same widths, which keeps their columns aligned.
 */
#include "tui/widgets/table.hpp"

#include <algorithm>

#include "tui/unicode.hpp"

namespace tui {

std::vector<int> Table::column_widths(const std::vector<Constraint>& widths, int space,
                                      int spacing) {
  const int n = static_cast<int>(widths.size());
  std::vector<int> out(widths.size(), 0);
  if (n == 0) return out;
  // For example, space 40 with spacing 1 and Length 10, Min 5, Percentage 50 leaves 38: the
  // columns get 10, 5 and 19, and the 4 cells left over raise the Min column to 9.
  int left = std::max(0, space - std::max(0, spacing) * (n - 1));
  const int total = left;
  int mins = 0;
  for (int i = 0; i < n; ++i) {
    const auto& c = widths[static_cast<std::size_t>(i)];
    int v = std::max(0, c.value);
    // Percentages are taken of the full total, not of what earlier columns left.
    int want = c.kind == Constraint::Kind::Percentage ? total * std::min(v, 100) / 100 : v;
    if (c.kind == Constraint::Kind::Min) ++mins;
    out[static_cast<std::size_t>(i)] = std::min(want, left);
    left -= out[static_cast<std::size_t>(i)];
  }
  if (left > 0 && mins > 0) {
    // The remainder goes one cell at a time to the leftmost Min columns, so no cell is lost to the
    // division.
    int share = left / mins, extra = left % mins;
    for (int i = 0; i < n; ++i) {
      if (widths[static_cast<std::size_t>(i)].kind != Constraint::Kind::Min) continue;
      out[static_cast<std::size_t>(i)] += share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }
  return out;
}

void Table::render_row(const Row& row, int x, int y, const std::vector<int>& widths,
                       Buffer& buf) const {
  for (std::size_t c = 0; c < widths.size() && c < row.cells.size(); ++c) {
    const Line& cell = row.cells[c];
    const int w = widths[c];
    if (w > 0) {
      int cx = x;
      const Alignment a = cell.alignment.value_or(Alignment::Left);
      if (a != Alignment::Left) {
        const int lw = cell.width();
        cx += a == Alignment::Right ? std::max(0, w - lw) : std::max(0, (w - lw) / 2);
      }
      // An aligned cell starts further right, so its width limit shrinks by the same shift and it
      // stays inside its column.
      buf.set_line(cx, y, cell, w - (cx - x));
    }
    x += w + spacing_;
  }
}

void Table::render(Rect area, Buffer& buf) const {
  TableState fresh;
  render(area, buf, fresh);
}

void Table::render(Rect area, Buffer& buf, TableState& state) const {
  area = begin_widget(area, buf, style_, block_);
  if (area.empty()) return;
  const bool selecting = state.selected.has_value() && !rows_.empty();
  const int mark_width = selecting ? display_width(highlight_symbol_) : 0;
  const auto widths = column_widths(widths_, area.width - mark_width, spacing_);
  const int x = area.x + mark_width;
  int y = area.y;
  if (header_) {
    buf.set_style(area.row(0), header_->style);
    render_row(*header_, x, y, widths, buf);
    ++y;
  }
  const std::size_t visible = static_cast<std::size_t>(std::max(0, area.bottom() - y));
  std::size_t offset = state.offset;
  if (selecting) {
    // A selection past the end counts as the last row; state.selected itself is left as it is.
    const std::size_t sel = std::min(*state.selected, rows_.size() - 1);
    if (sel < offset) offset = sel;
    // Scrolls down just enough to make the selection the last visible row: row 25 with 10 visible
    // gives offset 16.
    if (visible > 0 && sel >= offset + visible) offset = sel - visible + 1;
  }
  // Pulls the offset back when rows were removed or the area grew, so the last page is full.
  offset = std::min(offset, rows_.size() > visible ? rows_.size() - visible : 0);
  state.offset = offset;
  for (std::size_t i = offset; i < rows_.size() && y < area.bottom(); ++i, ++y) {
    const Row& row = rows_[i];
    const Rect row_area{area.x, y, area.width, 1};
    buf.set_style(row_area, row.style);
    render_row(row, x, y, widths, buf);
    if (selecting && i == std::min(*state.selected, rows_.size() - 1)) {
      buf.set_string(area.x, y, highlight_symbol_, row.style, mark_width);
      // Comes after the cells and the mark, so the highlight covers the whole row, gaps between
      // columns included.
      buf.set_style(row_area, highlight_style_);
    }
  }
}

}  // namespace tui
