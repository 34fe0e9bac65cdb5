#pragma once
// The header line: program, source, the view tabs, the news key's state, the time of the last
// update and the interval.

#include "app/app.hpp"
#include "tui/text.hpp"

namespace ui {

// The header in at most `width` cells where it can be: when the whole line is too wide, the
// inactive tabs show only their numbers, and then the program name goes. What tells the state
// (source, active tab, key, update time, interval) is never given up for them.
tui::Line header_line(const app::App& app, int width);

}  // namespace ui
