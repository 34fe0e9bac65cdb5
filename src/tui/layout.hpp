#pragma once
// Splitting a rectangle into rows or columns by constraints.
//
// The rules, applied in this order (all sizes whole cells):
//  1. every segment asks for a size: Length(n) n; Min(n) n; Percentage(p) floor(total * p / 100);
//  2. when the requests add up to more than the total, later segments give way first: sizes are
//     cut from the last segment backwards until they fit;
//  3. space left over goes to the Min segments, shared evenly (the earlier ones get the
//     remainder); without a Min segment it goes to the last segment.
// Segments follow each other without gaps, inside the (margin-shrunk) parent, and their sizes
// add up to exactly the parent's size along the split direction.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tui/rect.hpp"

namespace tui {

struct Constraint {
  enum class Kind : std::uint8_t { Length, Min, Percentage };
  Kind kind = Kind::Length;
  int value = 0;

  static constexpr Constraint Length(int n) { return {Kind::Length, n}; }
  static constexpr Constraint Min(int n) { return {Kind::Min, n}; }
  static constexpr Constraint Percentage(int p) { return {Kind::Percentage, p}; }

  constexpr bool operator==(const Constraint&) const = default;
};

enum class Direction : std::uint8_t { Vertical, Horizontal };

// Sizes for `constraints` sharing `total` cells, by the rules above.
std::vector<int> solve_sizes(const std::vector<Constraint>& constraints, int total);

class Layout {
 public:
  Layout(Direction direction, std::initializer_list<Constraint> constraints)
      : direction_(direction), constraints_(constraints) {}
  Layout(Direction direction, std::vector<Constraint> constraints)
      : direction_(direction), constraints_(std::move(constraints)) {}
  static Layout vertical(std::initializer_list<Constraint> c) { return {Direction::Vertical, c}; }
  static Layout horizontal(std::initializer_list<Constraint> c) {
    return {Direction::Horizontal, c};
  }

  // Blank cells kept free around the segments.
  Layout& margin(int cells) {
    margin_ = cells;
    return *this;
  }

  std::vector<Rect> split(Rect area) const;

 private:
  Direction direction_;
  std::vector<Constraint> constraints_;
  int margin_ = 0;
};

}  // namespace tui
