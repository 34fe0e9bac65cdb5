// Which colours reach the terminal: NO_COLOR, COLORTERM and the terminfo entry (colour count,
// RGB/Tc) choose a mode, and each mode writes its own SGR codes for the same cells.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/env.hpp"
#include "support/process.hpp"
#include "tui/renderer.hpp"
#include "tui/terminal_caps.hpp"

namespace {

using tui::ColorMode;

// Turns a mode into text so that a failed comparison prints a readable name. The switch has no
// default, which lets a compiler warn about an enumerator added later without a case.
const char* name(ColorMode m) {
  switch (m) {
    case ColorMode::TrueColor:
      return "truecolor";
    case ColorMode::Palette256:
      return "256";
    case ColorMode::Palette16:
      return "16";
    case ColorMode::NoColor:
      return "none";
  }
  return "?";
}

// Terminfo entries of our own, compiled into a private directory: the system has none that
// announces 24-bit colour.
class TerminfoDir {
 public:
  // A failed compile is only recorded, not thrown, so a test has to check ok() before it relies on
  // the entries. Both take the rest of their capabilities from xterm-256color, which must
  // therefore be installed on the system.
  TerminfoDir() {
    const std::string source = dir_.write("entries.src",
                                          "test-rgb|24-bit by RGB,\n\tRGB, use=xterm-256color,\n"
                                          "test-tc|24-bit by Tc,\n\tTc, use=xterm-256color,\n");
    // -x makes tic keep capabilities it does not know, such as Tc, instead of dropping them; -o
    // sends the result to the private directory. Its messages are discarded, so the exit status
    // alone tells whether it worked.
    const std::string cmd = "tic -x -o '" + dir_.path() + "' '" + source + "' 2>/dev/null";
    ok_ = std::system(cmd.c_str()) == 0;
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
  bool ok_ = false;
};

TEST(ColorMode, ChosenFromNoColorColortermAndTerminfo) {
  TerminfoDir own;
  ASSERT_TRUE(own.ok()) << "tic could not compile the test entries";
  // The cases show the precedence. A non-empty NO_COLOR beats everything, even when it is "0";
  // then COLORTERM counts if it is "truecolor" or "24bit"; then the terminfo entry decides. A
  // missing entry or an empty TERM gives Palette256, whereas vt100, which has an entry without
  // colours, gives NoColor.
  struct Case {
    const char* no_color;  // nullptr: unset
    const char* colorterm;
    const char* term;
    ColorMode expected;
  } cases[] = {
      {nullptr, nullptr, "xterm-256color", ColorMode::Palette256},
      {nullptr, nullptr, "tmux-256color", ColorMode::Palette256},
      {nullptr, nullptr, "xterm", ColorMode::Palette16},
      {nullptr, nullptr, "screen", ColorMode::Palette16},
      {nullptr, nullptr, "linux", ColorMode::Palette16},
      {nullptr, nullptr, "vt100", ColorMode::NoColor},
      {nullptr, nullptr, "no-such-terminal", ColorMode::Palette256},
      {nullptr, nullptr, "", ColorMode::Palette256},
      {nullptr, nullptr, "test-rgb", ColorMode::TrueColor},
      {nullptr, nullptr, "test-tc", ColorMode::TrueColor},
      {nullptr, "truecolor", "xterm", ColorMode::TrueColor},
      {nullptr, "24bit", "xterm-256color", ColorMode::TrueColor},
      {nullptr, "yes", "xterm-256color", ColorMode::Palette256},
      {"1", "truecolor", "test-rgb", ColorMode::NoColor},
      {"", "truecolor", "xterm", ColorMode::TrueColor},  // set but empty: no effect
      {"0", nullptr, "xterm-256color", ColorMode::NoColor},
  };
  for (const auto& c : cases) {
    testing_support::ScopedEnv env;
    // All four variables are set or unset in each round, so neither the previous case nor the
    // shell that started the tests can affect the result. The private directory holds just the two
    // test entries; the others still have to be found in the system's own.
    env.set("TERMINFO", own.path());
    env.set("TERM", c.term);
    c.no_color ? env.set("NO_COLOR", c.no_color) : env.unset("NO_COLOR");
    c.colorterm ? env.set("COLORTERM", c.colorterm) : env.unset("COLORTERM");
    EXPECT_STREQ(name(tui::detect_color_mode()), name(c.expected))
        << "NO_COLOR=" << (c.no_color ? c.no_color : "(unset)")
        << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)") << " TERM=" << c.term;
  }
}

TEST(Terminfo, DumbHasNoCursorAddressing) {
  const auto dumb = tui::read_terminfo("dumb");
  ASSERT_TRUE(dumb.has_value());
  EXPECT_FALSE(dumb->cursor_addressing);
  const auto xterm = tui::read_terminfo("xterm");
  ASSERT_TRUE(xterm.has_value());
  EXPECT_TRUE(xterm->cursor_addressing);
  // The plain xterm entry declares eight colours, which the cases above map to Palette16.
  EXPECT_EQ(xterm->colors, 8);
  EXPECT_FALSE(tui::read_terminfo("no-such-terminal").has_value());
}

// One bold cell with an RGB foreground and a palette background, one with a named colour.
std::string frame_bytes(ColorMode mode) {
  tui::Renderer r(tui::Rect{0, 0, 4, 1}, mode);
  // draw() hands out a view and the renderer is gone when this function returns, so the bytes are
  // copied into a string first.
  return std::string(r.draw([](tui::Buffer& b) {
    b.set_string(0, 0, "a",
                 tui::fg(tui::Color::rgb(255, 135, 0))
                     .with_bg(tui::Color::indexed(236))
                     .with(tui::Modifier::Bold));
    b.set_string(1, 0, "b", tui::fg(tui::Color::named(tui::NamedColor::LightBlue)));
    b.set_string(2, 0, "c", tui::modifier(tui::Modifier::Reversed));
  }));
}

TEST(ColorMode, EachModeWritesItsOwnCodes) {
  // RGB (255,135,0) sits at levels 5, 2 and 0 of the colour cube: 16 + 36 * 5 + 6 * 2 + 0 = 208.
  // Background 236 is already a palette index, so TrueColor writes it as such too. The codes for
  // "b" start with a reset because the bold and the background of "a" must go.
  struct Case {
    ColorMode mode;
    const char* first_cell;   // the SGR of "a"
    const char* second_cell;  // the SGR of "b"
  } cases[] = {
      {ColorMode::TrueColor, "\x1b[1;38;2;255;135;0;48;5;236ma", "\x1b[0;94mb"},
      {ColorMode::Palette256, "\x1b[1;38;5;208;48;5;236ma", "\x1b[0;94mb"},
      // Orange is nearest to yellow; gray 236 (48,48,48) to black.
      {ColorMode::Palette16, "\x1b[1;33;40ma", "\x1b[0;94mb"},
      // No colour at all, the attributes stay.
      {ColorMode::NoColor, "\x1b[1ma", "\x1b[mb"},
  };
  for (const auto& c : cases) {
    const std::string bytes = frame_bytes(c.mode);
    EXPECT_NE(bytes.find(c.first_cell), std::string::npos) << name(c.mode) << ": " << bytes;
    EXPECT_NE(bytes.find(c.second_cell), std::string::npos) << name(c.mode) << ": " << bytes;
    // Reversed is SGR 7. Only the tail of the sequence is matched, since what comes before it
    // depends on the mode.
    EXPECT_NE(bytes.find("7mc"), std::string::npos) << name(c.mode) << ": " << bytes;
    if (c.mode == ColorMode::NoColor) {
      // These fragments start or continue a colour code: 3x and 4x for the basic colours, 9x for
      // the bright ones, 38 and 48 for extended ones. Italic (3) and underline (4) would match as
      // well, so the sample frame has to keep to bold and reversed.
      for (const char* colour : {"38;", "48;", "[3", "[4", ";3", ";4", "[9", ";9"}) {
        EXPECT_EQ(bytes.find(colour), std::string::npos) << colour << " in " << bytes;
      }
    }
  }
}

TEST(ColorMode, NearestNamedColours) {
  EXPECT_EQ(tui::nearest_named_index(0, 0, 0), 0);
  EXPECT_EQ(tui::nearest_named_index(250, 10, 10), 9);
  EXPECT_EQ(tui::nearest_named_index(0, 180, 0), 2);
  EXPECT_EQ(tui::nearest_named_index(130, 130, 130), 8);
  // Light grey still counts as 7, the normal white; full white goes to 15, the bright one.
  EXPECT_EQ(tui::nearest_named_index(240, 240, 240), 7);
  EXPECT_EQ(tui::nearest_named_index(255, 255, 255), 15);
}

}  // namespace
