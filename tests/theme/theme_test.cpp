/*
 * Checks colour parsing, the preset table, stepping through presets, and how a config table and a
 * command-line choice resolve to one theme. The resolve tests compare whole themes with what the
 * preset lookup returns, so the table is their reference; one preset is in turn pinned to literal
 * colours. Warnings land in a vector the caller passes in, and their wording and order are checked
 * as well.
 */
#include "theme/theme.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "theme/presets.hpp"

namespace {

using tui::Color;
using tui::NamedColor;
using Table = std::map<std::string, std::string>;

// Joined in table order, just as the help text and the unknown-preset warning print them. Adding,
// renaming or moving a preset means changing this string too.
const std::string ALL_NAMES =
    "default, catppuccin-mocha, catppuccin-macchiato, catppuccin-frappe, dracula, gruvbox-dark, "
    "nord, catppuccin-latte, gruvbox-light";

// The lookup result is dereferenced unchecked, so only names known to be in the table may be
// passed.
theme::Theme preset(std::string_view name) { return theme::presets::entry(name)->theme; }

}  // namespace

TEST(ColorParsing, NamesHexAndPaletteEntries) {
  struct Case {
    std::string text;
    std::optional<Color> expected;
  };
  // Case is ignored, and a space, hyphen or underscore may separate the words. "grey" is Gray but
  // "light grey" is White, and "bright black" is DarkGray. Plain numbers are palette indexes from
  // 0 to 255; hex needs the # and exactly six hex digits.
  const Case cases[] = {
      {"Light Blue", Color::named(NamedColor::LightBlue)},
      {"light-blue", Color::named(NamedColor::LightBlue)},
      {"bright_blue", Color::named(NamedColor::LightBlue)},
      {"grey", Color::named(NamedColor::Gray)},
      {"Silver", Color::named(NamedColor::Gray)},
      {"dark grey", Color::named(NamedColor::DarkGray)},
      {"light grey", Color::named(NamedColor::White)},
      {"bright black", Color::named(NamedColor::DarkGray)},
      {"bright white", Color::named(NamedColor::White)},
      {"RESET", Color::reset()},
      {"0", Color::indexed(0)},
      {"208", Color::indexed(208)},
      {"255", Color::indexed(255)},
      {"256", std::nullopt},
      {"-1", std::nullopt},
      {"#00ff00", Color::rgb(0, 0xff, 0)},
      {"#CBA6F7", Color::rgb(0xcb, 0xa6, 0xf7)},
      {"#00ff0", std::nullopt},
      {"#00ff000", std::nullopt},
      {"00ff00", std::nullopt},
      {"#00fg00", std::nullopt},
      {"", std::nullopt},
      {"purple", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(theme::parse_color(c.text), c.expected) << c.text;
}

TEST(Presets, TableOrderAndOneFullPaletteAsPublished) {
  std::vector<std::string_view> names;
  for (const auto& p : theme::presets::ALL) names.push_back(p.name);
  EXPECT_THAT(names, testing::ElementsAre("default", "catppuccin-mocha", "catppuccin-macchiato",
                                          "catppuccin-frappe", "dracula", "gruvbox-dark", "nord",
                                          "catppuccin-latte", "gruvbox-light"));
  const theme::Theme dracula = preset("dracula");
  // The values are given by position, in the order Theme declares its fields, so reordering those
  // fields changes which slot each colour here lands in.
  const theme::Theme expected{
      theme::Borders::Rounded,      Color::rgb(0xbd, 0x93, 0xf9), Color::rgb(0x28, 0x2a, 0x36),
      Color::rgb(0x50, 0xfa, 0x7b), Color::rgb(0xff, 0x55, 0x55), Color::rgb(0x62, 0x72, 0xa4),
      Color::rgb(0x50, 0xfa, 0x7b), Color::rgb(0xff, 0x55, 0x55), Color::rgb(0xff, 0x55, 0x55),
      Color::rgb(0xff, 0xb8, 0x6c), Color::rgb(0xf1, 0xfa, 0x8c), Color::rgb(0xf1, 0xfa, 0x8c),
      Color::rgb(0xff, 0x79, 0xc6), Color::rgb(0x8b, 0xe9, 0xfd), Color::rgb(0x44, 0x47, 0x5a),
      Color::rgb(0x44, 0x47, 0x5a)};
  EXPECT_EQ(dracula, expected);
  const theme::Theme def = preset("default");
  EXPECT_EQ(def.ref_line, Color::named(NamedColor::DarkGray));
  EXPECT_EQ(def.border, Color::reset());
  EXPECT_EQ(def.sma_slow, Color::named(NamedColor::Magenta));
  EXPECT_EQ(preset("gruvbox-light").warn, Color::rgb(0xaf, 0x3a, 0x03));
  EXPECT_EQ(preset("catppuccin-latte").accent_text, Color::rgb(0xef, 0xf1, 0xf5));
}

TEST(Presets, LookupIgnoresCaseAndSurroundingSpace) {
  EXPECT_EQ(theme::presets::entry("Dracula")->name, "dracula");
  EXPECT_EQ(theme::presets::entry("  nord\t")->name, "nord");
  EXPECT_FALSE(theme::presets::entry("solarized").has_value());
  EXPECT_FALSE(theme::presets::entry("").has_value());
}

TEST(Presets, SteppingWrapsBothWays) {
  // "default" is the first entry and "gruvbox-light" the last, so a step past either end lands on
  // the other.
  EXPECT_EQ(theme::presets::step_preset("default", -1), "gruvbox-light");
  EXPECT_EQ(theme::presets::step_preset("gruvbox-light", 1), "default");
  EXPECT_EQ(theme::presets::step_preset("DRACULA", 1), "gruvbox-dark");
  // An unknown name gives "default" itself, not the entry after it.
  EXPECT_EQ(theme::presets::step_preset("no-such", 1), "default");
  // Stepping does not trim: a padded name is not a preset name.
  EXPECT_EQ(theme::presets::step_preset(" nord", 1), "default");
  std::string name = "nord";
  // Nine steps, one for each entry, lead back to the start; the count has to follow the size of
  // the table.
  for (int i = 0; i < 9; ++i) name = theme::presets::step_preset(name, 1);
  EXPECT_EQ(name, "nord");
}

TEST(Presets, CliHelpListsEveryPresetInOrder) {
  EXPECT_EQ(theme::presets::cli_theme_help(), "Color preset: " + ALL_NAMES + " [default: default]");
}

TEST(ThemeResolve, CommandLineChoiceWinsAndIsCanonical) {
  std::vector<std::string> warnings;
  // " Nord " is trimmed and matched without regard to case, and the choice then reports the
  // table's spelling, "nord".
  const theme::ThemeChoice choice =
      theme::Theme::resolve(Table{{"preset", "not-a-preset"}}, std::string(" Nord "), warnings);
  EXPECT_EQ(choice.preset, "nord");
  EXPECT_EQ(choice.theme, preset("nord"));
  // The streamed front() is evaluated only when the check fails, which is when the vector has a
  // first element to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();  // the table's preset is not looked at
}

TEST(ThemeResolve, UnknownPresetsFallBackWithALabelledWarning) {
  std::vector<std::string> warnings;
  theme::ThemeChoice choice =
      theme::Theme::resolve(std::nullopt, std::string("Solarized"), warnings);
  EXPECT_EQ(choice.preset, "default");
  EXPECT_EQ(choice.theme, preset("default"));
  ASSERT_EQ(warnings.size(), 1u);
  // The prefix tells where the bad name came from: "--theme" for the command line, "[theme]
  // preset" for the table. The name is quoted as it was typed, capitals kept.
  EXPECT_EQ(warnings[0], "--theme: unknown preset \"Solarized\", keeping the default (available: " +
                             ALL_NAMES + ")");

  // Emptied before each further resolve so that the size checked below counts the warnings of one
  // call only.
  warnings.clear();
  choice = theme::Theme::resolve(Table{{"preset", "x"}}, std::nullopt, warnings);
  EXPECT_EQ(choice.preset, "default");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::StartsWith("[theme] preset: unknown preset \"x\""));

  warnings.clear();
  choice = theme::Theme::resolve(Table{{"preset", "GRUVBOX-dark"}}, std::nullopt, warnings);
  EXPECT_EQ(choice.preset, "gruvbox-dark");
  EXPECT_TRUE(warnings.empty());
}

TEST(ThemeResolve, SlotOverridesAndTheirWarningsInKeyOrder) {
  std::vector<std::string> warnings;
  // std::map sorts keys by byte value, so "Accent" comes before "accent" and the warnings follow
  // that order, not the one written here. Slot names are case-sensitive, which makes "Accent" an
  // unknown slot. "#12345" has only five digits, so dracula's own accent stays.
  const Table table{{"up", "#00ff00"}, {"down", "light red"}, {"accent", "#12345"},
                    {"Accent", "red"}, {"sma_fast", "42"},    {"preset", "dracula"}};
  const theme::ThemeChoice choice = theme::Theme::resolve(table, std::nullopt, warnings);
  theme::Theme expected = preset("dracula");
  expected.up = Color::rgb(0, 0xff, 0);
  expected.down = Color::named(NamedColor::LightRed);
  expected.sma_fast = Color::indexed(42);
  EXPECT_EQ(choice.theme, expected);
  EXPECT_EQ(choice.preset, "dracula");
  EXPECT_THAT(warnings, testing::ElementsAre(
                            "[theme] unknown slot \"Accent\" (the README lists the slots)",
                            "[theme] accent: unknown color \"#12345\", keeping the default"));
}

TEST(ThemeResolve, OverridesSurviveSteppingThroughPresets) {
  const Table table{{"up", "white"}};
  std::string name = "default";
  // COUNT steps from "default" visit each preset once. The overridden slot stays white throughout,
  // while the slot left alone follows the preset.
  for (std::size_t i = 0; i < theme::presets::COUNT; ++i) {
    name = theme::presets::step_preset(name, 1);
    std::vector<std::string> ignored;
    const theme::ThemeChoice choice = theme::Theme::resolve(table, name, ignored);
    EXPECT_EQ(choice.preset, name);
    EXPECT_EQ(choice.theme.up, Color::named(NamedColor::White)) << name;
    EXPECT_EQ(choice.theme.down, preset(name).down) << name;
  }
}
