#include "ui/help.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frame_support.hpp"
#include "support/test_app.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::has_modifier;
using frame_test::text_at;
using testing_support::TestApp;
using tui::Modifier;

std::string line_text(const tui::Line& line) {
  std::string out;
  for (const auto& span : line.spans) out += span.content;
  return out;
}

TEST(HelpLine, ThreeColumnsPaddedByCharacters) {
  const tui::Line line = ui::help::help_line("↑ k", "move up", "up");
  ASSERT_EQ(line.spans.size(), 3u);
  EXPECT_EQ(line.spans[0].content, " ↑ k        ");
  EXPECT_EQ(line.spans[1].content, "move up" + std::string(32, ' '));
  EXPECT_EQ(line.spans[2].content, "up");
  EXPECT_TRUE(tui::contains(line.spans[2].style.add_modifier, Modifier::Dim));
  EXPECT_FALSE(line.spans[0].style.fg.has_value());
  EXPECT_FALSE(line.spans[1].style.fg.has_value());
}

TEST(HelpLines, TheTableWithTheKeysBoundNow) {
  keymap::Keymap keymap;
  keymap.set_keys(keymap::Action::Help,
                  {keymap::KeyCombo::function(1), keymap::KeyCombo::character('?')});
  const auto accent = tui::Color::indexed(9);
  const auto lines = ui::help::help_lines(keymap, accent);
  ASSERT_EQ(lines.size(), 55u);
  EXPECT_EQ(line_text(lines[0]), "Global");
  EXPECT_EQ(lines[0].spans[0].style.fg, accent);
  EXPECT_TRUE(tui::contains(lines[0].spans[0].style.add_modifier, Modifier::Bold));
  EXPECT_EQ(line_text(lines[1]), " f1 ?       this help" + std::string(30, ' ') + "help");
  EXPECT_EQ(line_text(lines[8]), " 1-9        jump to a view" + std::string(25, ' '));
  EXPECT_EQ(line_text(lines[12]), "");
  EXPECT_EQ(line_text(lines[13]), "Navigate");
  EXPECT_EQ(line_text(lines[23]), "News & Insider");
  EXPECT_EQ(line_text(lines[29]), "Chart");
  EXPECT_EQ(line_text(lines[34]), " T          previous range and interval preset     prev_preset");
  // The terminal's own keys come last, after the table above, unchanged.
  EXPECT_EQ(line_text(lines[35]), "");
  EXPECT_EQ(line_text(lines[36]), "Terminal");
  EXPECT_EQ(line_text(lines[37]), " ctrl-z     suspend (fg resumes)" + std::string(19, ' '));
  EXPECT_EQ(line_text(lines[38]), " ctrl-l     redraw the whole screen" + std::string(16, ' '));
  // The watchlist's own keys follow in sections of their own.
  EXPECT_EQ(line_text(lines[39]), "");
  EXPECT_EQ(line_text(lines[40]), "Watchlist");
  EXPECT_EQ(line_text(lines[41]), " a          add symbols (several: commas)          add_symbol");
  EXPECT_EQ(line_text(lines[42]),
            " d delete   remove the selected symbol             remove_symbol");
  EXPECT_EQ(line_text(lines[44]),
            " J shift-↓  move the selected symbol down          move_symbol_down");
  EXPECT_EQ(line_text(lines[45]), " S          sort: list, symbol, change, price      sort");
  EXPECT_EQ(line_text(lines[47]), "");
  EXPECT_EQ(line_text(lines[48]), "Lists");
  EXPECT_EQ(line_text(lines[49]), " home g     first row" + std::string(30, ' ') + "first");
  EXPECT_EQ(line_text(lines[51]),
            " mouse      click a tab or row; wheel moves" + std::string(8, ' '));
  EXPECT_EQ(line_text(lines[52]), "");
  EXPECT_EQ(line_text(lines[53]), "Alerts");
  EXPECT_EQ(line_text(lines[54]), " A          price alert for the selected row       alert");
}

TEST(HelpLines, TheWatchlistKeysShowTheirRebinding) {
  keymap::Keymap keymap;
  keymap.set_keys(keymap::Action::AddSymbol, {keymap::KeyCombo::character('+')});
  keymap.set_keys(keymap::Action::Alert, {keymap::KeyCombo::character('!')});
  const auto lines = ui::help::help_lines(keymap, tui::Color::indexed(1));
  EXPECT_EQ(line_text(lines[41]), " +          add symbols (several: commas)          add_symbol");
  EXPECT_EQ(line_text(lines[54]), " !          price alert for the selected row       alert");
}

TEST(HelpLines, EveryActionOnceAndNothingElseBound) {
  std::array<int, keymap::ACTION_COUNT> listed{};
  for (const ui::help::Entry& entry : ui::help::HELP) {
    if (entry.kind == ui::help::Entry::Kind::Bound)
      ++listed[static_cast<std::size_t>(entry.action)];
  }
  for (keymap::Action action : keymap::ALL_ACTIONS) {
    EXPECT_EQ(listed[static_cast<std::size_t>(action)], 1) << keymap::action_name(action);
  }
}

