// What editing and finding in the watchlist show: the footer's prompts and the sorted column's
// mark in the header row.

#include <gtest/gtest.h>

#include <string>

#include "frame_support.hpp"
#include "support/test_app.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::render_view;
using frame_test::trimmed_row;
using testing_support::char_key;
using testing_support::named_key;
using testing_support::TestApp;
using Kind = tui::KeyCode::Kind;

// Each key must be taken by the app. A failed ASSERT leaves only this helper, so the calling test
// goes on. The cast handles one byte at a time, so `keys` has to be ASCII.
void type(app::App& app, std::string_view keys) {
  for (char c : keys) ASSERT_TRUE(app.handle_key(char_key(static_cast<char32_t>(c))));
}

TEST(WatchlistFooter, ThePromptsReplaceTheHints) {
  struct Case {
    const char* keys;
    std::string footer;
  };
  // Case is kept as typed: after `a` opens the prompt, `Ts` stays `Ts`.
  const Case cases[] = {
      {"aTs", " add symbol: Ts▏  ⏎ add · esc cancel"},
      {"jd", " remove MSFT? y/n"},
      {"/ms", " filter: ms▏  ⏎ keep · esc clear"},
  };
  for (const Case& c : cases) {
    TestApp t;
    type(*t.app, c.keys);
    const auto buf = draw_screen(*t.app, 80, 24);
    EXPECT_EQ(trimmed_row(buf, 23), c.footer) << c.keys;
  }
}

TEST(WatchlistFooter, AKeptFilterGoesBeforeTheHintsAndAFailedSaveWhereErrorsGo) {
  TestApp t;
  type(*t.app, "/ms");
  ASSERT_TRUE(t.app->handle_key(named_key(Kind::Enter)));
  auto footer = trimmed_row(draw_screen(*t.app, 80, 24), 23);
  EXPECT_TRUE(footer.starts_with(" filter: ms · q quit")) << footer;

  // The notice is set by hand, so no save has to fail here.
  t.app->notice = "could not save the watchlist: denied";
  footer = trimmed_row(draw_screen(*t.app, 80, 24), 23);
  EXPECT_TRUE(footer.starts_with(" filter: ms ·")) << footer;
  EXPECT_NE(footer.find("  could not save the watchlist: denied"), std::string::npos) << footer;
}

// Of 60 characters the last 39 stay, 9 X and 30 Y, and with the ellipsis they fill 40 columns.
TEST(WatchlistFooter, LongTypedTextShowsItsEnd) {
  TestApp t;
  type(*t.app, "a");
  testing_support::open_overlay<app::Prompt>(*t.app).text =
      std::string(30, 'X') + std::string(30, 'Y');
  const auto footer = trimmed_row(draw_screen(*t.app, 80, 24), 23);
  EXPECT_EQ(footer, " add symbol: …" + std::string(9, 'X') + std::string(30, 'Y') +
                        "▏  ⏎ add · esc cancel");
}

TEST(WatchlistHeader, TheSortedColumnIsMarked) {
  struct Case {
    config::SortOrder sort;
    int width;
    std::string header;
  };
  // List order has no mark. A mark widens its title by two columns: `Price ▼` starts two columns
  // earlier so that its right edge stays put, while `Symbol ▲` grows to the right. At width 36 the
  // Δ column is gone.
  const Case cases[] = {
      {config::SortOrder::List, 80, "Symbol            Price          Δ        Δ%"},
      {config::SortOrder::Symbol, 80, "Symbol ▲          Price          Δ        Δ%"},
      {config::SortOrder::Price, 80, "Symbol          Price ▼          Δ        Δ%"},
      {config::SortOrder::ChangeFalling, 80, "Symbol            Price          Δ      Δ% ▼"},
      {config::SortOrder::ChangeRising, 80, "Symbol            Price          Δ      Δ% ▲"},
      // The Split view's narrow table still has its Δ% column.
      {config::SortOrder::ChangeFalling, 36, "Symbol          Price      Δ% ▼"},
  };
  // The order is set directly on the watchlist, and the table is drawn alone in 8 rows, where row
  // 1 holds the titles.
  for (const Case& c : cases) {
    TestApp t;
    t.app->watchlist.sort = c.sort;
    const auto buf = render_view(views::ViewId::Table, *t.app, c.width, 8);
    const std::string row = trimmed_row(buf, 1);
    EXPECT_NE(row.find(c.header), std::string::npos)
        << config::sort_name(c.sort) << " at " << c.width << ": " << row;
  }
}

}  // namespace
