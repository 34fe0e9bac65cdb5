#pragma once
// The state behind editing and finding in the watchlist: the one-line prompt at the bottom of the
// screen, and where the last frame drew what a mouse click can reach.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tui/rect.hpp"
#include "views/views.hpp"

namespace app {

enum class PromptKind : std::uint8_t { None, Add, Remove, Filter };

// While open, the prompt takes every key but ctrl-c.
struct Prompt {
  PromptKind kind = PromptKind::None;
  std::string text;  // typed so far (Add, Filter); the symbol asked about (Remove)

  bool open() const { return kind != PromptKind::None; }
};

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

// Filled in afresh by every draw.
struct ScreenMap {
  std::vector<std::pair<tui::Rect, views::ViewId>> tabs;
  std::optional<ListArea> symbols;   // the watchlist table
  std::optional<ListArea> articles;  // the article or filing list that up/down move through
  std::optional<tui::Rect> overlay;  // the open key help, card or settings window
};

}  // namespace app
