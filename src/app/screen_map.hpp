#pragma once
// Where the last frame drew what a click can reach, and what drawing measured that the next key
// needs (how far an overlay can scroll, which row a list starts at). Drawing returns it; the
// App keeps the last one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tui/rect.hpp"
#include "views/views.hpp"

namespace app {

// Rows of a list as drawn: the screen lines they occupy and the index of the first one.
struct ListArea {
  tui::Rect rows;
  std::size_t first = 0;
  std::size_t count = 0;

  // The row under a screen cell, if a row is drawn there.
  std::optional<std::size_t> row_at(int column, int line) const {
    if (!rows.contains(column, line)) return std::nullopt;
    const std::size_t index = first + static_cast<std::size_t>(line - rows.y);
    if (index >= count) return std::nullopt;
    return index;
  }
};

struct ScreenMap {
  std::vector<std::pair<tui::Rect, views::ViewId>> tabs;
  std::optional<ListArea> symbols;   // the watchlist table
  std::optional<ListArea> articles;  // the article or filing list that up/down move through
  std::optional<tui::Rect> overlay;  // the open key help, card, settings or alert window
  // The farthest the open card or key help, and the News view's detail pane, can scroll at this
  // size.
  std::optional<std::uint16_t> overlay_max_scroll;
  std::optional<std::uint16_t> detail_max_scroll;
};

}  // namespace app
