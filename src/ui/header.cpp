/*
 * Builds the header line by trying layouts from fullest to shortest and measuring each one. Each
 * attempt assembles the entire line anew from the application state, so no piece has to be removed
 * from a finished line. The key and update indicators are computed the same way in every layout;
 * only the program name and the inactive tab titles depend on the shape.
 */
#include "ui/header.hpp"

#include <fmt/format.h>

#include <array>
#include <ctime>

#include "ui/ui.hpp"

namespace ui {

namespace {

using tui::Modifier;
using tui::Style;

const Style kDim = tui::modifier(Modifier::Dim);

std::string clock_text(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  // Eight characters and the terminator fit in the 16 bytes; the time is local.
  const std::size_t n = std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return std::string(text, n);
}

// Says which of the optional pieces a layout keeps; a false flag drops that piece.
struct Shape {
  bool program_name;
  bool inactive_titles;
};

// From the whole line to the shortest, in the order the pieces give way.
constexpr std::array<Shape, 3> kShapes{{{true, true}, {true, false}, {false, false}}};

// The disabled case is tested first, so a rejected key is reported only while news is enabled.
tui::Span key_state(const app::App& app) {
  if (!app.news.enabled) return {" · ostrel: no key (s)", kDim};
  if (app.news.key_rejected) return {" · ostrel ✗", tui::fg(app.theme.error)};
  return {" · ostrel ✓", kDim};
}

// A time that no longer moves is marked, so that a screen whose every fetch fails does not look
// fresh.
tui::Span update_state(const app::App& app) {
  const bool stale = app.market_data_stale();
  std::string text = app.board.last_update
                         ? fmt::format(" · upd {}", clock_text(*app.board.last_update))
                         : " · loading…";
  if (!stale) return {std::move(text), kDim};
  // The mark also follows the loading text when data counts as stale before any update has
  // arrived.
  return {text + " ✗", tui::fg(app.theme.warn)};
}

tui::Line shaped(const app::App& app, Shape shape) {
  const theme::Theme& theme = app.theme;
  tui::Line line;
  // Room for up to two leading spans, one per view, and the three state spans at the end.
  line.spans.reserve(VIEWS.size() + 5);
  if (shape.program_name) {
    line.spans.emplace_back(" ostrel-tui ", tui::fg(theme.accent).with(Modifier::Bold));
    line.spans.emplace_back(fmt::format("· {} ", app.source_name), kDim);
  } else {
    line.spans.emplace_back(fmt::format(" {} ", app.source_name), kDim);
  }
  const Style active = tui::fg(theme.accent_text).with_bg(theme.accent);
  for (std::size_t i = 0; i < VIEWS.size(); ++i) {
    const View& v = *VIEWS[i];
    const bool is_active = v.id() == app.view;
    // Tabs are numbered from 1, so index 0 reads " 1:title " in full and " 1 " when shortened. The
    // active tab keeps its title in every shape.
    line.spans.emplace_back(is_active || shape.inactive_titles
                                ? fmt::format(" {}:{} ", i + 1, v.title())
                                : fmt::format(" {} ", i + 1),
                            is_active ? active : kDim);
  }
  line.spans.push_back(key_state(app));
  line.spans.push_back(update_state(app));
  line.spans.emplace_back(" · " + std::string(market::name(app.chart.interval)), kDim);
  return line;
}

}  // namespace

tui::Line header_line(const app::App& app, int width) {
  tui::Line line;
  for (const Shape& shape : kShapes) {
    line = shaped(app, shape);
    // If no shape fits, the loop ends with the shortest one in `line`, which is returned even
    // though it is wider than `width`.
    if (line.width() <= width) break;
  }
  return line;
}

}  // namespace ui
