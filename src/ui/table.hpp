#pragma once
// The watchlist table.

#include <cstddef>
#include <span>
#include <string>

#include "app/app.hpp"
#include "tui/frame.hpp"

namespace ui::table {

// One row per watchlist symbol, the columns chosen by the area's width; the selected row stays in
// view, scrolling from the first row the last frame showed (noted in `screen`).
void render_table(tui::Frame& frame, tui::Rect area, const app::App& app, app::ScreenMap& screen);

// At most `width` block characters ("▁" to "█"), each the mean of a run of `values` scaled
// between the smallest and the largest mean.
std::string spark_line(std::span<const double> values, std::size_t width);

}  // namespace ui::table
