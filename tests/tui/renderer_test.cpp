// The renderer's bytes, interpreted by a real terminal emulator (libvterm), must reproduce the
// buffer cell for cell, frame after frame; and they must stay small.

#include "tui/renderer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tui/widgets/block.hpp"
#include "vterm_screen.hpp"

namespace {

using tui::Buffer;
using tui::Color;
using tui::Modifier;
using tui::NamedColor;
using tui::Rect;
using tui::Renderer;
using tui::Style;
using tui_test::VtScreen;

// Covers named, indexed and RGB colours, several modifiers and wide characters. It needs 22
// columns and 5 rows: "edge" starts at column 18 and ends in column 21, the last one.
void paint_sample(Buffer& b) {
  b.set_string(0, 0, "plain text", Style{});
  b.set_string(12, 0, "red bold", tui::fg(Color::named(NamedColor::Red)).with(Modifier::Bold));
  b.set_string(0, 1, "light", tui::fg(Color::named(NamedColor::LightCyan)));
  b.set_string(6, 1, "idx", tui::fg(Color::indexed(208)).with_bg(Color::indexed(17)));
  b.set_string(10, 1, "rgb", tui::fg(Color::rgb(0x58, 0xa6, 0xff)).with_bg(Color::rgb(1, 2, 3)));
  b.set_string(0, 2, "株式 wide", tui::modifier(Modifier::Underlined | Modifier::Italic));
  b.set_string(0, 3, "⣿⡇▶ ─│", tui::fg(Color::named(NamedColor::Green)).with(Modifier::Reversed));
  b.set_string(18, 4, "edge", Style{});  // up to the last column
}

TEST(Renderer, FullFrameUpdateAndIdleFrameReachTheScreenExactly) {
  const Rect area{0, 0, 22, 5};
  Renderer r(area);
  VtScreen vt(22, 5);

  // The renderer sends only what differs from its previous frame, so the emulator has to be fed
  // the bytes of each draw in order. The expected screen comes from running the same paint code on
  // a plain buffer.
  vt.feed(r.draw([](Buffer& b) { paint_sample(b); }));
  Buffer expected(area);
  paint_sample(expected);
  EXPECT_EQ(tui_test::compare(vt, expected), "");

  // A few cells change, one of them losing its bold: a small update.
  auto update = [](Buffer& b) {
    paint_sample(b);
    b.set_string(12, 0, "r", tui::fg(Color::named(NamedColor::Red)));
    b.set_string(1, 4, "x", Style{});
  };
  const std::string_view bytes = r.draw(update);
  // The limit leaves room for a few cursor moves and style codes, but not for a repaint of the
  // sample.
  EXPECT_LT(bytes.size(), 30u) << bytes;
  // Mode 2026 is synchronized output, in which the terminal holds back its display until the frame
  // is complete.
  EXPECT_EQ(bytes.find("\x1b[?2026h"), std::string_view::npos) << "small updates stay unwrapped";
  vt.feed(bytes);
  Buffer expected2(area);
  update(expected2);
  EXPECT_EQ(tui_test::compare(vt, expected2), "");

  EXPECT_EQ(r.draw(update).size(), 0u) << "an unchanged frame writes nothing";
}

TEST(Renderer, WideCharactersReplacedByNarrowOnesAndBack) {
  const Rect area{0, 0, 10, 2};
  Renderer r(area);
  VtScreen vt(10, 2);
  // Each frame is drawn over the one before. From the first to the second, 株 moves from columns 2
  // and 3 to 1 and 2, so column 2 turns from a left half into a right half.
  const std::vector<std::function<void(Buffer&)>> frames = {
      [](Buffer& b) { b.set_string(0, 0, "ab株cd", Style{}); },
      [](Buffer& b) { b.set_string(0, 0, "a株xcd", Style{}); },      // wide moves left by one
      [](Buffer& b) { b.set_string(0, 0, "abxycd", Style{}); },      // narrow again
      [](Buffer& b) { b.set_string(0, 0, "日本語です", Style{}); },  // fills the row exactly
      [](Buffer& b) {
        b.set_string(0, 0, "日本語です", Style{});
        // Column 3 is the right half of 本, so column 2 has to become blank on the screen as well.
        b.set_string(3, 0, "Z", Style{});  // splits a wide character in the buffer
      },
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    vt.feed(r.draw(frames[i]));
    Buffer expected(area);
    frames[i](expected);
    EXPECT_EQ(tui_test::compare(vt, expected), "") << "frame " << i;
  }
}

TEST(Renderer, ResizeClearsAndRedrawsEverything) {
  Renderer r(Rect{0, 0, 20, 4});
  VtScreen vt(20, 4);
  auto paint = [](Buffer& b) {
    // The border follows b.area(), which lets the same paint code serve both sizes.
    tui::Block().borders(tui::Borders::All).render(b.area(), b);
    b.set_string(1, 1, "resized", tui::fg(Color::named(NamedColor::Yellow)));
  };
  vt.feed(r.draw(paint));
  // Renderer and emulator have to change size together, before the next frame is fed, or the bytes
  // would address a screen of another shape.
  r.resize(Rect{0, 0, 12, 6});
  vt.resize(12, 6);
  const std::string bytes(r.draw(paint));
  // rfind() with position 0 can match only at the very start, so this checks what the output
  // begins with.
  EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u) << "a full redraw is synchronized";
  // The screen is erased first, so that nothing of the old 20 by 4 frame can show through around
  // the new one.
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
  vt.feed(bytes);
  Buffer expected(Rect{0, 0, 12, 6});
  paint(expected);
  EXPECT_EQ(tui_test::compare(vt, expected), "");
}

