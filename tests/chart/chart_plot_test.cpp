#include <gtest/gtest.h>

#include <cstdint>

#include "tui/testing.hpp"
#include "tui/widgets/chart.hpp"
#include "ui/chart_parts.hpp"

namespace {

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

tui::Buffer render(const std::vector<tui::Point>& points, const tui::Axis& x_axis,
                   const tui::Axis& y_axis, int width, int height) {
  return tui::testing::render(tui::Chart({{{}, points, tui::fg(tui::Color::indexed(3))}})
                                  .x_axis(x_axis)
                                  .y_axis(y_axis)
                                  .legend(false),
                              width, height);
}

TEST(ThinToDotColumns, DrawsExactlyTheDotsOfTheWholeSeries) {
  const auto points = walk(2000);
  double low = points[0].y, high = points[0].y;
  for (const auto& p : points) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  struct Case {
    int width, height;
    double y_low, y_high;  // narrower than the walk: parts of it are clipped
  };
  const Case cases[] = {{200, 20, low, high}, {60, 12, low, high}, {45, 8, low + 3, high - 3}};
  for (const auto& c : cases) {
    const tui::Axis x_axis{{0, 2400}, {tui::Span("a"), tui::Span("b")}, {}};
    const tui::Axis y_axis{{c.y_low, c.y_high}, {tui::Span("low"), tui::Span("high")}, {}};
    const tui::Rect plot =
        ui::chart::chart_plot_area(tui::Rect{0, 0, c.width, c.height}, x_axis, y_axis);
    EXPECT_EQ(plot, (tui::Rect{5, 0, c.width - 5, c.height - 2}));

    auto thinned = points;
    ui::chart::thin_to_dot_columns(thinned, x_axis, y_axis, plot.width * 2);
    EXPECT_LT(thinned.size(), points.size() / 2) << c.width;
    EXPECT_EQ(render(thinned, x_axis, y_axis, c.width, c.height),
              render(points, x_axis, y_axis, c.width, c.height))
        << c.width << "x" << c.height;
  }
}

TEST(ThinToDotColumns, KeepsFirstExtremesAndLastOfARunInOrder) {
  // One dot column wide: every point lands in it.
  std::vector<tui::Point> points{{0, 5}, {0, 9}, {0, 1}, {0, 4}, {0, 6}};
  const tui::Axis x_axis{{0, 1}, {}, {}};
  const tui::Axis y_axis{{0, 10}, {}, {}};
  ui::chart::thin_to_dot_columns(points, x_axis, y_axis, 1);
  ASSERT_EQ(points.size(), 4u);
  const double ys[] = {5, 9, 1, 6};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(points[i].y, ys[i]) << i;
}

}  // namespace
