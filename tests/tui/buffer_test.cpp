#include "tui/buffer.hpp"

#include <gtest/gtest.h>

#include "tui/testing.hpp"
#include "tui/unicode.hpp"

namespace {

using tui::Buffer;
using tui::Color;
using tui::Modifier;
using tui::Rect;
using tui::Style;

TEST(Unicode, WidthsOfGraphemes) {
  struct Case {
    const char* text;
    int width;
  } cases[] = {
      {"abc", 3},  {"é", 1},      {"e\u0301", 1},  // combining mark joins its letter
      {"株式", 4}, {"Ａ", 2},     {"😀", 2},       {"👍🏽", 2}, {"❤️", 2},
      {"🇺🇸", 2},   {"\u200b", 0}, {"▲↑─⣿", 4},    {"\t", 1},  // a tab is a blank
  };
  for (const auto& c : cases) EXPECT_EQ(tui::display_width(c.text), c.width) << c.text;
}

TEST(Unicode, ControlCharactersAndBrokenBytesAreReplaced) {
  EXPECT_EQ(tui::sanitize("a\x1b[31mb"), "a\xEF\xBF\xBD[31mb");
  EXPECT_EQ(tui::sanitize("\x07\x7f\xc2\x9b"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(tui::sanitize("x\xff"), "x\xEF\xBF\xBD");
  EXPECT_EQ(tui::sanitize("tab\there"), "tab here");
  EXPECT_EQ(tui::sanitize("ok é 株"), "ok é 株");
  // Bidirectional embeddings, overrides and isolates would reorder what the line appears to say.
  EXPECT_EQ(tui::sanitize("a\xE2\x80\xAE"
                          "b\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(tui::sanitize("\xE2\x80\x8F\xE2\x80\xAF"),
            "\xE2\x80\x8F\xE2\x80\xAF");  // RLM, NNBSP stay
  Buffer b(Rect{0, 0, 4, 1});
  b.set_string(0, 0, "x\xE2\x80\xAEyz", Style{});
  EXPECT_EQ(b.row_text(0), "x\xEF\xBF\xBDyz");
}

TEST(Buffer, StringsAreClippedToTheAreaAndTheWidth) {
  Buffer b(Rect{0, 0, 8, 2});
  EXPECT_EQ(b.set_string(5, 0, "abcdef", Style{}), 8);
  EXPECT_EQ(b.set_string(0, 1, "abcdef", Style{}, 3), 3);
  EXPECT_EQ(b.set_string(0, 5, "outside", Style{}), 0);
  EXPECT_EQ(tui::testing::lines(b), (std::vector<std::string>{"     abc", "abc     "}));
}

TEST(Buffer, WideCharactersTakeTwoCellsAndAreNeverCut) {
  Buffer b(Rect{0, 0, 5, 1});
  EXPECT_EQ(b.set_string(0, 0, "株式会", Style{}), 4);  // the third does not fit whole
  EXPECT_EQ(b.at(0, 0).symbol(), "株");
  EXPECT_TRUE(b.at(1, 0).is_continuation());
  EXPECT_EQ(b.at(4, 0).symbol(), " ");
  EXPECT_EQ(b.row_text(0), "株式 ");
}

TEST(Buffer, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  Buffer b(Rect{0, 0, 6, 1});
  b.set_string(0, 0, "株式会", Style{});
  b.set_string(1, 0, "x", Style{});  // right half of 株
  b.set_string(4, 0, "y", Style{});  // left half of 会
  EXPECT_EQ(b.row_text(0), " x式y ");
  b.set_string(2, 0, "日", Style{});  // onto 式 exactly
  EXPECT_EQ(b.row_text(0), " x日y ");
  b.set_string(1, 0, "本", Style{});  // straddles x and the left half of 日
  EXPECT_EQ(b.row_text(0), " 本 y ");
}

TEST(Buffer, GlyphsOverHalfAWideCharacterBlankTheOtherHalf) {
  Buffer b(Rect{0, 0, 6, 1});
  b.set_string(0, 0, "株式会", Style{});
  b.set_symbol(1, 0, "x");          // right half of 株
  b.set_glyph(4, 0, "y", Style{});  // left half of 会
  EXPECT_EQ(b.row_text(0), " x式y ");
  b.set_symbol(2, 0, "é");
  b.set_symbol(2, 0, "z");  // a narrow cell that held more than one byte
  EXPECT_EQ(b, Buffer::with_lines({" xz y "}));
}

TEST(Buffer, StylesPatchCells) {
  Buffer b(Rect{0, 0, 4, 1});
  b.set_string(0, 0, "ab", tui::fg(Color::named(tui::NamedColor::Red)).with(Modifier::Bold));
  b.set_style(Rect{1, 0, 3, 1}, tui::bg(Color::indexed(4)).without(Modifier::Bold));
  EXPECT_EQ(b.at(0, 0).fg, Color::named(tui::NamedColor::Red));
  EXPECT_EQ(b.at(0, 0).modifier, Modifier::Bold);
  EXPECT_EQ(b.at(1, 0).fg, Color::named(tui::NamedColor::Red));
  EXPECT_EQ(b.at(1, 0).bg, Color::indexed(4));
  EXPECT_EQ(b.at(1, 0).modifier, Modifier::None);
}

}  // namespace
