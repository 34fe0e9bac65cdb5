/*
 * Holds the fixed table of built-in presets and answers lookups, stepping and listing from it.
 * Both the lookup by name and the step to a neighbour go through one case-insensitive search that
 * yields a table position. The table's order is therefore the order users step through and the
 * order shown in the help text. Nothing here changes the table, so a caller that wants to adjust
 * colours works on the copy it gets back.
 */
#include "theme/presets.hpp"

#include "util/text.hpp"
#include "util/wrap.hpp"

namespace theme {

namespace presets {

namespace {

using tui::NamedColor;

constexpr tui::Color named(NamedColor c) { return tui::Color::named(c); }
// Splits 0xRRGGBB by shifting and keeping the low eight bits: 0xcba6f7 gives red 0xcb, green 0xa6,
// blue 0xf7.
constexpr tui::Color hex(std::uint32_t rgb) {
  return tui::Color::rgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb));
}

// Slots in Theme order: accent, accent_text, up, down, flat, pos, neg, error, warn, score_high,
// sma_fast, sma_slow, rsi_line, ref_line, border.
constexpr Theme palette(tui::Color accent, tui::Color accent_text, tui::Color up, tui::Color down,
                        tui::Color flat, tui::Color error, tui::Color warn, tui::Color score_high,
                        tui::Color sma_slow, tui::Color rsi_line, tui::Color ref_line,
                        tui::Color border) {
  // Sentiment follows price direction and the fast average shares the high-score colour in
  // every preset, so those slots are derived rather than repeated.
  return Theme{
      Borders::Rounded, accent,     accent_text, up,       down,     flat,  up, down, error, warn,
      score_high,       score_high, sma_slow,    rsi_line, ref_line, border};
}

}  // namespace

// clang-format off
const std::array<Preset, COUNT> ALL{{
    {"default",
     palette(named(NamedColor::Cyan), named(NamedColor::Black), named(NamedColor::Green),
             named(NamedColor::Red), named(NamedColor::Gray), named(NamedColor::Red),
             named(NamedColor::Yellow), named(NamedColor::Yellow), named(NamedColor::Magenta),
             named(NamedColor::Cyan), named(NamedColor::DarkGray), tui::Color::reset())},
    {"catppuccin-mocha",
     palette(hex(0xcba6f7), hex(0x1e1e2e), hex(0xa6e3a1), hex(0xf38ba8), hex(0x7f849c),
             hex(0xeba0ac), hex(0xfab387), hex(0xf9e2af), hex(0xb4befe), hex(0x89dceb),
             hex(0x585b70), hex(0x585b70))},
    {"catppuccin-macchiato",
     palette(hex(0xc6a0f6), hex(0x24273a), hex(0xa6da95), hex(0xed8796), hex(0x8087a2),
             hex(0xee99a0), hex(0xf5a97f), hex(0xeed49f), hex(0xb7bdf8), hex(0x91d7e3),
             hex(0x5b6078), hex(0x5b6078))},
    {"catppuccin-frappe",
     palette(hex(0xca9ee6), hex(0x303446), hex(0xa6d189), hex(0xe78284), hex(0x838ba7),
             hex(0xea999c), hex(0xef9f76), hex(0xe5c890), hex(0xbabbf1), hex(0x99d1db),
             hex(0x626880), hex(0x626880))},
    {"dracula",
     palette(hex(0xbd93f9), hex(0x282a36), hex(0x50fa7b), hex(0xff5555), hex(0x6272a4),
             hex(0xff5555), hex(0xffb86c), hex(0xf1fa8c), hex(0xff79c6), hex(0x8be9fd),
             hex(0x44475a), hex(0x44475a))},
    {"gruvbox-dark",
     palette(hex(0x83a598), hex(0x282828), hex(0xb8bb26), hex(0xfb4934), hex(0x928374),
             hex(0xcc241d), hex(0xfe8019), hex(0xfabd2f), hex(0xd3869b), hex(0x8ec07c),
             hex(0x665c54), hex(0x665c54))},
    {"nord",
     palette(hex(0x88c0d0), hex(0x2e3440), hex(0xa3be8c), hex(0xbf616a), hex(0x616e88),
             hex(0xbf616a), hex(0xd08770), hex(0xebcb8b), hex(0xb48ead), hex(0x8fbcbb),
             hex(0x4c566a), hex(0x4c566a))},
    {"catppuccin-latte",
     palette(hex(0x8839ef), hex(0xeff1f5), hex(0x40a02b), hex(0xd20f39), hex(0x8c8fa1),
             hex(0xe64553), hex(0xfe640b), hex(0xdf8e1d), hex(0x7287fd), hex(0x04a5e5),
             hex(0xacb0be), hex(0xacb0be))},
    {"gruvbox-light",
     palette(hex(0x076678), hex(0xfbf1c7), hex(0x79740e), hex(0x9d0006), hex(0x928374),
             hex(0xcc241d), hex(0xaf3a03), hex(0xb57614), hex(0x8f3f71), hex(0x427b58),
             hex(0xbdae93), hex(0xbdae93))},
}};
// clang-format on

namespace {

// Gives a position rather than the preset itself, because stepping needs the index. COUNT has to
// match the number of rows: a larger value would leave trailing presets with empty names.
std::optional<std::size_t> index_of(std::string_view name) {
  for (std::size_t i = 0; i < COUNT; ++i) {
    if (util::iequals_ascii(ALL[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace

// Returns a copy, so a caller can override slots without touching the shared table.
std::optional<Preset> entry(std::string_view name) {
  if (auto i = index_of(util::trim(name))) return ALL[*i];
  return std::nullopt;
}

std::string_view step_preset(std::string_view current, int step) {
  // Unlike entry(), the name is not trimmed first, so surrounding white space makes it unknown and
  // leads to the default.
  const auto i = index_of(current);
  if (!i) return DEFAULT_NAME;
  // The index wraps at both ends: from "gruvbox-light" (8), +1 gives "default" (0), and from
  // "default", -1 gives 8. The view returned refers to a string literal, so it stays valid.
  return ALL[util::wrapped_index(*i, step, COUNT)].name;
}

std::string names_list() {
  std::string out;
  for (const Preset& preset : ALL) {
    // The separator goes before each name but the first, so none trails the list.
    if (!out.empty()) out += ", ";
    out += preset.name;
  }
  return out;
}

// Built from the table on each call, so a preset added there shows up in the help by itself.
std::string cli_theme_help() {
  return "Color preset: " + names_list() + " [default: " + std::string(DEFAULT_NAME) + "]";
}

}  // namespace presets

}  // namespace theme
