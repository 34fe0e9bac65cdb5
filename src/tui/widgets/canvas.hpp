#pragma once
// Braille drawing: every cell holds 2 x 4 dots, so a cell area of W x H gives a 2W x 4H dot
// grid. Lines are straight dot lines (Bresenham); a dot takes its line's colour, and a cell
// shows the colour of the last dot set in it.
//
// BrailleGrid works in dot coordinates (x right, y down, from the top left). Canvas is the
// widget on top of it, in data coordinates (y up) within x and y bounds:
//
//   tui::Canvas().x_bounds(0, 10).y_bounds(0, 5).paint([&](tui::CanvasContext& ctx) {
//     ctx.draw_line(0, 0, 10, 5, tui::Color::named(tui::NamedColor::Cyan));
//   }).render(area, buf);

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tui/buffer.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace tui {

class BrailleGrid {
 public:
  BrailleGrid(int width_cells, int height_cells);

  int width() const { return width_; }  // in cells
  int height() const { return height_; }
  int dot_width() const { return width_ * 2; }
  int dot_height() const { return height_ * 4; }

  // Dots outside the grid are ignored.
  void set_dot(int x, int y, Color color);
  void draw_line(int x0, int y0, int x1, int y1, Color color);
  // The dots of column x from y_from to y_to (y_from <= y_to).
  void draw_vertical(int x, int y_from, int y_to, Color color);
  // The braille bits of a cell (0 when no dot is set) and the colour it shows.
  std::uint8_t bits(int cell_x, int cell_y) const;
  Color color(int cell_x, int cell_y) const;
  // Writes every cell that has dots as U+2800 + bits in its colour, with the grid's top left
  // cell at (area.x, area.y); cells without dots are left alone.
  void render(Rect area, Buffer& buf) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;
  std::vector<Color> colors_;
};

// Maps data coordinates (bounds given as {low, high}) onto a dot grid.
struct DotMapping {
  std::array<double, 2> x_bounds;
  std::array<double, 2> y_bounds;
  int dot_width;
  int dot_height;

  // False when the point is outside the bounds or not a number.
  bool to_dots(double x, double y, int& dx, int& dy) const;
  // Draws the part of the segment that lies inside the bounds.
  void draw_segment(BrailleGrid& grid, double x0, double y0, double x1, double y1,
                    Color color) const;
  // Draws the polyline through `points` (their .x and .y), each point mapped once.
  template <class PointRange>
  void draw_polyline(BrailleGrid& grid, const PointRange& points, Color color) const;
};

template <class PointRange>
void DotMapping::draw_polyline(BrailleGrid& grid, const PointRange& points, Color color) const {
  const double x0 = x_bounds[0], x1 = x_bounds[1], y0 = y_bounds[0], y1 = y_bounds[1];
  const double sx = x1 > x0 ? (dot_width - 1) / (x1 - x0) : 0.0;
  const double sy = y1 > y0 ? (dot_height - 1) / (y1 - y0) : 0.0;
  bool have_prev = false, prev_inside = false;
  double px = 0, py = 0;
  int pdx = 0, pdy = 0;
  // A series of thousands of points on a plot a few hundred dots wide puts many consecutive
  // points into one dot column. The lines between them are vertical and together cover the dots
  // from the lowest to the highest of them, so such a run is gathered and drawn once as that
  // span. The lines into and out of it still start and end at its first and last point.
  bool in_run = false, run_has_lines = false;
  int run_x = 0, run_low = 0, run_high = 0;
  auto end_run = [&] {
    if (run_has_lines) grid.draw_vertical(run_x, run_low, run_high, color);
    in_run = run_has_lines = false;
  };
  for (const auto& p : points) {
    const bool inside = p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    int dx = 0, dy = 0;
    if (inside) {
      dx = static_cast<int>((p.x - x0) * sx + 0.5);
      dy = sy > 0 ? static_cast<int>((y1 - p.y) * sy + 0.5) : dot_height - 1;
    }
    if (inside && in_run && dx == run_x) {
      run_low = std::min(run_low, dy);
      run_high = std::max(run_high, dy);
      run_has_lines = true;
    } else {
      end_run();
      if (have_prev) {
        if (inside && prev_inside) {
          grid.draw_line(pdx, pdy, dx, dy, color);
        } else {
          draw_segment(grid, px, py, p.x, p.y, color);  // clipped at the bounds
        }
      }
      if (inside) {
        in_run = true;
        run_x = dx;
        run_low = run_high = dy;
      }
    }
    have_prev = true;
    prev_inside = inside;
    px = p.x;
    py = p.y;
    pdx = dx;
    pdy = dy;
  }
  end_run();
}

class CanvasContext {
 public:
  CanvasContext(BrailleGrid& grid, DotMapping mapping) : grid_(grid), mapping_(mapping) {}
  void draw_line(double x0, double y0, double x1, double y1, Color color) {
    mapping_.draw_segment(grid_, x0, y0, x1, y1, color);
  }
  void draw_point(double x, double y, Color color);
  // Text written over the dots, with its first cell at the cell holding (x, y).
  void print(double x, double y, Line line);

  struct Label {
    int dot_x;
    int dot_y;
    Line line;
  };
  const std::vector<Label>& labels() const { return labels_; }

 private:
  BrailleGrid& grid_;
  DotMapping mapping_;
  std::vector<Label> labels_;
};

class Canvas {
 public:
  Canvas& x_bounds(double lo, double hi) {
    x_bounds_ = {lo, hi};
    return *this;
  }
  Canvas& y_bounds(double lo, double hi) {
    y_bounds_ = {lo, hi};
    return *this;
  }
  Canvas& block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Canvas& paint(std::function<void(CanvasContext&)> painter) {
    painter_ = std::move(painter);
    return *this;
  }
  void render(Rect area, Buffer& buf) const;

 private:
  std::array<double, 2> x_bounds_{0, 1};
  std::array<double, 2> y_bounds_{0, 1};
  std::optional<Block> block_;
  std::function<void(CanvasContext&)> painter_;
};

}  // namespace tui
