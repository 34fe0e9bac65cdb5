#pragma once
// Below this size the dashboard would be fragments: the screen shows a notice instead, and only
// the keys that quit act, so that nothing changes out of sight.

#include "tui/rect.hpp"

namespace app {

inline constexpr int kMinWidth = 30;
inline constexpr int kMinHeight = 8;

constexpr bool too_small(tui::Rect area) {
  return area.width < kMinWidth || area.height < kMinHeight;
}

}  // namespace app
