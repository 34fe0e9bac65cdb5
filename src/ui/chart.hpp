#pragma once
// The price chart of the selected symbol.

#include "app/app.hpp"
#include "tui/frame.hpp"

namespace ui::chart {

void render_chart(tui::Frame& frame, tui::Rect area, app::App& app);

}  // namespace ui::chart
