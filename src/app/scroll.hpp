#pragma once
// Scroll offsets of the detail pane and the overlays: 16-bit, saturating at both ends.

#include <algorithm>
#include <cstdint>

namespace app {

inline std::uint16_t scrolled(std::uint16_t scroll, int delta) {
  return static_cast<std::uint16_t>(std::clamp(scroll + delta, 0, 65535));
}

}  // namespace app
