#pragma once
// The settings window over the dashboard: the rows of the settings screen with their values and
// hints, why the configuration file was not used, the last error, and where the configuration is
// saved.

#include <string>
#include <string_view>

#include "app/app.hpp"
#include "tui/frame.hpp"
#include "tui/rect.hpp"

namespace ui::settings_window {

void render(tui::Frame& frame, const app::App& app, const app::SettingsState& settings,
            app::ScreenMap& screen);

// The window's place in a frame of `frame` size, centred; taller while the welcome text shows
// and by `extra_lines` more (messages that take several lines).
tui::Rect window_area(tui::Rect frame, bool welcome, int extra_lines = 0);

// How an API key appears on screen: "(not set)", six bullets for a key shorter than 16
// characters, else six bullets and its last 4 characters.
std::string mask_key(std::string_view key);

// The path with the first occurrence of the home directory shown as "~".
std::string shorten_home(std::string_view path, std::string_view home);

}  // namespace ui::settings_window
