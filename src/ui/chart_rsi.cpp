/*
 * Draws the RSI panel as one of two outcomes: a dim message when the newest value is missing, or a
 * chart of three datasets. Two of these are flat reference lines across the full x extent, the
 * third the values themselves. The latest value goes into the title, in a colour picked from the
 * same two limits that place the lines.
 */
#include <fmt/format.h>

#include <array>

#include "tui/widgets/chart.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

constexpr double kOverbought = 70;
constexpr double kOversold = 30;

// Overbought reads as a warning (down), oversold as an opportunity (up).
tui::Color rsi_color(double value, const theme::Theme& theme) {
  // Both limits are inclusive: exactly 70 takes the down colour, exactly 30 the up colour, and 50
  // stays flat.
  if (value >= kOverbought) return theme.down;
  if (value <= kOversold) return theme.up;
  return theme.flat;
}

}  // namespace

void render_rsi(tui::Frame& frame, tui::Rect area, const RsiInput& input,
                const theme::Theme& theme) {
  const auto rsi = input.rsi;
  const std::string name = fmt::format(" RSI({}) ", input.period);
  // The emptiness test must come first, as back() needs an element. Passing this check is also
  // what allows *rsi.back() further down.
  if (rsi.empty() || !rsi.back()) {
    const tui::Line line(fmt::format("not enough history for RSI({})", input.period),
                         tui::modifier(tui::Modifier::Dim));
    frame.render(tui::Paragraph(line).block(theme.panel_titled(name)), area);
    return;
  }

  const double right = x_max(input.visible, input.right_margin_pct);
  const std::array<tui::Point, 2> oversold{tui::Point{0, kOversold}, tui::Point{right, kOversold}};
  const std::array<tui::Point, 2> overbought{tui::Point{0, kOverbought},
                                             tui::Point{right, kOverbought}};
  std::vector<tui::Point> values;
  // Needs input.start <= rsi.size(), because the unsigned difference would wrap otherwise.
  values.reserve(rsi.size() - input.start);
  for (std::size_t i = input.start; i < rsi.size(); ++i) {
    // A missing value leaves a gap without shifting later points: with start 100, entry 103 is at
    // x = 3 either way.
    if (rsi[i]) values.push_back({static_cast<double>(i - input.start), *rsi[i]});
  }

  const tui::Axis x_axis{{0, right}, {}, {}};
  const tui::Axis y_axis{{0, 100},
                         {tui::Span("0"), tui::Span("50"), tui::Span("100")},
                         tui::modifier(tui::Modifier::Dim)};

  const double last = *rsi.back();
  tui::Line title{tui::Span(name, tui::fg(theme.accent).with(tui::Modifier::Bold)),
                  tui::Span(fmt::format("{:.1f} ", last), tui::fg(rsi_color(last, theme)))};
  frame.render(tui::Chart({{{}, oversold, tui::fg(theme.ref_line)},
                           {{}, overbought, tui::fg(theme.ref_line)},
                           {{}, values, tui::fg(theme.rsi_line)}})
                   .block(theme.panel_titled({}).title(std::move(title)))
                   .x_axis(x_axis)
                   .y_axis(y_axis)
                   .legend(false),
               area);
}

}  // namespace ui::chart
