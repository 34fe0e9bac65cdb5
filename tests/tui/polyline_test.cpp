#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tui/widgets/canvas.hpp"
#include "tui/widgets/chart.hpp"

namespace {

using tui::Color;

// A reproducible random walk of `count` points, one per x step.
std::vector<tui::Point> walk(std::size_t count) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  double y = 100;
  std::vector<tui::Point> points;
  for (std::size_t i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    y += (static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) - 0.5) * 2;
    points.push_back({static_cast<double>(i), y});
  }
  return points;
}

// Every cell's bits and colour, to compare two grids whole.
std::vector<std::pair<int, Color>> cells(const tui::BrailleGrid& grid) {
  std::vector<std::pair<int, Color>> out;
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      out.emplace_back(grid.bits(x, y), grid.bits(x, y) ? grid.color(x, y) : Color{});
    }
  }
  return out;
}

TEST(Polyline, SetsExactlyTheDotsOfItsSegmentsDrawnOneByOne) {
  auto points = walk(2000);
  double low = points[0].y, high = points[0].y;
  for (const auto& p : points) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // Holes and lone points between holes: neither may gain or lose a dot.
  auto holed = points;
  for (std::size_t i : {100u, 101u, 103u, 104u, 900u}) holed[i].y = std::nan("");

  struct Case {
    const std::vector<tui::Point>* points;
    int width, height;
    double x_high, y_low, y_high;  // narrower than the walk: parts of it are clipped
  };
  const Case cases[] = {
      {&points, 195, 18, 2400, low, high},       {&points, 55, 10, 2400, low, high},
      {&points, 40, 6, 2400, low + 3, high - 3}, {&points, 300, 30, 1200, low, high},
      {&holed, 120, 12, 2000, low, high},
  };
  const Color red = Color::named(tui::NamedColor::Red);
  const Color blue = Color::named(tui::NamedColor::Blue);
  for (const auto& c : cases) {
    tui::BrailleGrid fast(c.width, c.height), one_by_one(c.width, c.height);
    const tui::DotMapping mapping{
        {0, c.x_high}, {c.y_low, c.y_high}, fast.dot_width(), fast.dot_height()};
    // A line of another colour underneath shows that the last line drawn still colours the
    // cells it shares.
    const std::vector<tui::Point> under{{0, low}, {c.x_high, high}};
    mapping.draw_polyline(fast, under, blue);
    mapping.draw_segment(one_by_one, 0, low, c.x_high, high, blue);

    mapping.draw_polyline(fast, *c.points, red);
    const auto& p = *c.points;
    for (std::size_t i = 1; i < p.size(); ++i) {
      mapping.draw_segment(one_by_one, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, red);
    }
    EXPECT_EQ(cells(fast), cells(one_by_one)) << c.width << "x" << c.height;
  }
}

TEST(Polyline, ARunInOneDotColumnCoversItsLowestToHighestDot) {
  tui::BrailleGrid grid(1, 3);  // 2 x 12 dots
  const tui::DotMapping mapping{{0, 1}, {0, 11}, grid.dot_width(), grid.dot_height()};
  const std::vector<tui::Point> run{{0, 5}, {0, 9}, {0, 1}, {0, 4}, {0, 6}};
  mapping.draw_polyline(grid, run, Color::named(tui::NamedColor::Green));
  // Values 1..9 are dot rows 10..2 of the left column; rows 0, 1 and 11 stay empty.
  EXPECT_EQ(grid.bits(0, 0), 0x04 | 0x40);  // rows 2 and 3
  EXPECT_EQ(grid.bits(0, 1), 0x01 | 0x02 | 0x04 | 0x40);
  EXPECT_EQ(grid.bits(0, 2), 0x01 | 0x02 | 0x04);  // rows 8..10
}

}  // namespace
