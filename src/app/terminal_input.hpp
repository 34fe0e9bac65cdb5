#pragma once
// Terminal events beyond key presses, as the loop hands them to the application.

#include "app/app.hpp"
#include "tui/input.hpp"

namespace tui {
class Terminal;
}

namespace app {

// Dispatches one terminal event: the terminal's own keys first (ctrl-z suspends, ctrl-l
// repaints; in every mode, before any key map), then keys (App::handle_key), pastes and mouse
// reports (App::handle_mouse); focus and resize events are dropped (a resize takes effect at
// the next draw). While the
// terminal is too small for the dashboard only q, Esc and ctrl-c act, and they quit. False when
// the program must quit.
bool take_input(App& app, tui::Terminal& terminal, const tui::Event& event);

// A paste reaches the settings screen or an open add or filter prompt only; anywhere else it is
// dropped whole, so that none of its characters acts as a key.
void take_paste(App& app, const tui::PasteEvent& paste);

// A paste while the settings screen is open: on a key or the poll-interval row it starts
// editing with the pasted text (what typing could enter: no control characters, line breaks or
// white space); while editing it is added to the text; on other rows it is dropped.
void settings_paste(SettingsState& settings, const tui::PasteEvent& paste);

}  // namespace app
