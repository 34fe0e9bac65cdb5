// Terminal events as the loop hands them to the App: pastes never act as keys, the terminal's
// own keys (ctrl-l) work in every mode, and a terminal too small for the dashboard listens only
// to the keys that quit.

#include "app/terminal_input.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_app.hpp"
#include "support/view_tabs.hpp"
#include "tui/terminal.hpp"

namespace {

using testing_support::char_key;
using testing_support::named_key;
using testing_support::TestApp;
using Kind = tui::KeyCode::Kind;
using Mods = tui::KeyModifiers;

// Passes terminal events to take_input together with an App and a headless terminal of a chosen
// size. A result of false means that the program should quit. The App's view, selection and
// overlay show whether an event got through, and the bytes the terminal writes collect in
// `written`, which tells a full repaint from an unchanged frame.
struct TerminalInput : ::testing::Test {
  TestApp t;
  app::App& app = *t.app;
  std::string written;

  // The terminal's callback writes into this fixture, so the terminal must not outlive it; the
  // tests keep it in a local variable.
  std::unique_ptr<tui::Terminal> terminal(int width, int height) {
    return tui::Terminal::headless(tui::Rect{0, 0, width, height},
                                   [this](std::string_view bytes) { written.append(bytes); });
  }
};

TEST_F(TerminalInput, APasteOutsideTheSettingsIsDroppedWhole) {
  auto term = terminal(80, 24);
  app.view = views::ViewId::Split;
  // Typed as keys, these would among other things quit, move the selection and open the settings.
  for (const char* text : {"q", "jjk \r", "2\x1b", "s?v"}) {
    EXPECT_TRUE(app::take_input(app, *term, tui::PasteEvent{text})) << text;
  }
  EXPECT_EQ(app.view, views::ViewId::Split);
  EXPECT_EQ(app.watchlist.selected, 0u);
  EXPECT_FALSE((app.overlay.get<app::SettingsState>() != nullptr) ||
               (app.overlay.get<app::KeyHelp>() != nullptr) ||
               (app.overlay.get<app::ArticleCard>() != nullptr));
}

TEST_F(TerminalInput, MouseAndFocusReportsAreDropped) {
  auto term = terminal(80, 24);
  app.view = views::ViewId::Split;
  EXPECT_TRUE(app::take_input(
      app, *term, tui::MouseEvent{tui::MouseEvent::Kind::Press, tui::MouseButton::Left, 9, 2}));
  EXPECT_TRUE(app::take_input(app, *term, tui::FocusEvent{false}));
  EXPECT_TRUE(app::take_input(app, *term, tui::ResizeEvent{100, 30}));
  EXPECT_EQ(app.view, views::ViewId::Split);
}

TEST_F(TerminalInput, APasteReachesTheSettingsScreen) {
  auto term = terminal(80, 24);
  app.open_settings();
  testing_support::open_overlay<app::SettingsState>(app).selected = 4;  // the Ostrel key
  // The space and the newline are dropped, and q lands in the buffer instead of quitting. The
  // paste itself starts the editing.
  EXPECT_TRUE(app::take_input(app, *term, tui::PasteEvent{" key q\n"}));
  EXPECT_TRUE(testing_support::open_overlay<app::SettingsState>(app).editing);
  EXPECT_EQ(testing_support::open_overlay<app::SettingsState>(app).buffer, "keyq");
}

TEST_F(TerminalInput, CtrlLRepaintsEverythingInEveryMode) {
  auto term = terminal(40, 10);
  // Draws the same single x each time and empties `written` first, so only the bytes of this draw
  // are seen.
  const auto paint = [&] {
    written.clear();
    ASSERT_TRUE(term->draw([](tui::Frame& f) { f.buffer().set_string(0, 0, "x", {}); }));
  };
  // The first draw puts the x on the terminal; the second has nothing to change. Later output can
  // then only come from ctrl-l.
  paint();
  paint();
  EXPECT_EQ(written, "") << "an unchanged frame writes nothing";
  for (bool settings : {false, true}) {
    if (settings) {
      app.open_settings();
    } else {
      app.overlay.close();
    }
    EXPECT_TRUE(app::take_input(app, *term, char_key(U'l', Mods::Ctrl)));
    paint();
    // This sequence erases the whole display. Since paint() empties `written` first, it must be
    // sent with the draw that follows ctrl-l.
    EXPECT_NE(written.find("\x1b[2J"), std::string::npos) << "cleared";
    EXPECT_NE(written.find('x'), std::string::npos) << "drawn again";
    EXPECT_EQ((app.overlay.get<app::SettingsState>() != nullptr), settings);
  }
}

TEST_F(TerminalInput, TooSmallATerminalListensOnlyToTheQuittingKeys) {
  // One column below the smallest usable width of 30, with height to spare: one short side is
  // enough.
  auto small = terminal(29, 24);
  app.view = views::ViewId::Split;
  const tui::KeyEvent keys[] = {char_key(testing_support::view_digit(views::ViewId::News)),
                                char_key(U's'), char_key(U'j'), named_key(Kind::Tab)};
  for (const auto& key : keys) {
    EXPECT_TRUE(app::take_input(app, *small, key));
  }
  EXPECT_TRUE(app::take_input(app, *small, tui::PasteEvent{"x"}));
  EXPECT_EQ(app.view, views::ViewId::Split);
  EXPECT_EQ(app.watchlist.selected, 0u);
  EXPECT_FALSE((app.overlay.get<app::SettingsState>() != nullptr));

  // q and Esc quit here even where they would not (the settings screen takes Esc as "close").
  app.open_settings();
  // Here the width is ample and the height is one row short of 8.
  auto low = terminal(80, 7);
  EXPECT_FALSE(app::take_input(app, *low, named_key(Kind::Esc)));
  EXPECT_FALSE(app::take_input(app, *low, char_key(U'q')));
  EXPECT_FALSE(app::take_input(app, *low, char_key(U'c', Mods::Ctrl)));
  // At the smallest usable size keys work as usual again.
  auto fits = terminal(30, 8);
  // The same Esc that quit at 80 by 7 now closes the settings.
  EXPECT_TRUE(app::take_input(app, *fits, named_key(Kind::Esc)));
  EXPECT_FALSE((app.overlay.get<app::SettingsState>() != nullptr));
}

}  // namespace