// After invalidate() nothing of what the terminal shows is trusted, the cursor's place included
// (a shell drew while the program was suspended; something wrote over the screen).
TEST(Renderer, InvalidateForgetsWhereTheCursorIs) {
  const Rect area{0, 0, 20, 10};
  Renderer r(area);
  VtScreen vt(20, 10);
  const auto paint = [](Buffer& b) { b.set_string(5, 0, "ab", Style{}); };
  vt.feed(r.draw(paint));
  // Writes to the last row behind the renderer's back and leaves the cursor there. Without
  // invalidate() the second draw would see an unchanged frame and write nothing, and the junk
  // would stay.
  vt.feed("\x1b[10;10Hjunk");
  r.invalidate();
  vt.feed(r.draw(paint));
  Buffer expected(area);
  paint(expected);
  EXPECT_EQ(tui_test::compare(vt, expected), "");
}

TEST(Renderer, PaletteModeWritesNearestEntries) {
  const Rect area{0, 0, 8, 1};
  Renderer r(area, tui::ColorMode::Palette256);
  VtScreen vt(8, 1);
  auto paint = [](Buffer& b) {
    b.set_string(0, 0, "ab", tui::fg(Color::rgb(0xcb, 0xa6, 0xf7)));
    b.set_string(2, 0, "cd", tui::fg(Color::rgb(0x80, 0x80, 0x80)).with_bg(Color::rgb(0, 0, 0)));
  };
  const std::string bytes(r.draw(paint));
  // "38;2;" introduces a 24-bit foreground, which a terminal with only a palette may not
  // understand.
  EXPECT_EQ(bytes.find("38;2;"), std::string::npos);
  vt.feed(bytes);
  Buffer expected(area);
  paint(expected);
  // The buffer keeps its RGB colours in palette mode, so compare() is told not to expect 24-bit
  // colour on the screen.
  EXPECT_EQ(tui_test::compare(vt, expected, /*truecolor=*/false), "");
}

TEST(Renderer, NearestPaletteEntries) {
  // Black and white map to the corners of the colour cube, 16 and 231, not to entries 0 and 15,
  // whose colours a terminal's user can redefine.
  EXPECT_EQ(tui::nearest_palette_index(0, 0, 0), 16);
  EXPECT_EQ(tui::nearest_palette_index(255, 255, 255), 231);
  EXPECT_EQ(tui::nearest_palette_index(255, 0, 0), 196);
  EXPECT_EQ(tui::nearest_palette_index(0x80, 0x80, 0x80), 244);  // grey ramp: 8 + 10 * 12
  // These are cube levels 2, 3 and 5: 16 + 36 * 2 + 6 * 3 + 5 = 111.
  EXPECT_EQ(tui::nearest_palette_index(0x87, 0xaf, 0xff), 111);
}

