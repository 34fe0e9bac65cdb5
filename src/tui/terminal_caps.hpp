#pragma once
// What the terminal says it can do: the environment's colour conventions and the terminfo
// entry named by TERM (read through the system's terminfo library).

#include <cstdint>
#include <optional>
#include <string>

namespace tui {

enum class ColorMode : std::uint8_t {
  TrueColor,   // RGB colours are written as 24-bit
  Palette256,  // RGB colours are written as their nearest 256-palette entry
  Palette16,   // every colour is written as its nearest of the sixteen named colours
  NoColor,     // no colour at all; bold, dim, reverse and the other attributes stay
};

// The terminfo entry of a terminal type, as far as this toolkit cares.
struct TerminfoEntry {
  int colors = -1;          // -1: the entry names no colour count
  bool direct_rgb = false;  // the RGB or Tc capability: 24-bit colour works
  bool cursor_addressing = false;
};

// Nothing when the type has no entry on this system (or TERM is unset or empty).
std::optional<TerminfoEntry> read_terminfo(const std::string& term);

// The inputs of the choice, kept apart from the environment so that the rule can be tested.
struct ColorEnvironment {
  std::optional<std::string> no_color;
  std::optional<std::string> colorterm;
  std::optional<TerminfoEntry> terminfo;
};

// NO_COLOR set and not empty: no colour. COLORTERM "truecolor" or "24bit", or an entry with RGB
// or Tc: 24-bit. An entry of 256 or more colours: the 256 palette; of 2 to 16: the sixteen
// named colours; of none: no colour. No entry at all: the 256 palette (what almost every
// terminal in use shows).
ColorMode choose_color_mode(const ColorEnvironment& env);

// The choice for this process (NO_COLOR, COLORTERM and TERM from the environment).
ColorMode detect_color_mode();

}  // namespace tui
