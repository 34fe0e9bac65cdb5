#pragma once
// Below a certain size the dashboard would be fragments: a notice with the size and the size
// needed is drawn instead.

#include "tui/frame.hpp"
#include "tui/rect.hpp"

namespace ui {

inline constexpr int kMinWidth = 30;
inline constexpr int kMinHeight = 8;

bool too_small(tui::Rect area);

// The notice, centred: "terminal too small", "{w}x{h}, needs 30x8", "q or esc quits".
void draw_too_small(tui::Frame& frame);

}  // namespace ui
