#pragma once
// A line chart: datasets drawn as braille lines (or dots) in their order, over an x and a y
// axis with bounds, labels and styles, and an optional legend box in the top right corner.
//
// Layout inside the block: y labels right-aligned in a column as wide as the widest of them,
// then the y axis line; x labels on the last row, the x axis line above them; the plot fills
// the rest. An axis line (and its labels' row or column) is drawn only when the axis has
// labels. Label i of n sits at i / (n - 1) of the axis: the first x label starts at the plot's
// left edge, the last one ends at its right edge, the others are centred; y labels go from the
// bottom row up to the top row.
//
// A Dataset only views its points: they must outlive the render call.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tui/buffer.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace tui {

struct Point {
  double x = 0;
  double y = 0;
};

enum class GraphType : std::uint8_t { Line, Scatter };

struct Dataset {
  std::string name;  // shown in the legend; nameless datasets are left out of it
  std::span<const Point> data;
  Style style;  // its foreground colours the dots
  GraphType graph_type = GraphType::Line;
};

struct Axis {
  std::array<double, 2> bounds{0, 0};
  std::vector<Span> labels;
  Style style;  // the axis line, and under the labels' own styles
};

class Chart {
 public:
  explicit Chart(std::vector<Dataset> datasets) : datasets_(std::move(datasets)) {}

  Chart& block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Chart& style(Style s) {
    style_ = s;
    return *this;
  }
  Chart& x_axis(Axis a) {
    x_axis_ = std::move(a);
    return *this;
  }
  Chart& y_axis(Axis a) {
    y_axis_ = std::move(a);
    return *this;
  }
  // The legend is drawn only when it takes at most these fractions of the plot's width and
  // height (numerator, denominator); legend(false) hides it.
  Chart& legend(bool shown) {
    legend_ = shown;
    return *this;
  }
  Chart& legend_limits(std::array<int, 2> width_fraction, std::array<int, 2> height_fraction) {
    legend_width_ = width_fraction;
    legend_height_ = height_fraction;
    return *this;
  }

  void render(Rect area, Buffer& buf) const;

 private:
  void render_legend(Rect plot, Buffer& buf) const;

  std::vector<Dataset> datasets_;
  std::optional<Block> block_;
  Style style_;
  Axis x_axis_;
  Axis y_axis_;
  bool legend_ = true;
  std::array<int, 2> legend_width_{1, 4};
  std::array<int, 2> legend_height_{1, 3};
};

}  // namespace tui
