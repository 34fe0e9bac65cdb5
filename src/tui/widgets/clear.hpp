#pragma once
// Blanks an area (every cell reset to an unstyled blank), e.g. under a pop-up window.

#include "tui/buffer.hpp"

namespace tui {

struct Clear {
  void render(Rect area, Buffer& buf) const { buf.clear(area); }
};

}  // namespace tui
