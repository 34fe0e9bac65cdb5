#pragma once
// Rows of cells in columns, with an optional header row, a selected row drawn in a highlight
// style with a mark ("▶ ") in front, and a TableState that keeps the selection in view.
//
// Column widths (column_widths()): the space is the table width, less the mark's width when a
// row is selected, less one spacing between neighbouring columns. Each column asks for its
// constraint (Length n, Min n, Percentage p of that space); columns are served left to right
// and a column gets no more than what is left, so when space is short the last columns shrink
// first; what remains at the end goes to the Min columns, shared evenly.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tui/buffer.hpp"
#include "tui/layout.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace tui {

struct Row {
  std::vector<Line> cells;  // a cell's alignment comes from its line (left when unset)
  Style style;

  Row() = default;
  Row(std::vector<Line> c, Style s = {}) : cells(std::move(c)), style(s) {}  // NOLINT
  Row(std::initializer_list<Line> c) : cells(c) {}
  Row&& styled(Style s) && {
    style = s;
    return std::move(*this);
  }
};

// Kept by the caller from frame to frame: the selected row and the first row shown.
struct TableState {
  std::optional<std::size_t> selected;
  std::size_t offset = 0;

  void select(std::optional<std::size_t> row) {
    selected = row;
    if (!row) offset = 0;
  }
};

class Table {
 public:
  explicit Table(std::vector<Row> rows) : rows_(std::move(rows)) {}

  Table& header(Row r) {
    header_ = std::move(r);
    return *this;
  }
  Table& widths(std::vector<Constraint> w) {
    widths_ = std::move(w);
    return *this;
  }
  Table& column_spacing(int n) {
    spacing_ = n;
    return *this;
  }
  Table& block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Table& style(Style s) {
    style_ = s;
    return *this;
  }
  Table& highlight_style(Style s) {
    highlight_style_ = s;
    return *this;
  }
  Table& highlight_symbol(std::string s) {
    highlight_symbol_ = std::move(s);
    return *this;
  }

  // Draws with the caller's state; the offset is updated so the selected row is visible and
  // the table shows as many rows as fit.
  void render(Rect area, Buffer& buf, TableState& state) const;
  // Draws without a selection, from the first row.
  void render(Rect area, Buffer& buf) const;

  static std::vector<int> column_widths(const std::vector<Constraint>& widths, int space,
                                        int spacing);

 private:
  void render_row(const Row& row, int x, int y, const std::vector<int>& widths, Buffer& buf) const;

  std::vector<Row> rows_;
  std::optional<Row> header_;
  std::vector<Constraint> widths_;
  int spacing_ = 1;
  std::optional<Block> block_;
  Style style_;
  Style highlight_style_;
  std::string highlight_symbol_;
};

}  // namespace tui
