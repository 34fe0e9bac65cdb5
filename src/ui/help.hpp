#pragma once
// The key-help window: every action with the keys it is bound to right now, grouped under
// headings, in a centred window over the whole screen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "keymap/keymap.hpp"
#include "theme/theme.hpp"
#include "tui/frame.hpp"
#include "tui/rect.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace ui::help {

// One row of the help table: a heading, an action (keys looked up when drawn, description from
// action_help) or a key the application handles itself.
struct Entry {
  enum class Kind : std::uint8_t { Heading, Bound, Fixed };
  Kind kind;
  keymap::Action action = keymap::Action::Quit;  // Bound only
  std::string_view keys;                         // Fixed only
  std::string_view text;                         // the heading, or a Fixed entry's description
};

// Every action once, in its section; the keys the application handles itself among them.
extern const std::span<const Entry> HELP;

// " {keys:<10} ", the description padded to 39 characters, then the note, dim.
tui::Line help_line(std::string_view keys, std::string_view description, std::string_view note);

// The window's lines for the current key map, headings in `accent`.
std::vector<tui::Line> help_lines(const keymap::Keymap& keymap, tui::Color accent);

// The line set of a window's border in `theme`.
tui::BorderType border_type(const theme::Theme& theme);

// A window of at most `width` x `height` cells (each cut to the frame) centred in the frame.
tui::Rect centred(tui::Rect frame, int width, int height);

// The window's area in a frame, for `line_count` lines of help.
tui::Rect window_area(tui::Rect frame, int line_count);

// Draws the window, scrolled no farther than its last line; notes how far that is.
void render(tui::Frame& frame, const app::App& app, const app::KeyHelp& help,
            app::ScreenMap& screen);

}  // namespace ui::help
