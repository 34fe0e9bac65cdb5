/*
 * Draws the whole screen, or one view alone, into a buffer of cells and checks the text, colours
 * and modifiers of the header, the footer and the split panels. Tests built on the fixture edit
 * the state of its app directly, and the next draw shows the edit. Text is compared as rows; a
 * style is read from one cell, often found by searching its row for the text there. The last tests
 * draw nothing: they hold the footer hints against the view table and check how hints are joined
 * and text is shortened.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "frame_support.hpp"
#include "support/env.hpp"
#include "support/test_app.hpp"
#include "support/view_tabs.hpp"
#include "ui/split.hpp"
#include "ui/ui.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::has_modifier;
using frame_test::text_at;
using frame_test::trimmed_row;
using testing_support::FIRST_VIEW;
using testing_support::TestApp;
using testing_support::titled_tab;
using tui::Modifier;

// `app` refers into `t`, so `t` has to stay declared before it. The constructor installs `theme`
// in the app, which lets the tests compare a cell's colour with the fixture's own copy.
struct ScreenFixture : ::testing::Test {
  TestApp t;
  app::App& app = *t.app;
  theme::Theme theme = distinct_theme();

  ScreenFixture() { app.theme = theme; }
};

// The column where `needle` starts in row y (in cells), or -1.
int column_of(const tui::Buffer& buf, int y, std::string_view needle) {
  // Joins cell symbols from x until they hold as many bytes as `needle`, so the result counts
  // cells although the comparison is by bytes. In " ostrel-tui · yahoo" the needle "· yahoo" is
  // eight bytes in seven cells and is found at cell 12.
  for (int x = 0; x < buf.area().width; ++x) {
    std::string rest;
    for (int i = x; i < buf.area().width && rest.size() < needle.size(); ++i) {
      rest += buf.at(i, y).symbol();
    }
    if (rest.starts_with(needle)) return x;
  }
  return -1;
}

TEST_F(ScreenFixture, HeaderBeforeTheFirstUpdate) {
  app.news.enabled = false;
  const auto buf = draw_screen(app, 160, 10);
  EXPECT_EQ(trimmed_row(buf, 0), " ostrel-tui · yahoo " + testing_support::view_tabs() +
                                     " · ostrel: no key (s) · loading… · 5m");
  EXPECT_EQ(buf.at(1, 0).fg, theme.accent);
  EXPECT_TRUE(has_modifier(buf.at(1, 0), Modifier::Bold));
  EXPECT_TRUE(has_modifier(buf.at(column_of(buf, 0, "· yahoo"), 0), Modifier::Dim));

  // The current view's tab stands out; the others are dim.
  ASSERT_EQ(app.view, FIRST_VIEW);
  const int current = column_of(buf, 0, titled_tab(FIRST_VIEW));
  EXPECT_EQ(buf.at(current + 1, 0).fg, theme.accent_text);
  EXPECT_EQ(buf.at(current + 1, 0).bg, theme.accent);
  const int other = column_of(buf, 0, titled_tab(views::step_view(FIRST_VIEW, 1)));
  EXPECT_TRUE(has_modifier(buf.at(other + 1, 0), Modifier::Dim));
  EXPECT_EQ(buf.at(other + 1, 0).bg, tui::Color::reset());
}

TEST_F(ScreenFixture, HeaderAfterAnUpdateWithAKey) {
  testing_support::ScopedEnv env;
  // The header prints local time, so the zone is fixed, and `tzset` makes the C library read the
  // new TZ. The update time below lies 72,007 seconds after a UTC midnight, which is 20:00:07.
  env.set("TZ", "UTC");
  tzset();
  app.news.enabled = true;
  app.view = views::ViewId::Chart;
  // The header ends with the chart's interval: 5m in the test above, 1d once it is changed here.
  app.chart.interval = market::Interval::D1;
  app.board.last_update =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'722'456'007));
  const auto buf = draw_screen(app, 160, 10);
  const std::string header = trimmed_row(buf, 0);
  EXPECT_TRUE(header.ends_with(" · ostrel ✓ · upd 20:00:07 · 1d")) << header;
  const int chart = column_of(buf, 0, titled_tab(views::ViewId::Chart));
  EXPECT_EQ(buf.at(chart + 1, 0).bg, theme.accent);
  EXPECT_EQ(buf.at(column_of(buf, 0, titled_tab(FIRST_VIEW)) + 1, 0).bg, tui::Color::reset());
}

TEST_F(ScreenFixture, FooterShowsEachViewsHintsWithTheLiveKeyMap) {
  struct Case {
    views::ViewId view;
    std::string footer;
  };
  // At 160 columns each of these lines fits whole. At 80 columns the footer drops some of the
  // hints, so a narrower screen would not show the complete lists.
  const std::vector<Case> defaults{
      {views::ViewId::Split,
       " q quit · tab/1-9 view · ↑↓ select · f scope · c/m/i chart · t interval · r refresh"
       " · s settings · ? help"},
      {views::ViewId::News,
       " q quit · ↑↓ article · ←→ ticker · ⏎ open · v card · x layout · f scope · +- score"
       " · r refresh · ? help"},
      {views::ViewId::Table,
       " q quit · tab/1-9 view · ↑↓ select · t interval · r refresh · s settings · ? help"},
      {views::ViewId::Chart,
       " q quit · tab/1-9 view · ↑↓ select · c style · m sma · i rsi · t interval · r refresh"
       " · s settings · ? help"},
      {views::ViewId::Insider,
       " q quit · 1-9 view · ↑↓ article · ←→ ticker · ⏎ open · v card · +- size · r refresh"
       " · s settings · ? help"},
  };
  for (const auto& c : defaults) {
    app.view = c.view;
    const auto buf = draw_screen(app, 160, 10);
    EXPECT_EQ(trimmed_row(buf, 9), c.footer);
    EXPECT_TRUE(has_modifier(buf.at(1, 9), Modifier::Dim));
  }

  // A second app is built because the keys are changed in its setup. Only one key of the chart
  // hint is remapped, which shows that each action's key is looked up separately: c/m/i becomes
  // c/m/f4. Letters are joined with a slash, while the default arrows stand together as ↑↓.
  TestApp remapped({.adjust = [](app::AppSetup& setup) {
    auto& keys = setup.resolved.keymap;
    keys.set_keys(keymap::Action::Quit, {keymap::KeyCombo::character('x')});
    keys.set_keys(keymap::Action::Up, {keymap::KeyCombo::character('w')});
    keys.set_keys(keymap::Action::Down, {keymap::KeyCombo::character('z')});
    keys.set_keys(keymap::Action::ToggleRsi, {keymap::KeyCombo::function(4)});
  }});
  remapped.app->view = views::ViewId::Split;
  EXPECT_EQ(trimmed_row(draw_screen(*remapped.app, 160, 10), 9),
            " x quit · tab/1-9 view · w/z select · f scope · c/m/f4 chart · t interval"
            " · r refresh · s settings · ? help");
}

TEST_F(ScreenFixture, OverlaysTakeTheFooter) {
  app.overlay.show(app::KeyHelp{});
  EXPECT_EQ(trimmed_row(draw_screen(app, 120, 30), 29),
            " ↑↓/jk scroll · pgup/pgdn page · esc/? close");
  app.open_settings();  // in place of the help
  EXPECT_EQ(trimmed_row(draw_screen(app, 120, 30), 29),
            " ↑↓ move · ←→ change · enter edit/save · esc close");
}

TEST_F(ScreenFixture, FooterAppendsOneErrorCutTo120Characters) {
  app.view = views::ViewId::Table;
  // The hints are taken from `footer_line` itself, so this test depends only on where the error
  // starts and how it is cut, not on the wording of the hints.
  const std::string hints =
      footer_line(ui::view(views::ViewId::Table).hints(), app.resolved.keymap);
  app.board.symbol_errors["MSFT"] = "HTTP 500: " + std::string(300, 'x');
  auto buf = draw_screen(app, 300, 10);
  const int at = column_of(buf, 9, "  MSFT: HTTP 500: xxx");
  ASSERT_GT(at, 0);
  EXPECT_EQ(text_at(buf, 0, 9, at), hints);
  // The limit of 120 includes the two leading spaces and the ellipsis: 2 + 16 for "MSFT: HTTP 500:
  // " + 101 + 1. The 121st cell must be blank, and the screen is 300 wide, so the cut comes from
  // the limit and not from the edge.
  const std::string error = text_at(buf, at, 9, 121);
  EXPECT_EQ(error, "  MSFT: HTTP 500: " + std::string(101, 'x') + "… ");
  EXPECT_EQ(buf.at(at + 2, 9).fg, theme.error);
  EXPECT_TRUE(has_modifier(buf.at(at + 2, 9), Modifier::Bold));

  // Whatever the service sent, no control character reaches a cell.
  app.board.symbol_errors["MSFT"] = "bad\x1b[2Jreply\x07";
  buf = draw_screen(app, 300, 10);
  for (int x = 0; x < 300; ++x) {
    // Where `char` is signed, the bytes of "·" or "↑" would be negative and fail the comparison
    // without the cast.
    for (char c : buf.at(x, 9).symbol()) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
  }
  EXPECT_NE(column_of(buf, 9, "[2Jreply"), -1);
}

TEST_F(ScreenFixture, SplitDropsTheNewsPanelBelowSixteenLines) {
  app.news.enabled = false;  // the panel shows its key text
  auto buf = frame_test::render_view(views::ViewId::Split, app, 100, 12);
  EXPECT_EQ(text_at(buf, 0, 11, 1), "└");  // the watchlist takes the whole height
  EXPECT_EQ(text_at(buf, 45, 0, 1), "┌");  // the chart the right 55 %
  EXPECT_EQ(text_at(buf, 44, 0, 1), "┐");

  // Sixteen lines are the first height with the panel: the watchlist's bottom border moves up to
  // row 7 and the news begins on row 8.
  buf = frame_test::render_view(views::ViewId::Split, app, 100, 16);
  EXPECT_EQ(text_at(buf, 0, 7, 1), "└");
  EXPECT_EQ(text_at(buf, 0, 8, 1), "┌");  // the news panel under both
  EXPECT_EQ(text_at(buf, 99, 8, 1), "┐");
  EXPECT_EQ(ui::SplitView::kMinLinesForNews, 16);
}

// Whether an action whose effect depends on the view acts in a view with these traits, as the
// App decides it; every other action acts in every view.
bool acts_in(keymap::Action action, const views::ViewTraits& traits) {
  // An action missing from this switch counts as acting in every view. A new action that depends
  // on the view therefore needs a case here, or the test below cannot notice a misplaced hint for
  // it.
  switch (action) {
    case keymap::Action::ChartStyle:
    case keymap::Action::ToggleSma:
    case keymap::Action::ToggleRsi:
      return traits.chart_panel;
    case keymap::Action::CycleLayout:
      return traits.news_layout;
    case keymap::Action::CycleScope:
      // `feed` is optional, and an empty one compares unequal to News. The scope needs the news
      // feed itself, while the score keys below accept any feed.
      return traits.feed == views::FeedKind::News;
    case keymap::Action::ScoreUp:
    case keymap::Action::ScoreDown:
      return traits.feed.has_value();
    case keymap::Action::Left:
    case keymap::Action::Right:
    case keymap::Action::Open:
    case keymap::Action::Card:
      return traits.navigates_articles;
    default:
      return true;
  }
}

// Each view's row in the table decides which keys act there, and its footer offers no other: a
// row that does not fit its view (two rows' answers swapped, a flag dropped) leaves a hint that
// does nothing.
TEST(Views, FootersOfferOnlyKeysTheirRowLetAct) {
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    SCOPED_TRACE(row.title);
    for (const ui::Hint& hint : ui::view(row.id).hints()) {
      // A hint made only of fixed key text has no actions, so it passes through without a check.
      for (keymap::Action action : hint.actions) {
        EXPECT_TRUE(acts_in(action, row)) << hint.label << ": " << keymap::action_name(action);
      }
    }
  }
}

TEST(FooterLine, FixedKeysAndActionLabels) {
  const keymap::Keymap keymap;
  // A hint with key text of its own is printed as given; one with an empty text gets its keys from
  // the key map, here the default one.
  const std::vector<ui::Hint> hints{
      {{}, "1-9", "view"},
      {{keymap::Action::ScoreUp, keymap::Action::ScoreDown}, "", "score"},
      {{keymap::Action::Left, keymap::Action::Right}, "", "ticker"},
  };
  EXPECT_EQ(ui::footer_line(hints, keymap), " 1-9 view · +- score · ←→ ticker");
  // The leading space belongs to the first hint: with no hints the line is empty.
  EXPECT_EQ(ui::footer_line({}, keymap), "");
}

TEST(Ellipsize, CountsCharactersNotBytesOrCells) {
  struct Case {
    std::string_view text;
    std::size_t max;
    std::string_view expected;
  };
  // `max` counts the ellipsis too, so "abcdef" at 4 keeps three letters. Zero means no limit, and
  // at 1 only the ellipsis is left. "日本語" is nine bytes and six cells but three characters, so it
  // passes uncut at 3.
  for (const auto& c : {
           Case{"abcdef", 4, "abc…"},
           Case{"abcd", 4, "abcd"},
           Case{"abcdef", 0, "abcdef"},
           Case{"", 3, ""},
           Case{"ab", 1, "…"},
           Case{"éééé", 3, "éé…"},
           Case{"日本語テキスト", 4, "日本語…"},
           Case{"日本語", 3, "日本語"},
       }) {
    EXPECT_EQ(ui::ellipsize(c.text, c.max), c.expected) << c.text << " / " << c.max;
  }
}

}  // namespace