TEST(Renderer, ControlCharactersInATitleNeverReachTheOutput) {
  const Rect area{0, 0, 30, 3};
  Renderer r(area);
  VtScreen vt(30, 3);
  // Mixes a colour change, a bell, a window-title sequence, the one-character form of ESC [
  // (U+009B), a delete and a line end. The literal is split before "2J" because a hex escape takes
  // in all the hex digits that follow, and the 2 would become part of \x9b.
  const std::string evil =
      "\x1b[31mEvil\x07\x1b]0;owned\x07\xc2\x9b"
      "2J\x7f\r\n";
  auto paint = [&](Buffer& b) {
    tui::Block().borders(tui::Borders::All).title(tui::Line(evil)).render(b.area(), b);
  };
  const std::string bytes(r.draw(paint));
  EXPECT_EQ(bytes.find('\x07'), std::string::npos);
  // The renderer's own output is full of ESC bytes, so the search is for whole sequences that only
  // the title could have brought in.
  EXPECT_EQ(bytes.find("\x1b]"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(bytes.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(bytes.find('\x7f'), std::string::npos);
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  vt.feed(bytes);
  Buffer expected(area);
  paint(expected);
  EXPECT_EQ(tui_test::compare(vt, expected), "");
  // Column 0 is the corner, so the title starts in column 1: its ESC shows as the replacement
  // character, and the "[" after it is left as ordinary text.
  EXPECT_EQ(vt.cell(1, 0).chars[0], 0xFFFDu);
  EXPECT_EQ(vt.cell(2, 0).chars[0], static_cast<uint32_t>('['));
}

// Random frames over random frames: whatever the renderer chooses (relative moves, gap
// rewrites, style resets), the emulator must end up showing the buffer.
TEST(Renderer, RandomFrameSequencesReachTheScreenExactly) {
  const Rect area{0, 0, 23, 7};
  const char* symbols[] = {"a", "b", " ", "─", "⣿", "株", "é", "Z", "😀"};
  const Color colors[] = {Color::reset(), Color::named(NamedColor::Red),
                          Color::named(NamedColor::LightBlue), Color::indexed(100),
                          Color::rgb(10, 200, 30)};
  const Modifier mods[] = {Modifier::None, Modifier::Bold, Modifier::Reversed,
                           Modifier::Bold | Modifier::Underlined, Modifier::Italic | Modifier::Dim};
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Renderer r(area);
  VtScreen vt(23, 7);
  // Kept from round to round, so each frame is the previous one with some cells changed.
  Buffer frame(area);
  for (int f = 0; f < 60; ++f) {
    // Change a random number of cells of the last frame (sometimes most of them).
    const int changes = f % 10 == 0 ? 120 : pick(12);
    for (int i = 0; i < changes; ++i) {
      // The limits given to pick() are the array lengths, 5 colours, 5 modifiers and 9 symbols,
      // and have to change along with the arrays.
      Style s = Style{}.with_fg(colors[pick(5)]).with_bg(colors[pick(5)]).with(mods[pick(5)]);
      // Names every modifier not added as removed, so the cell ends up with exactly the chosen
      // ones, whatever earlier rounds left there.
      s.sub_modifier = ~s.add_modifier;
      // A wide symbol picked for the last column does not fit whole and is not drawn. One that
      // lands on half of another wide symbol blanks the remaining half.
      frame.set_string(pick(area.width), pick(area.height), symbols[pick(9)], s);
    }
    vt.feed(r.draw([&](Buffer& b) { b = frame; }));
    // Stops at the first mismatch, since later frames would be drawn over a screen that is already
    // wrong.
    ASSERT_EQ(tui_test::compare(vt, frame), "") << "frame " << f;
  }
}

TEST(Diff, ListsOnlyChangedCellsAndNeverContinuations) {
  Buffer a(Rect{0, 0, 6, 2}), b(Rect{0, 0, 6, 2});
  b.set_string(1, 1, "株x", Style{});
  std::vector<tui::CellUpdate> updates;
  tui::diff(a, b, updates);
  // 株 covers columns 1 and 2 and x is in column 3: three cells change, but the right half of 株
  // gets no update of its own.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].x, 1);
  EXPECT_EQ(updates[0].cell->symbol(), "株");
  EXPECT_EQ(updates[1].x, 3);
  updates.clear();
  tui::diff(b, b, updates);
  EXPECT_TRUE(updates.empty());
}

}  // namespace
