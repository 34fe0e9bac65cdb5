#pragma once
// The small window that sets the selected symbol's price alert: one row per limit, the one being
// typed into marked, and the keys it takes along its bottom border.

#include "app/app.hpp"
#include "tui/frame.hpp"

namespace ui::alert_window {

// Draws the window, and notes its area as the screen's overlay.
void render(tui::Frame& frame, const app::App& app, const app::AlertWindow& window,
            app::ScreenMap& screen);

}  // namespace ui::alert_window
