#pragma once
// Every colour on screen comes from one Theme: a border line set and fifteen named colour slots.
// A theme starts from a built-in preset; the [theme] table of the configuration overrides slots.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/color.hpp"
#include "tui/widgets/block.hpp"

namespace theme {

enum class Borders : std::uint8_t { Plain, Rounded };

struct ThemeChoice;

struct Theme {
  Borders borders = Borders::Rounded;
  tui::Color accent;
  tui::Color accent_text;
  tui::Color up;
  tui::Color down;
  tui::Color flat;
  tui::Color pos;
  tui::Color neg;
  tui::Color error;
  tui::Color warn;
  tui::Color score_high;
  tui::Color sma_fast;
  tui::Color sma_slow;
  tui::Color rsi_line;
  tui::Color ref_line;
  tui::Color border;

  bool operator==(const Theme&) const = default;

  // The standard panel every view draws into: borders on all sides in the theme's line set and
  // `border` colour, and the title at the top left in bold `accent`.
  tui::Block panel_titled(std::string_view title) const;

  // The canonical preset name for `requested`; an unknown name gives "default" and a warning
  // that starts with `label` ("--theme", "[theme] preset").
  static std::string preset_name(std::string_view requested, std::string_view label,
                                 std::vector<std::string>& warnings);

  // The preset named on the command line (else by the table's "preset" key, else "default"),
  // with the table's slot overrides applied. Borders stay the preset's.
  static ThemeChoice resolve(const std::optional<std::map<std::string, std::string>>& table,
                             const std::optional<std::string>& requested,
                             std::vector<std::string>& warnings);
};

struct ThemeChoice {
  Theme theme;
  std::string preset;  // canonical preset name
};

// A colour slot's configuration name, where it lives in a Theme, and what it colours (for the
// manual and the README).
struct ThemeSlot {
  std::string_view name;
  tui::Color Theme::*color;
  std::string_view description;
};

inline constexpr std::array<ThemeSlot, 15> THEME_SLOTS{{
    {"accent", &Theme::accent,
     "Titles, prompts, the program's name and the active tab's background."},
    {"accent_text", &Theme::accent_text, "The active tab's title, drawn on `accent`."},
    {"up", &Theme::up, "Rising prices and candles."},
    {"down", &Theme::down, "Falling prices and candles."},
    {"flat", &Theme::flat, "Unchanged prices and candles."},
    {"pos", &Theme::pos, "Positive sentiment in news and insider filings."},
    {"neg", &Theme::neg, "Negative sentiment in news and insider filings."},
    {"error", &Theme::error, "Errors."},
    {"warn", &Theme::warn, "Warnings and the alert mark."},
    {"score_high", &Theme::score_high, "News scores of 8 and more."},
    {"sma_fast", &Theme::sma_fast, "The fast moving average."},
    {"sma_slow", &Theme::sma_slow, "The slow moving average."},
    {"rsi_line", &Theme::rsi_line, "The RSI line."},
    {"ref_line", &Theme::ref_line, "Reference lines: the previous close, the RSI's 30 and 70."},
    {"border", &Theme::border, "Panel borders."},
}};

// A colour as written in [theme]: a named colour (case, spaces, "-" and "_" ignored; "bright",
// "grey" and "silver" understood), a palette entry 0-255, or "#rrggbb".
std::optional<tui::Color> parse_color(std::string_view text);

}  // namespace theme
