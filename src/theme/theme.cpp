/*
 * Turns the theme settings into a finished Theme, collecting warnings instead of failing on bad
 * input. A preset name is settled first, its colours are copied, and then the table's entries
 * overwrite single slots of that copy. Each colour value is tried as a name, then as a palette
 * number, then as hex. Whatever cannot be understood adds a warning and leaves the preset's value
 * in place.
 */
#include "theme/theme.hpp"

#include <algorithm>

#include "theme/presets.hpp"
#include "util/text.hpp"

namespace theme {

namespace {

using tui::NamedColor;

struct ColorName {
  std::string_view name;
  tui::Color color;
};

// Keys must be in the form normalise_color_name produces (lower case, no spaces, "-" or "_"), or
// they would never match.
constexpr std::array<ColorName, 17> COLOR_NAMES{{
    {"reset", tui::Color::reset()},
    {"black", tui::Color::named(NamedColor::Black)},
    {"red", tui::Color::named(NamedColor::Red)},
    {"green", tui::Color::named(NamedColor::Green)},
    {"yellow", tui::Color::named(NamedColor::Yellow)},
    {"blue", tui::Color::named(NamedColor::Blue)},
    {"magenta", tui::Color::named(NamedColor::Magenta)},
    {"cyan", tui::Color::named(NamedColor::Cyan)},
    {"gray", tui::Color::named(NamedColor::Gray)},
    {"darkgray", tui::Color::named(NamedColor::DarkGray)},
    {"lightred", tui::Color::named(NamedColor::LightRed)},
    {"lightgreen", tui::Color::named(NamedColor::LightGreen)},
    {"lightyellow", tui::Color::named(NamedColor::LightYellow)},
    {"lightblue", tui::Color::named(NamedColor::LightBlue)},
    {"lightmagenta", tui::Color::named(NamedColor::LightMagenta)},
    {"lightcyan", tui::Color::named(NamedColor::LightCyan)},
    {"white", tui::Color::named(NamedColor::White)},
}};

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is not scanned again. `from` must
  // not be empty, or the loop would not end.
  for (auto pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

// Folds the many ways people write a colour name onto the canonical names above.
std::string normalise_color_name(std::string_view text) {
  std::string name = util::unicode_lower(text);
  std::erase_if(name, [](char c) { return c == ' ' || c == '-' || c == '_'; });
  // Order matters, since later rules expect the spellings left by earlier ones. "Bright Black"
  // becomes "brightblack", "lightblack", then "darkgray"; "light-grey" becomes "lightgray", then
  // "white".
  replace_all(name, "bright", "light");
  replace_all(name, "grey", "gray");
  replace_all(name, "silver", "gray");
  replace_all(name, "lightblack", "darkgray");
  replace_all(name, "lightwhite", "white");
  replace_all(name, "lightgray", "white");
  return name;
}

bool all_of_digits(std::string_view text, bool hex) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [hex](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  });
}

std::optional<tui::Color> parse_palette_index(std::string_view text) {
  if (!all_of_digits(text, false)) return std::nullopt;
  // Leading zeros don't count towards the three digits allowed, so "007" is 7. Longer numbers are
  // turned away here, before std::stoi could throw on overflow.
  const auto significant = text.find_first_not_of('0');
  if (significant != std::string_view::npos && text.size() - significant > 3) return std::nullopt;
  const int value = std::stoi(std::string(text));
  if (value > 255) return std::nullopt;
  return tui::Color::indexed(static_cast<std::uint8_t>(value));
}

std::optional<tui::Color> parse_hex_rgb(std::string_view text) {
  // Exactly "#" and six digits; the check also ensures that std::stoul below cannot throw.
  if (text.size() != 7 || text[0] != '#' || !all_of_digits(text.substr(1), true))
    return std::nullopt;
  const auto rgb = std::stoul(std::string(text.substr(1)), nullptr, 16);
  return tui::Color::rgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb));
}

// Slot names must match exactly, letter case included; nullptr means there is no such slot.
const ThemeSlot* find_slot(std::string_view name) {
  const auto it = std::find_if(THEME_SLOTS.begin(), THEME_SLOTS.end(),
                               [name](const ThemeSlot& slot) { return slot.name == name; });
  return it == THEME_SLOTS.end() ? nullptr : &*it;
}

}  // namespace

std::optional<tui::Color> parse_color(std::string_view text) {
  const std::string name = normalise_color_name(text);
  for (const ColorName& known : COLOR_NAMES) {
    if (known.name == name) return known.color;
  }
  // The number and hex forms get the original text, so spaces around them are not accepted.
  if (auto indexed = parse_palette_index(text)) return indexed;
  return parse_hex_rgb(text);
}

std::string Theme::preset_name(std::string_view requested, std::string_view label,
                               std::vector<std::string>& warnings) {
  if (auto preset = presets::entry(requested)) return std::string(preset->name);
  warnings.push_back(std::string(label) + ": unknown preset \"" + std::string(requested) +
                     "\", keeping the default (available: " + presets::names_list() + ")");
  return std::string(presets::DEFAULT_NAME);
}

ThemeChoice Theme::resolve(const std::optional<std::map<std::string, std::string>>& table,
                           const std::optional<std::string>& requested,
                           std::vector<std::string>& warnings) {
  std::string name(presets::DEFAULT_NAME);
  // A requested name wins even when it is unknown: the result is then the default, and the table's
  // "preset" is not consulted.
  if (requested) {
    name = preset_name(*requested, "--theme", warnings);
  } else if (table) {
    if (auto it = table->find("preset"); it != table->end()) {
      name = preset_name(it->second, "[theme] preset", warnings);
    }
  }
  // Safe to dereference: `name` is either the default or a name taken from the preset table.
  Theme theme = presets::entry(name)->theme;
  if (!table) return {theme, name};

  for (const auto& [key, value] : *table) {
    // Already dealt with above; without this it would be reported as an unknown slot.
    if (key == "preset") continue;
    const ThemeSlot* slot = find_slot(key);
    if (!slot) {
      warnings.push_back("[theme] unknown slot \"" + key + "\" (the README lists the slots)");
      continue;
    }
    if (auto color = parse_color(value)) {
      // The slot holds a pointer to member, so one assignment serves every colour field.
      theme.*(slot->color) = *color;
    } else {
      warnings.push_back("[theme] " + key + ": unknown color \"" + value +
                         "\", keeping the default");
    }
  }
  return {theme, name};
}

}  // namespace theme
