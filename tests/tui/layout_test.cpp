/*
 * Checks how a length is divided among constraints and how a layout places the resulting
 * rectangles. A table pins exact sizes, random constraints test properties that must hold for any
 * input, and a last test covers the margin.
 */
#include "tui/layout.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using tui::Constraint;
using tui::Rect;

struct SizeCase {
  const char* name;
  std::vector<Constraint> constraints;
  int total;
  std::vector<int> sizes;
};

TEST(Layout, SolvesSizesByTheDocumentedRounding) {
  // The sizes add up to the total in each case. A third of 10 is 3.3, cut to 3, and the last
  // segment takes the cell left over. With 14 cells, Min(5), Length(1) and Min(5) use 11; the
  // spare 3 go 2 and 1 to the Min segments, giving 7, 1 and 6.
  const SizeCase cases[] = {
      {"header, body, footer",
       {Constraint::Length(1), Constraint::Min(0), Constraint::Length(1)},
       50,
       {1, 48, 1}},
      {"odd halves: the spare cell goes last",
       {Constraint::Percentage(50), Constraint::Percentage(50)},
       47,
       {23, 24}},
      {"45/55 of 120", {Constraint::Percentage(45), Constraint::Percentage(55)}, 120, {54, 66}},
      {"thirds of 10",
       {Constraint::Percentage(33), Constraint::Percentage(33), Constraint::Percentage(33)},
       10,
       {3, 3, 4}},
      {"too long: later segments give way",
       {Constraint::Length(10), Constraint::Length(10)},
       15,
       {10, 5}},
      {"too long: the last ones vanish first",
       {Constraint::Length(4), Constraint::Min(3), Constraint::Length(4)},
       5,
       {4, 1, 0}},
      {"spare shared by Min segments",
       {Constraint::Min(5), Constraint::Length(1), Constraint::Min(5)},
       14,
       {7, 1, 6}},
      {"nothing to share", {Constraint::Length(3), Constraint::Min(1)}, 0, {0, 0}},
      {"percentages above 100 count as 100", {Constraint::Percentage(150)}, 8, {8}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tui::solve_sizes(c.constraints, c.total), c.sizes) << c.name;
  }
}

TEST(Layout, SplitsAreContiguousAndInsideTheParent) {
  // The fixed seed makes each run try the same 300 layouts, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    // Width and height can come out as 0, so empty parents are covered too.
    const Rect parent{static_cast<int>(rng() % 20), static_cast<int>(rng() % 20),
                      static_cast<int>(rng() % 150), static_cast<int>(rng() % 60)};
    std::vector<Constraint> cs;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i) {
      const int v = static_cast<int>(rng() % 70);
      switch (rng() % 3) {
        case 0:
          cs.push_back(Constraint::Length(v));
          break;
        case 1:
          cs.push_back(Constraint::Min(v));
          break;
        default:
          cs.push_back(Constraint::Percentage(v));
          break;
      }
    }
    for (auto dir : {tui::Direction::Vertical, tui::Direction::Horizontal}) {
      const auto rects = tui::Layout(dir, cs).split(parent);
      ASSERT_EQ(rects.size(), cs.size());
      // Follows the split axis: each rectangle has to start where the one before it ended, and the
      // last has to end at the parent's edge.
      int pos = dir == tui::Direction::Vertical ? parent.y : parent.x;
      for (const auto& r : rects) {
        // An empty rectangle is compared with itself, which exempts it from having to lie inside
        // the parent.
        EXPECT_EQ(r.intersection(parent), r.empty() ? r.intersection(parent) : r);
        EXPECT_EQ(dir == tui::Direction::Vertical ? r.y : r.x, pos);
        pos += dir == tui::Direction::Vertical ? r.height : r.width;
      }
      EXPECT_EQ(pos, dir == tui::Direction::Vertical ? parent.bottom() : parent.right());
    }
  }
}

TEST(Layout, MarginShrinksTheParent) {
  const auto rects = tui::Layout::horizontal({Constraint::Percentage(50), Constraint::Min(0)})
                         .margin(1)
                         .split(Rect{0, 0, 10, 4});
  // The margin takes one cell from each side, leaving 8 by 2 at (1,1). Half of 8 is 4, so the
  // second part starts at column 5.
  EXPECT_EQ(rects[0], (Rect{1, 1, 4, 2}));
  EXPECT_EQ(rects[1], (Rect{5, 1, 4, 2}));
}

}  // namespace
