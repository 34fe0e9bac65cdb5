#pragma once
// The window that lists the warnings about the settings: what the configuration file (or the
// command line) holds that the program could not take, and what it did instead.

#include "app/app.hpp"
#include "tui/frame.hpp"

namespace ui::warnings_window {

// Draws the window, scrolled no farther than its last line; notes how far that is.
void render(tui::Frame& frame, const app::App& app, const app::WarningsWindow& window,
            app::ScreenMap& screen);

}  // namespace ui::warnings_window
