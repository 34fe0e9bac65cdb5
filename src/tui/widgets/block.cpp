/*
 * Draws a box in layers: base style, edges, corners, then titles, each over the one before.
 * inner() works out the content area by the same border and title rules that render() draws by, so
 * a change to one needs the same change in the other. begin_widget() runs both on one clipped
 * rectangle for widgets that sit in a block.
 */
#include "tui/widgets/block.hpp"

#include <algorithm>

namespace tui {

const BorderSet& border_set(BorderType type) {
  static constexpr BorderSet kPlain{"┌", "┐", "└", "┘", "│", "─"};
  static constexpr BorderSet kRounded{"╭", "╮", "╰", "╯", "│", "─"};
  static constexpr BorderSet kDouble{"╔", "╗", "╚", "╝", "║", "═"};
  static constexpr BorderSet kThick{"┏", "┓", "┗", "┛", "┃", "━"};
  switch (type) {
    case BorderType::Rounded:
      return kRounded;
    case BorderType::Double:
      return kDouble;
    case BorderType::Thick:
      return kThick;
    case BorderType::Plain:
      break;
  }
  return kPlain;
}

// Each side takes a cell only while one is left, so the size never goes negative: a one-cell-wide
// area with both side borders ends with width 0.
Rect Block::inner(Rect area) const {
  Rect r = area;
  auto take_left = [&] {
    if (r.width > 0) {
      ++r.x;
      --r.width;
    }
  };
  auto take_top = [&] {
    if (r.height > 0) {
      ++r.y;
      --r.height;
    }
  };
  if (has(borders_, Borders::Left)) take_left();
  // A title needs its row even without a border there; with both, the row is taken once.
  if (has(borders_, Borders::Top) || title_) take_top();
  if (has(borders_, Borders::Right) && r.width > 0) --r.width;
  if ((has(borders_, Borders::Bottom) || title_bottom_) && r.height > 0) --r.height;
  return r;
}

void Block::render(Rect area, Buffer& buf) const {
  area = area.intersection(buf.area());
  if (area.empty()) return;
  buf.set_style(area, style_);
  const BorderSet& set = border_set(type_);
  const Style bs = style_.patch(border_style_);
  const bool top = has(borders_, Borders::Top), bottom = has(borders_, Borders::Bottom);
  const bool left = has(borders_, Borders::Left), right = has(borders_, Borders::Right);
  const int last_x = area.right() - 1, last_y = area.bottom() - 1;
  if (top || bottom) {
    for (int x = area.x; x <= last_x; ++x) {
      if (top) buf.set_glyph(x, area.y, set.horizontal, bs);
      if (bottom) buf.set_glyph(x, last_y, set.horizontal, bs);
    }
  }
  if (left || right) {
    for (int y = area.y; y <= last_y; ++y) {
      if (left) buf.set_glyph(area.x, y, set.vertical, bs);
      if (right) buf.set_glyph(last_x, y, set.vertical, bs);
    }
  }
  // The side loops ran over the full height and left vertical bars in the corner cells, so corners
  // come after them. Where only one of two adjoining borders is on, its line runs to the end.
  if (top && left) buf.set_glyph(area.x, area.y, set.top_left, bs);
  if (top && right) buf.set_glyph(last_x, area.y, set.top_right, bs);
  if (bottom && left) buf.set_glyph(area.x, last_y, set.bottom_left, bs);
  if (bottom && right) buf.set_glyph(last_x, last_y, set.bottom_right, bs);
  if (title_) render_title(*title_, area, area.y, buf);
  if (title_bottom_) render_title(*title_bottom_, area, last_y, buf);
}

void Block::render_title(const Line& title, Rect area, int y, Buffer& buf) const {
  const int left = has(borders_, Borders::Left) ? 1 : 0;
  const int right = has(borders_, Borders::Right) ? 1 : 0;
  const int space = area.width - left - right;
  if (space <= 0) return;
  const int width = std::min(title.width(), space);
  int x = area.x + left;
  switch (title.alignment.value_or(Alignment::Left)) {
    case Alignment::Center:
      x += (space - width) / 2;
      break;
    case Alignment::Right:
      x += space - width;
      break;
    case Alignment::Left:
      break;
  }
  // The limit is the room from x to the right border. In a 10-wide box with both sides, space is
  // 8; a centred title of width 4 starts 2 cells in and may use 6.
  buf.set_line(x, y, title, space - (x - area.x - left));
}

Rect begin_widget(Rect area, Buffer& buf, const Style& style, const std::optional<Block>& block) {
  // Clipped before both calls because render() clips its own copy and inner() doesn't clip at all;
  // otherwise the content could be laid out for a different rectangle than the border.
  area = area.intersection(buf.area());
  buf.set_style(area, style);
  if (block) {
    block->render(area, buf);
    area = block->inner(area);
  }
  return area;
}

}  // namespace tui
