/*
 * Replays terminal bytes through libvterm and checks the resulting cells against a tui::Buffer.
 * Bytes go in through feed(), which updates the emulated screen, and compare() then reads that
 * screen back cell by cell. Symbols are matched by code point and colours through
 * color_mismatch(); an empty string means a match, so a test can print the result directly. The
 * screen keeps its state between feeds, so a series of partial redraws can be checked after each
 * step.
 */
#pragma once
// A libvterm screen for tests: feed it the renderer's bytes and compare what it shows with the
// buffer the bytes were made from.

#include <vterm.h>

#include <string>
#include <string_view>

#include "tui/buffer.hpp"
#include "tui/renderer.hpp"

namespace tui_test {

// Owns the libvterm instance and frees it once, hence no copying. The screen pointer is obtained
// from that instance and goes with it.
class VtScreen {
 public:
  // libvterm takes rows before columns, so width and height swap places here, in resize() and in
  // cell().
  VtScreen(int width, int height) : vt_(vterm_new(height, width)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Without this libvterm has no separate alternate buffer to switch to.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VtScreen() { vterm_free(vt_); }
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int width, int height) { vterm_set_size(vt_, height, width); }
  VTermScreenCell cell(int x, int y) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
    return c;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// First code point of a UTF-8 symbol.
inline char32_t first_code_point(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return c;
  // n is the number of continuation bytes, and the mask keeps the lead byte's payload. For E2 9C
  // 88, n is 2 and the mask 0x0f: 0x2, then 0x9c, then 0x2708. A symbol cut short ends the loop
  // early.
  int n = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
  char32_t cp = c & (0x3f >> n);
  for (int i = 1; i <= n && i < static_cast<int>(s.size()); ++i) {
    cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3f);
  }
  return cp;
}

inline std::string color_mismatch(const VTermColor& got, const tui::Color& want, bool fg,
                                  bool truecolor) {
  using K = tui::Color::Kind;
  switch (want.kind) {
    case K::Reset:
      if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&got) : VTERM_COLOR_IS_DEFAULT_BG(&got)) return "";
      return "expected the default colour";
    case K::Named:
    case K::Indexed:
      if (VTERM_COLOR_IS_INDEXED(&got) && got.indexed.idx == want.index) return "";
      return "expected palette entry " + std::to_string(want.index);
    case K::Rgb:
      if (truecolor) {
        if (VTERM_COLOR_IS_RGB(&got) && got.rgb.red == want.r && got.rgb.green == want.g &&
            got.rgb.blue == want.b) {
          return "";
        }
        return "expected an RGB colour";
      } else {
        // Without truecolor an RGB colour must arrive as the palette index that
        // tui::nearest_palette_index picks.
        const auto idx = tui::nearest_palette_index(want.r, want.g, want.b);
        if (VTERM_COLOR_IS_INDEXED(&got) && got.indexed.idx == idx) return "";
        return "expected nearest palette entry " + std::to_string(idx);
      }
  }
  return "unknown colour kind";
}

// Empty when the screen shows the buffer (symbols, widths, colours, bold, italic, underline,
// reverse), else a description of the first difference.
inline std::string compare(const VtScreen& vt, const tui::Buffer& buf, bool truecolor = true) {
  const tui::Rect a = buf.area();
  for (int y = a.y; y < a.bottom(); ++y) {
    for (int x = a.x; x < a.right(); ++x) {
      const tui::Cell& want = buf.at(x, y);
      const VTermScreenCell got = vt.cell(x, y);
      const std::string where = "cell (" + std::to_string(x) + "," + std::to_string(y) + "): ";
      if (want.is_continuation()) {
        // libvterm marks the cell right of a wide character with -1 in chars[0].
        if (got.chars[0] != static_cast<uint32_t>(-1)) return where + "expected a wide right half";
        continue;
      }
      const char32_t cp = first_code_point(want.symbol());
      // A cell never written holds 0, which counts as a space.
      const uint32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
      if (shown != cp) {
        return where + "symbol " + std::to_string(shown) + " instead of " + std::to_string(cp);
      }
      // The bounds test comes first so that the last column doesn't look past the area.
      const bool wide = x + 1 < a.right() && buf.at(x + 1, y).is_continuation();
      if (got.width != (wide ? 2 : 1)) return where + "width " + std::to_string(got.width);
      if (auto m = color_mismatch(got.fg, want.fg, true, truecolor); !m.empty()) {
        return where + "fg: " + m;
      }
      if (auto m = color_mismatch(got.bg, want.bg, false, truecolor); !m.empty()) {
        return where + "bg: " + m;
      }
      using tui::Modifier;
      const auto has = [&](Modifier m) { return tui::contains(want.modifier, m); };
      if (static_cast<bool>(got.attrs.bold) != has(Modifier::Bold)) return where + "bold";
      if (static_cast<bool>(got.attrs.italic) != has(Modifier::Italic)) return where + "italic";
      // libvterm stores an underline style here, so any nonzero value counts.
      if ((got.attrs.underline != 0) != has(Modifier::Underlined)) return where + "underline";
      if (static_cast<bool>(got.attrs.reverse) != has(Modifier::Reversed)) return where + "reverse";
    }
  }
  return "";
}

}  // namespace tui_test
