#include <gtest/gtest.h>

#include "tui/testing.hpp"
#include "tui/widgets/chart.hpp"
#include "ui/chart_parts.hpp"

namespace {

// U+2800..U+28FF: E2 A0..A3 xx.
bool is_braille(const tui::Cell& cell) {
  const std::string_view s = cell.symbol();
  return s.size() == 3 && s[0] == '\xE2' && (static_cast<unsigned char>(s[1]) & 0xFC) == 0xA0;
}

// The flash emphasis is laid over the widget's own plot, so both must agree on where it is:
// a diagonal from the bottom left to the top right corner of the data lands in the corner
// cells of the computed area and nowhere outside it.
TEST(ChartPlotArea, IsWhereTheChartWidgetDrawsItsDots) {
  struct Case {
    int width, height;
    bool x_labels, y_labels;
    tui::Rect plot;
  };
  const Case cases[] = {
      {60, 12, true, true, {5, 0, 55, 10}},
      {60, 12, false, true, {5, 0, 55, 12}},
      {60, 12, true, false, {0, 0, 60, 10}},
      {60, 2, true, true, {5, 0, 55, 2}},  // too low for the x axis
      {5, 5, true, true, {0, 0, 5, 3}},    // too narrow for the y labels
  };
  for (const auto& c : cases) {
    const tui::Axis x_axis{{0, 10},
                           c.x_labels ? std::vector<tui::Span>{tui::Span("a"), tui::Span("b")}
                                      : std::vector<tui::Span>{},
                           {}};
    const tui::Axis y_axis{{0, 10},
                           c.y_labels ? std::vector<tui::Span>{tui::Span("low"), tui::Span("high")}
                                      : std::vector<tui::Span>{},
                           {}};
    const tui::Rect plot =
        ui::chart::chart_plot_area(tui::Rect{0, 0, c.width, c.height}, x_axis, y_axis);
    EXPECT_EQ(plot, c.plot) << c.width << "x" << c.height;

    const std::vector<tui::Point> diagonal{{0, 0}, {10, 10}};
    const auto buf = tui::testing::render(
        tui::Chart({{{}, diagonal, {}}}).x_axis(x_axis).y_axis(y_axis).legend(false), c.width,
        c.height);
    EXPECT_TRUE(is_braille(buf.at(plot.x, plot.bottom() - 1))) << c.width << "x" << c.height;
    EXPECT_TRUE(is_braille(buf.at(plot.right() - 1, plot.y))) << c.width << "x" << c.height;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (plot.contains(x, y)) continue;
        EXPECT_FALSE(is_braille(buf.at(x, y))) << x << "," << y;
      }
    }
  }
}

}  // namespace
