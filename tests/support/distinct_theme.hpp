#pragma once
// A theme whose every colour slot is a palette entry of its own (accent 1, accent_text 2, ...
// border 15), so a test reading a cell's colour knows which slot painted it.

#include <cstdint>

#include "theme/theme.hpp"

inline theme::Theme distinct_theme(theme::Borders borders = theme::Borders::Plain) {
  theme::Theme theme;
  theme.borders = borders;
  std::uint8_t next = 1;
  for (const auto& slot : theme::THEME_SLOTS) theme.*(slot.color) = tui::Color::indexed(next++);
  return theme;
}
