// Graphemes whose width terminals disagree on (emoji with VS16, skin tones, flags, joined
// families, tag flags): whatever width the terminal gives them, no cell after them may be
// displaced and no stale character may survive a redraw. libvterm draws most of these other
// than this toolkit counts them (✈️ one cell, 👍🏽 and 👨‍👩‍👧 as two and three
// wide characters), which is exactly the disagreement to survive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/renderer.hpp"
#include "tui/unicode.hpp"
#include "vterm_screen.hpp"

namespace {

using tui::Buffer;
using tui::Rect;
using tui::Renderer;
using tui_test::VtScreen;

const std::string kPlane = "\u2708\uFE0F";          // ✈️
const std::string kThumb = "\U0001F44D\U0001F3FD";  // 👍🏽
const std::string kFlag = "\U0001F1FA\U0001F1F8";   // 🇺🇸
const std::string kFamily =
    "\U0001F468\u200D\U0001F469\u200D\U0001F467";           // 👨‍👩‍👧, 18 bytes
const std::string kFamily4 = kFamily + "\u200D\U0001F466";  // 25 bytes
const std::string kEngland =
    "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";  // 28 bytes

bool disputed(const tui::Cell& c) {
  const auto s = c.symbol();
  return tui::may_be_disputed(s) && tui::disputed_width(s, 2) > 0;
}

bool contains_code_point(std::string_view s, uint32_t cp) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (tui_test::first_code_point(s.substr(i)) == cp) return true;
  }
  return false;
}

// Like tui_test::compare, except that a disputed grapheme may be drawn one or two cells wide
// (its first code point must be there, the cell after it blank or its right half). Every other
// cell must be exactly as the buffer says: nothing displaced, nothing stale.
std::string compare_tolerant(const VtScreen& vt, const Buffer& buf) {
  std::vector<std::pair<int, int>> skip;
  for (int y = 0; y < buf.area().height; ++y) {
    for (int x = 0; x < buf.area().width; ++x) {
      const tui::Cell& c = buf.at(x, y);
      if (c.is_continuation() || !disputed(c)) continue;
      const auto got = vt.cell(x, y);
      if (got.chars[0] != tui_test::first_code_point(c.symbol())) {
        return "cell (" + std::to_string(x) + "," + std::to_string(y) + "): grapheme missing";
      }
      // The cell after it: its right half, a blank, or a part of it (a terminal that draws a
      // flag as its two letters).
      const auto right = vt.cell(x + 1, y);
      const bool right_ok = right.chars[0] == static_cast<uint32_t>(-1) || right.chars[0] == 0 ||
                            right.chars[0] == U' ' ||
                            contains_code_point(c.symbol(), right.chars[0]);
      if (!right_ok) return "cell (" + std::to_string(x + 1) + "," + std::to_string(y) + ") stale";
      skip.emplace_back(x, y);
    }
  }
  for (int y = 0; y < buf.area().height; ++y) {
    for (int x = 0; x < buf.area().width; ++x) {
      bool skipped = false;
      for (auto [sx, sy] : skip) skipped = skipped || (sy == y && (sx == x || sx + 1 == x));
      if (skipped) continue;
      const tui::Cell& want = buf.at(x, y);
      const auto got = vt.cell(x, y);
      const std::string where = "cell (" + std::to_string(x) + "," + std::to_string(y) + "): ";
      if (want.is_continuation()) {
        if (got.chars[0] != static_cast<uint32_t>(-1)) return where + "expected a right half";
        continue;
      }
      const uint32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
      if (shown != tui_test::first_code_point(want.symbol())) {
        return where + "shows " + std::to_string(shown) + " instead of " +
               std::string(want.symbol());
      }
    }
  }
  return "";
}

// Rows of emoji between ASCII, with a border after them that must stay in its column.
void paint_emoji(Buffer& b, int shift) {
  const std::string rows[] = {kPlane + "plane",   kThumb + "thumb",  kFlag + "flag",
                              kFamily + "family", kFamily4 + "four", kEngland + "tag"};
  int y = 0;
  for (const auto& text : rows) {
    b.set_string(0, y, "ab", {});
    b.set_string(2 + shift, y, text, {});
    b.set_string(14, y, "|", {});
    ++y;
  }
}

