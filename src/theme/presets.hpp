#pragma once
// The built-in colour presets, in their fixed order (help text, warnings, stepping).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "theme/theme.hpp"

namespace theme {

namespace presets {

struct Preset {
  std::string_view name;
  Theme theme;
};

inline constexpr std::size_t COUNT = 9;
extern const std::array<Preset, COUNT> ALL;

inline constexpr std::string_view DEFAULT_NAME = "default";

// The preset called `name`, surrounding white space and ASCII letter case ignored.
std::optional<Preset> entry(std::string_view name);

// The preset `step` places after `current` (+1 next, -1 previous), wrapping around; "default"
// when `current` is no preset name.
std::string_view step_preset(std::string_view current, int step);

// The preset names in order, joined by ", ".
std::string names_list();

// Help text of the --theme option.
std::string cli_theme_help();

}  // namespace presets

}  // namespace theme
