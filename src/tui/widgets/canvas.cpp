/*
 * Turns data coordinates into braille dots and writes them to the buffer as characters.
 * Canvas::render() makes a fresh grid, lets the painter fill it through a CanvasContext, then
 * copies the grid out and puts the labels on top. DotMapping clips and scales to dot coordinates,
 * and BrailleGrid packs eight dots into each cell's byte beside one colour.
 */
#include "tui/widgets/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tui {
namespace {

// Bit of dot (column, row) within a braille cell.
constexpr std::uint8_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

}  // namespace

// Negative sizes become 0. The vectors are sized from width_ and height_, so those members must
// stay declared before them.
BrailleGrid::BrailleGrid(int width_cells, int height_cells)
    : width_(std::max(0, width_cells)),
      height_(std::max(0, height_cells)),
      bits_(static_cast<std::size_t>(width_ * height_), 0),
      colors_(static_cast<std::size_t>(width_ * height_)) {}

void BrailleGrid::set_dot(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= dot_width() || y >= dot_height()) return;
  // With 10 cells per row, dot (5, 6) falls in cell (2, 1), index 12, and sets kDotBits[2][1],
  // which is 0x20.
  const auto i = static_cast<std::size_t>((y >> 2) * width_ + (x >> 1));
  bits_[i] |= kDotBits[y & 3][x & 1];
  colors_[i] = color;
}

void BrailleGrid::draw_line(int x0, int y0, int x1, int y1, Color color) {
  if (x0 == x1 && y0 == y1) {
    set_dot(x0, y0, color);
    return;
  }
  // dy is kept negative so that one error term serves both axes, and both steps may fire in one
  // pass for a diagonal move. From (0, 0) to (3, 1) the dots are (0, 0), (1, 0), (2, 1), (3, 1).
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    set_dot(x0, y0, color);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void BrailleGrid::draw_vertical(int x, int y_from, int y_to, Color color) {
  if (x < 0 || x >= dot_width()) return;
  // Clipping the range first lets the loop write without set_dot()'s check on each dot.
  y_from = std::max(y_from, 0);
  y_to = std::min(y_to, dot_height() - 1);
  for (int y = y_from; y <= y_to; ++y) {
    const auto i = static_cast<std::size_t>((y >> 2) * width_ + (x >> 1));
    bits_[i] |= kDotBits[y & 3][x & 1];
    colors_[i] = color;
  }
}

// The cell isn't range-checked here or in color(); callers must stay within width() and height().
std::uint8_t BrailleGrid::bits(int cell_x, int cell_y) const {
  return bits_[static_cast<std::size_t>(cell_y * width_ + cell_x)];
}

Color BrailleGrid::color(int cell_x, int cell_y) const {
  return colors_[static_cast<std::size_t>(cell_y * width_ + cell_x)];
}

void BrailleGrid::render(Rect area, Buffer& buf) const {
  const int w = std::min(width_, area.width), h = std::min(height_, area.height);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &bits_[static_cast<std::size_t>(y * width_)];
    for (int x = 0; x < w; ++x) {
      const std::uint8_t b = row[x];
      if (b == 0) continue;
      // The three UTF-8 bytes of U+2800 + b: for b = 0xC1 they are E2 A3 81, which is U+28C1.
      const char glyph[3] = {'\xE2', static_cast<char>(0xA0 | (b >> 6)),
                             static_cast<char>(0x80 | (b & 0x3F))};
      buf.set_glyph(area.x + x, area.y + y, std::string_view(glyph, 3),
                    fg(colors_[static_cast<std::size_t>(y * width_ + x)]));
    }
  }
}

bool DotMapping::to_dots(double x, double y, int& dx, int& dy) const {
  const double xr = x_bounds[1] - x_bounds[0], yr = y_bounds[1] - y_bounds[0];
  // Written as a negated "inside" test so that NaN, which fails every comparison, is rejected too.
  if (!(x >= x_bounds[0] && x <= x_bounds[1] && y >= y_bounds[0] && y <= y_bounds[1])) {
    return false;
  }
  // The same arithmetic as draw_polyline, so clipped and unclipped segments meet.
  const double sx = xr > 0 ? (dot_width - 1) / xr : 0.0;
  const double sy = yr > 0 ? (dot_height - 1) / yr : 0.0;
  dx = static_cast<int>((x - x_bounds[0]) * sx + 0.5);
  // Data y grows upwards and dot rows downwards, so the distance is taken from the high bound:
  // with bounds 0 to 5 and 20 dot rows, y = 5 gives row 0 and y = 0 gives row 19. A zero range
  // puts everything on the bottom row.
  dy = sy > 0 ? static_cast<int>((y_bounds[1] - y) * sy + 0.5) : dot_height - 1;
  return true;
}

void DotMapping::draw_segment(BrailleGrid& grid, double x0, double y0, double x1, double y1,
                              Color color) const {
  // Liang-Barsky: keep the part of the segment inside the bounds.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - x_bounds[0], x_bounds[1] - x0, y0 - y_bounds[0], y_bounds[1] - y0};
  for (int i = 0; i < 4; ++i) {
    if (std::isnan(q[i]) || std::isnan(p[i])) return;
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    // Negative p means the segment enters across this bound and raises t0; positive means it
    // leaves and lowers t1. For x from -5 to 15 in bounds 0 to 10, t0 = 0.25 and t1 = 0.75.
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return;
      if (t < t1) t1 = t;
    }
  }
  int ax, ay, bx, by;
  // Rounding can put a clipped end a hair outside its bound, where to_dots() would refuse it and
  // the whole segment would be lost.
  auto clamp_x = [&](double v) { return std::clamp(v, x_bounds[0], x_bounds[1]); };
  auto clamp_y = [&](double v) { return std::clamp(v, y_bounds[0], y_bounds[1]); };
  if (!to_dots(clamp_x(x0 + t0 * dx), clamp_y(y0 + t0 * dy), ax, ay)) return;
  if (!to_dots(clamp_x(x0 + t1 * dx), clamp_y(y0 + t1 * dy), bx, by)) return;
  grid.draw_line(ax, ay, bx, by, color);
}

void CanvasContext::draw_point(double x, double y, Color color) {
  int dx, dy;
  if (mapping_.to_dots(x, y, dx, dy)) grid_.set_dot(dx, dy, color);
}

void CanvasContext::print(double x, double y, Line line) {
  int dx, dy;
  // A label anchored outside the bounds is dropped whole, not clipped.
  if (mapping_.to_dots(x, y, dx, dy)) labels_.push_back({dx, dy, std::move(line)});
}

void Canvas::render(Rect area, Buffer& buf) const {
  area = area.intersection(buf.area());
  if (block_) {
    block_->render(area, buf);
    area = block_->inner(area);
  }
  if (area.empty() || !painter_) return;
  BrailleGrid grid(area.width, area.height);
  CanvasContext ctx(grid, DotMapping{x_bounds_, y_bounds_, grid.dot_width(), grid.dot_height()});
  painter_(ctx);
  grid.render(area, buf);
  // Labels wait until the dots are in the buffer, or the grid would overwrite them. Dividing by 2
  // and 4 turns dots back into cells, and the text is limited to the area's right edge.
  for (const auto& label : ctx.labels()) {
    const int x = area.x + label.dot_x / 2;
    buf.set_line(x, area.y + label.dot_y / 4, label.line, area.right() - x);
  }
}

}  // namespace tui
