#pragma once
// Terminal colours: the terminal's default (Reset), the sixteen named colours, an entry of the
// 256-colour palette, or 24-bit RGB.

#include <cstdint>

namespace tui {

enum class NamedColor : std::uint8_t {
  Black,
  Red,
  Green,
  Yellow,
  Blue,
  Magenta,
  Cyan,
  Gray,
  DarkGray,
  LightRed,
  LightGreen,
  LightYellow,
  LightBlue,
  LightMagenta,
  LightCyan,
  White,
};

struct Color {
  enum class Kind : std::uint8_t { Reset, Named, Indexed, Rgb };

  Kind kind = Kind::Reset;
  std::uint8_t index = 0;  // NamedColor value for Named, palette entry for Indexed
  std::uint8_t r = 0, g = 0, b = 0;

  static constexpr Color reset() { return {}; }
  static constexpr Color named(NamedColor c) {
    return {Kind::Named, static_cast<std::uint8_t>(c), 0, 0, 0};
  }
  static constexpr Color indexed(std::uint8_t i) { return {Kind::Indexed, i, 0, 0, 0}; }
  static constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Kind::Rgb, 0, red, green, blue};
  }

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace tui
