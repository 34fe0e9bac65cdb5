#pragma once
// A bordered box with optional titles on the top and bottom border. Other widgets draw inside
// its inner() area.
//
//   tui::Block().borders(tui::Borders::All).border_type(tui::BorderType::Rounded)
//       .border_style(tui::fg(border)).title(tui::Line(" Watchlist ", title_style))

#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/buffer.hpp"
#include "tui/flags.hpp"
#include "tui/text.hpp"

namespace tui {

enum class Borders : std::uint8_t {
  None = 0,
  Top = 1,
  Right = 2,
  Bottom = 4,
  Left = 8,
  All = 15,
};
template <>
inline constexpr Borders FLAG_BITS<Borders> = Borders::All;

enum class BorderType : std::uint8_t { Plain, Rounded, Double, Thick };

struct BorderSet {
  std::string_view top_left, top_right, bottom_left, bottom_right, vertical, horizontal;
};
// Plain ┌┐└┘│─, Rounded ╭╮╰╯│─, Double ╔╗╚╝║═, Thick ┏┓┗┛┃━.
const BorderSet& border_set(BorderType type);

class Block {
 public:
  Block& borders(Borders b) {
    borders_ = b;
    return *this;
  }
  Block& border_type(BorderType t) {
    type_ = t;
    return *this;
  }
  Block& border_style(Style s) {
    border_style_ = s;
    return *this;
  }
  // Style of the whole block area (under borders and content).
  Block& style(Style s) {
    style_ = s;
    return *this;
  }
  // Drawn over the top border from its left corner on (alignment from the line), clipped to
  // the space between the corners.
  Block& title(Line t) {
    title_ = std::move(t);
    return *this;
  }
  Block& title_bottom(Line t) {
    title_bottom_ = std::move(t);
    return *this;
  }

  // The area left for content: without borders, and without the title row when a top title
  // is drawn without a top border.
  Rect inner(Rect area) const;
  void render(Rect area, Buffer& buf) const;

 private:
  void render_title(const Line& title, Rect area, int y, Buffer& buf) const;

  Borders borders_ = Borders::None;
  BorderType type_ = BorderType::Plain;
  Style border_style_;
  Style style_;
  std::optional<Line> title_;
  std::optional<Line> title_bottom_;
};

// The common start of a widget that may sit in a block: clip `area` to the buffer, lay the
// widget's base style, draw the block, and return the area left for the content.
Rect begin_widget(Rect area, Buffer& buf, const Style& style, const std::optional<Block>& block);

}  // namespace tui
