// Time labels on narrow plots: a label that would touch its neighbour is left out, so that two
// times never read as one ("06 Nov08 Nov").

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "chart_scene.hpp"
#include "tui/widgets/label_spacing.hpp"

namespace {

using chart_test::candle;
using chart_test::Scene;

TEST(SpacedLabels, KeepsTheEndsFirstAndABlankBetweenAny) {
  struct Case {
    std::vector<tui::LabelExtent> labels;
    std::vector<bool> kept;
  };
  const Case cases[] = {
      {{}, {}},
      {{{0, 5}}, {true}},
      {{{0, 5}, {6, 5}}, {true, true}},
      {{{0, 5}, {5, 5}}, {true, false}},  // touching
      {{{0, 5}, {3, 5}}, {true, false}},  // overlapping
      {{{0, 5}, {7, 5}, {14, 5}}, {true, true, true}},
      {{{0, 5}, {6, 5}, {11, 5}}, {true, false, true}},  // the middle one touches the last
      {{{0, 5}, {4, 5}, {20, 5}}, {true, false, true}},
      {{{0, 5}, {3, 3}, {8, 3}, {20, 5}}, {true, false, true, true}},
      {{{0, 0}, {6, 5}}, {false, true}},  // a label cut to nothing takes no room
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tui::spaced_labels(c.labels), c.kept) << c.labels.size();
  }
}

// The label row of a chart in `width` x 12 cells, between the borders.
std::string label_row(Scene& s, int width) {
  const auto buf = s.draw(width, 12);
  return chart_test::cells(buf, 10, 1, width - 1);
}

// Whether the row holds only whole labels of the pattern, each apart from the next.
bool labels_apart(const std::string& row, bool clock) {
  std::istringstream words(row);
  std::vector<std::string> tokens;
  for (std::string w; words >> w;) tokens.push_back(w);
  if (tokens.empty()) return false;
  if (clock) {
    for (const std::string& t : tokens) {
      if (t.size() != 5 || t[2] != ':') return false;
    }
    return true;
  }
  // "06 Nov": a day, then a month, then a day ...
  if (tokens.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool day = i % 2 == 0;
    const std::string& t = tokens[i];
    if (day && (t.size() != 2 || !std::isdigit(static_cast<unsigned char>(t[0])))) return false;
    if (!day && (t.size() != 3 || !std::isalpha(static_cast<unsigned char>(t[0])))) return false;
  }
  return true;
}

TEST(TimeLabels, NoTwoTouchOnNarrowPlots) {
  struct Case {
    std::int64_t step;  // seconds between candles
    bool clock;         // "%H:%M", else "%d %b"
  };
  for (const Case c : {Case{300, true}, Case{86'400, false}}) {
    for (bool line : {true, false}) {
      for (int width = 18; width <= 80; ++width) {
        Scene s;
        s.app().chart.line_chart = line;
        s.app().chart.range = market::Range::Y2;
        s.set_data(chart_test::series(60, 1'699'228'800, c.step,
                                      [](std::size_t i, std::int64_t t) {
                                        const double p = 100.0 + static_cast<double>(i % 7);
                                        return candle(t, p, p + 1, p - 1, p);
                                      }),
                   100.0);
        const std::string row = label_row(s, width);
        EXPECT_TRUE(labels_apart(row, c.clock))
            << (line ? "line " : "candles ") << width << ": '" << row << "'";
      }
    }
  }
}

}  // namespace
