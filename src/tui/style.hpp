#pragma once
// Text attributes and styles. A Style is a patch: unset colours and modifiers leave what is
// already in a cell alone, so a block's border style, a row's highlight and a span's own style
// can be layered onto the same cells.

#include <cstdint>
#include <optional>

#include "tui/color.hpp"
#include "tui/flags.hpp"

namespace tui {

enum class Modifier : std::uint16_t {
  None = 0,
  Bold = 1 << 0,
  Dim = 1 << 1,
  Italic = 1 << 2,
  Underlined = 1 << 3,
  SlowBlink = 1 << 4,
  RapidBlink = 1 << 5,
  Reversed = 1 << 6,
  Hidden = 1 << 7,
  CrossedOut = 1 << 8,
};

template <>
inline constexpr Modifier FLAG_BITS<Modifier> = static_cast<Modifier>(0x1ff);

// Build with the chainable helpers (or the free functions fg(), bg(), modifier() below):
//   tui::fg(Color::named(NamedColor::Red)).with(Modifier::Bold)
struct Style {
  std::optional<Color> fg;
  std::optional<Color> bg;
  Modifier add_modifier = Modifier::None;  // attributes switched on
  Modifier sub_modifier = Modifier::None;  // attributes switched off

  constexpr Style with_fg(Color c) const {
    Style s = *this;
    s.fg = c;
    return s;
  }
  constexpr Style with_bg(Color c) const {
    Style s = *this;
    s.bg = c;
    return s;
  }
  constexpr Style with(Modifier m) const {
    Style s = *this;
    s.add_modifier |= m;
    s.sub_modifier &= ~m;
    return s;
  }
  constexpr Style without(Modifier m) const {
    Style s = *this;
    s.add_modifier &= ~m;
    s.sub_modifier |= m;
    return s;
  }
  // `other` layered on top of this style: its set colours and modifier changes win.
  constexpr Style patch(const Style& other) const {
    Style s = *this;
    if (other.fg) s.fg = other.fg;
    if (other.bg) s.bg = other.bg;
    s.add_modifier = (s.add_modifier & ~other.sub_modifier) | other.add_modifier;
    s.sub_modifier = (s.sub_modifier & ~other.add_modifier) | other.sub_modifier;
    return s;
  }

  constexpr bool operator==(const Style&) const = default;
};

constexpr Style fg(Color c) { return Style{}.with_fg(c); }
constexpr Style bg(Color c) { return Style{}.with_bg(c); }
constexpr Style modifier(Modifier m) { return Style{}.with(m); }

}  // namespace tui