void paint_text(Buffer& b) {
  for (int y = 0; y < 6; ++y) b.set_string(0, y, "0123456789abcd|", {});
}

TEST(WideGraphemes, DrawnAndOverdrawnWithoutStaleOrDisplacedCells) {
  const Rect area{0, 0, 16, 6};
  Renderer r(area);
  VtScreen vt(16, 6);
  struct Step {
    const char* name;
    void (*paint)(Buffer&);
  } steps[] = {
      {"emoji", [](Buffer& b) { paint_emoji(b, 0); }},
      {"text over the emoji", paint_text},
      {"emoji over the text", [](Buffer& b) { paint_emoji(b, 0); }},
      {"emoji moved one column", [](Buffer& b) { paint_emoji(b, 1); }},
      {"emoji moved back", [](Buffer& b) { paint_emoji(b, 0); }},
      {"blank", [](Buffer&) {}},
  };
  for (const auto& step : steps) {
    vt.feed(r.draw(step.paint));
    Buffer expected(area);
    step.paint(expected);
    EXPECT_EQ(compare_tolerant(vt, expected), "") << step.name;
  }
}

TEST(WideGraphemes, OnlyChangedNeighboursOfADisputedGraphemeAreRedrawn) {
  const Rect area{0, 0, 16, 1};
  Renderer r(area);
  VtScreen vt(16, 1);
  vt.feed(r.draw([](Buffer& b) { b.set_string(0, 0, "xyz0123456789", {}); }));
  // The family drawn at 0 over "xyz0..": a terminal drawing it six cells wide covers "2345",
  // which are unchanged in the buffer and must be written again anyway.
  const auto paint = [](Buffer& b) {
    b.set_string(0, 0, kFamily, {});
    b.set_string(2, 0, "z0123456789", {});
  };
  vt.feed(r.draw(paint));
  Buffer expected(area);
  paint(expected);
  EXPECT_EQ(compare_tolerant(vt, expected), "");
}

TEST(WideGraphemes, LongClustersAreKeptWhole) {
  Buffer b(Rect{0, 0, 10, 1});
  b.set_string(0, 0, kEngland + kFamily4 + "x", {});
  EXPECT_EQ(b.at(0, 0).symbol(), kEngland);
  EXPECT_TRUE(b.at(1, 0).is_continuation());
  EXPECT_EQ(b.at(2, 0).symbol(), kFamily4);
  EXPECT_EQ(b.at(4, 0).symbol(), "x");
  EXPECT_EQ(b.row_text(0), kEngland + kFamily4 + "x" + "     ");
  // The same cluster written twice makes equal cells (frames diff by comparing cells).
  Buffer again(Rect{0, 0, 10, 1});
  again.set_string(0, 0, kEngland + kFamily4 + "x", {});
  EXPECT_TRUE(b == again);
  // Overwritten by a short symbol, the cell forgets the long one.
  b.set_string(0, 0, "ab", {});
  EXPECT_EQ(b.at(0, 0).symbol(), "a");

  Renderer r(Rect{0, 0, 10, 1});
  const std::string bytes(r.draw([](Buffer& f) { f.set_string(0, 0, kFamily4, {}); }));
  EXPECT_NE(bytes.find(kFamily4), std::string::npos) << "written whole";
}

TEST(WideGraphemes, WhichGraphemesAreDisputed) {
  struct Case {
    std::string grapheme;
    int width;
    int widest;  // 0: not disputed
  } cases[] = {
      {"a", 1, 0},          {"\u00e9", 1, 0},  // é
      {"e\u0301", 1, 0},                       // e + combining acute: every terminal agrees
      {"\u682a", 2, 0},                        // 株
      {"\U0001F600", 2, 0},                    // 😀
      {kPlane, 2, 2},       {kThumb, 2, 4},   {kFlag, 2, 4},
      {"\U0001F1FA", 2, 2},                                             // a lone regional indicator
      {kFamily, 2, 6},      {kEngland, 2, 2}, {"#\uFE0F\u20E3", 2, 2},  // keycap
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tui::disputed_width(c.grapheme, c.width), c.widest) << c.grapheme;
    if (c.widest > 0) {
      EXPECT_TRUE(tui::may_be_disputed(c.grapheme)) << c.grapheme;
    }
  }
}

}  // namespace
