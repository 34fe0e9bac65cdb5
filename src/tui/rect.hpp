#pragma once
// Screen rectangles in cell coordinates (x to the right, y downwards, origin top left).
// Sizes never go negative: every operation saturates at an empty rectangle.

#include <algorithm>

namespace tui {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int left() const { return x; }
  constexpr int top() const { return y; }
  constexpr int right() const { return x + width; }    // one past the last column
  constexpr int bottom() const { return y + height; }  // one past the last row
  constexpr int area() const { return width * height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr bool contains(int px, int py) const {
    return px >= x && px < right() && py >= y && py < bottom();
  }

  // Shrinks by `h` columns on both sides and `v` rows at top and bottom.
  constexpr Rect inner(int h, int v) const {
    if (width < 2 * h || height < 2 * v) return Rect{x, y, 0, 0};
    return Rect{x + h, y + v, width - 2 * h, height - 2 * v};
  }
  constexpr Rect intersection(const Rect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
  }
  // The `i`-th row of the rectangle as a one-line rectangle (empty when out of range).
  constexpr Rect row(int i) const {
    if (i < 0 || i >= height) return Rect{x, y, 0, 0};
    return Rect{x, y + i, width, 1};
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace tui
