// Mouse reports as the terminal sends them, decoded and applied to a drawn screen: the clicks
// must land where the frame drew tabs, rows and overlays.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "frame_support.hpp"
#include "support/test_app.hpp"
#include "support/view_tabs.hpp"
#include "tui/input.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::text_at;
using testing_support::FIRST_VIEW;
using testing_support::tab_number;
using testing_support::TestApp;
using testing_support::TestAppOptions;

constexpr int kWidth = 80;
constexpr int kHeight = 24;

// The one event the bytes decode to.
tui::MouseEvent decode(const std::string& bytes) {
  tui::InputDecoder decoder;
  decoder.push(bytes);
  tui::Event event;
  EXPECT_EQ(decoder.next(event), tui::InputDecoder::Status::Event) << bytes;
  const auto* mouse = std::get_if<tui::MouseEvent>(&event);
  EXPECT_NE(mouse, nullptr) << bytes;
  return mouse ? *mouse : tui::MouseEvent{};
}

// SGR reports count columns and rows from 1.
std::string press_at(int column, int row) {
  return fmt::format("\x1b[<0;{};{}M", column + 1, row + 1);
}
std::string wheel(bool down) { return fmt::format("\x1b[<{};10;10M", down ? 65 : 64); }

// Where `text` starts on screen line `y`, or -1.
int column_of(const tui::Buffer& buf, int y, const std::string& text) {
  for (int x = 0; x + static_cast<int>(text.size()) <= buf.area().width; ++x) {
    if (text_at(buf, x, y, static_cast<int>(text.size())) == text) return x;
  }
  return -1;
}

// The screen line on which `text` appears, or -1.
int line_of(const tui::Buffer& buf, const std::string& text) {
  for (int y = 0; y < buf.area().height; ++y) {
    if (column_of(buf, y, text) >= 0) return y;
  }
  return -1;
}

struct Mouse : ::testing::Test {
  TestApp t{TestAppOptions{.symbols = {"AAPL", "MSFT", "NVDA", "TSLA"}, .adjust = nullptr}};
  app::App& app = *t.app;

  tui::Buffer draw() { return draw_screen(app, kWidth, kHeight); }
  void send(const std::string& bytes) {
    app.handle_mouse(decode(bytes));
    draw();
  }
  // Where the view's tab starts on the header, or -1. At 80 columns an inactive tab may read as
  // its number alone.
  static int tab_column(const tui::Buffer& screen, views::ViewId id) {
    const int x = column_of(screen, 0, fmt::format("{}:{}", tab_number(id), views::view_title(id)));
    if (x >= 0) return x;
    const int number = column_of(screen, 0, fmt::format(" {} ", tab_number(id)));
    return number >= 0 ? number + 1 : -1;
  }
};

TEST_F(Mouse, AClickOnATabSwitchesToItsView) {
  app.view = FIRST_VIEW;
  const auto buf = draw();
  // Every tab from the last to the first, so that each click moves to another view.
  for (std::size_t i = views::VIEW_COUNT; i-- > 0;) {
    const auto id = static_cast<views::ViewId>(i);
    SCOPED_TRACE(views::view_title(id));
    const int x = tab_column(draw(), id);
    ASSERT_GE(x, 0);
    send(press_at(x + 1, 0));
    EXPECT_EQ(app.view, id);
  }
  // A release, or a press elsewhere on the header, switches nothing.
  send(fmt::format("\x1b[<0;{};1m", tab_column(buf, testing_support::LAST_VIEW) + 1));
  send(press_at(2, 0));
  EXPECT_EQ(app.view, FIRST_VIEW);
}

TEST_F(Mouse, AClickOnATableRowSelectsItInTheTableAndSplitViews) {
  for (auto id : {views::ViewId::Table, views::ViewId::Split}) {
    app.view = id;
    app.watchlist.selected = 0;
    const auto buf = draw();
    const int y = line_of(buf, "NVDA");
    ASSERT_GT(y, 0);
    send(press_at(column_of(buf, y, "NVDA"), y));
    ASSERT_NE(app.watchlist.selected_symbol(), nullptr);
    EXPECT_EQ(*app.watchlist.selected_symbol(), "NVDA");
    // The header row and the border select nothing.
    send(press_at(column_of(buf, y, "NVDA"), line_of(buf, "Symbol")));
    send(press_at(column_of(buf, y, "NVDA"), line_of(buf, "Symbol") - 1));
    EXPECT_EQ(*app.watchlist.selected_symbol(), "NVDA");
  }
}

TEST_F(Mouse, TheWheelMovesTheSelection) {
  app.view = views::ViewId::Table;
  draw();
  send(wheel(true));
  send(wheel(true));
  EXPECT_EQ(*app.watchlist.selected_symbol(), "NVDA");
  send(wheel(false));
  EXPECT_EQ(*app.watchlist.selected_symbol(), "MSFT");
}

TEST_F(Mouse, AClickOnAnArticleRowSelectsIt) {
  app.view = views::ViewId::News;
  t.deliver(testing_support::feed_page("AAPL", {"u0", "u1", "u2"}, std::nullopt, 7));
  app.news.feeds.at("AAPL").articles[2].original.title = "Third headline";
  const auto buf = draw();
  const int y = line_of(buf, "Third headline");
  ASSERT_GT(y, 0);
  send(press_at(column_of(buf, y, "Third headline"), y));
  EXPECT_EQ(app.news.article, 2u);
}

TEST_F(Mouse, OverlaysScrollWithTheWheelAndCloseOnAClickOutside) {
  app.overlay.show(app::KeyHelp{});
  draw();
  ASSERT_TRUE(app.screen.overlay.has_value());
  send(wheel(true));
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, 3);
  EXPECT_EQ(app.watchlist.selected, 0u);  // the list behind does not move
  // Inside the window a click changes nothing.
  send(press_at(app.screen.overlay->x + 2, app.screen.overlay->y + 2));
  EXPECT_TRUE((app.overlay.get<app::KeyHelp>() != nullptr));
  send(press_at(0, kHeight - 1));
  EXPECT_FALSE((app.overlay.get<app::KeyHelp>() != nullptr));
}

TEST_F(Mouse, AnOpenPromptIgnoresTheMouse) {
  app.view = views::ViewId::Table;
  const auto buf = draw();
  ASSERT_TRUE(app.handle_key(testing_support::char_key(U'a')));
  send(wheel(true));
  const int tab = tab_column(buf, FIRST_VIEW);
  ASSERT_GE(tab, 0);
  send(press_at(tab + 1, 0));
  EXPECT_EQ(app.view, views::ViewId::Table);
  EXPECT_EQ(app.watchlist.selected, 0u);
  EXPECT_EQ(testing_support::open_overlay<app::Prompt>(app).kind, app::PromptKind::Add);
}

}  // namespace
