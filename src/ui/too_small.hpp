#pragma once
// The screen of a terminal too small for the dashboard (app::too_small): a notice with the size
// and the size needed.

#include "app/app.hpp"
#include "tui/frame.hpp"

namespace ui {

// The notice, centred: "terminal too small", "{w}x{h}, needs 30x8", "q or esc quits".
void draw_too_small(tui::Frame& frame);

// The loop's screen: the dashboard (ui::draw), or the notice when the terminal is too small.
app::ScreenMap draw_screen(tui::Frame& frame, const app::App& app);

}  // namespace ui