struct HelpWindow : ::testing::Test {
  TestApp t;
  app::App& app = *t.app;
  theme::Theme theme = distinct_theme();

  HelpWindow() {
    app.theme = theme;
    app.overlay.show(app::KeyHelp{});
  }
};

TEST_F(HelpWindow, CentredAndScrollClampedInATwentyLineFrame) {
  app.overlay.get<app::KeyHelp>()->scroll = 50;
  const auto buf = draw_screen(app, 80, 20);
  // 66 x 18 window at (7, 1); 16 inner lines of 55, so the scroll stops at 39.
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, 39);
  EXPECT_EQ(text_at(buf, 7, 1, 7), "┌ Keys ");
  EXPECT_EQ(buf.at(8, 1).fg, theme.accent);
  EXPECT_EQ(buf.at(7, 1).fg, theme.border);
  EXPECT_EQ(text_at(buf, 72, 1, 1), "┐");
  // At the end of the list only lines above are hidden.
  EXPECT_EQ(text_at(buf, 7, 18, 60),
            "└ ↑ more · remap: [keybindings] in config.toml · esc close ─");
  EXPECT_TRUE(has_modifier(buf.at(9, 18), Modifier::Dim));
  EXPECT_EQ(text_at(buf, 72, 18, 1), "┘");
  EXPECT_EQ(text_at(buf, 6, 10, 1), " ");  // nothing of the window outside it
  // Scrolled by 39: the Watchlist heading below the first line, the last line of the table at
  // the bottom.
  EXPECT_EQ(text_at(buf, 8, 3, 9), "Watchlist");
  EXPECT_EQ(text_at(buf, 8, 17, 64),
            " A          price alert for the selected row       alert" + std::string(8, ' '));

  // A smaller offset is left as it is.
  app.overlay.get<app::KeyHelp>()->scroll = 3;
  EXPECT_EQ(text_at(draw_screen(app, 80, 20), 7, 18, 11), "└ ↑↓ more ·");
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, 3);
}

TEST_F(HelpWindow, At80x24TheBorderSaysMoreLiesBelow) {
  const auto buf = draw_screen(app, 80, 24);
  EXPECT_EQ(text_at(buf, 7, 22, 59), "└ ↓ more · remap: [keybindings] in config.toml · esc close ");
  EXPECT_TRUE(has_modifier(buf.at(9, 22), Modifier::Dim));

  // Everything in view: no cue.
  const auto tall = draw_screen(app, 100, 60);
  bool plain_border = false;
  for (int y = 0; y < 60; ++y) {
    plain_border |=
        text_at(tall, 17, y, 51) == "└ remap: [keybindings] in config.toml · esc close ─";
  }
  EXPECT_TRUE(plain_border);
}

TEST_F(HelpWindow, TallFrameShowsEverythingWithoutScroll) {
  app.overlay.get<app::KeyHelp>()->scroll = 7;
  const auto buf = draw_screen(app, 100, 60);
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, 0);
  // 66 x 58 centred in 100 x 60.
  EXPECT_EQ(text_at(buf, 17, 1, 1), "┌");
  EXPECT_EQ(text_at(buf, 18, 2, 6), "Global");
  EXPECT_EQ(text_at(buf, 17, 58, 1), "└");
}

TEST_F(HelpWindow, TinyFramesDrawWithoutFailing) {
  // Under 5 columns the window has width 0: it clears nothing and draws nothing (only the
  // footer's hints change).
  const auto with_help = draw_screen(app, 4, 20);
  EXPECT_EQ(ui::help::window_area(with_help.area(), 39).width, 0);
  app.overlay.close();
  const auto without = draw_screen(app, 4, 20);
  for (int y = 0; y < 19; ++y) EXPECT_EQ(with_help.row_text(y), without.row_text(y)) << y;

  // Every view under each overlay, in frames too small for them: the windows shrink to
  // nothing; the header keeps its shortest form as far as it fits, the footer the way out.
  for (const bool settings : {false, true}) {
    for (std::size_t v = 0; v < views::VIEW_COUNT; ++v) {
      app.view = static_cast<views::ViewId>(v);
      for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {5, 3}, {20, 2}}) {
        if (settings) {
          app.open_settings();
        } else {
          app.overlay.show(app::KeyHelp{});
        }
        const auto buf = draw_screen(app, w, h);
        if (w == 20) EXPECT_EQ(buf.row_text(0).substr(0, 9), " yahoo  1");
        if (w == 20 && settings) EXPECT_EQ(buf.row_text(1), " ↑↓ move · esc close");
      }
    }
  }
}

}  // namespace
