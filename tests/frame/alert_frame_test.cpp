// What alerts show: the mark after a fired symbol (rows without a fired alert read as before),
// the fired alert in the footer, and the alert window over the screen.

#include <gtest/gtest.h>

#include <string>

#include "frame_support.hpp"
#include "support/test_app.hpp"
#include "util/utf8.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::render_view;
using frame_test::ticker;
using frame_test::trimmed_row;
using testing_support::char_key;
using testing_support::TestApp;
using testing_support::TestAppOptions;

// An App whose AAPL and MSFT have alerts above 200; the theme's slots all differ.
std::unique_ptr<TestApp> alert_app(bool with_alerts = true) {
  auto t = std::make_unique<TestApp>(TestAppOptions{.adjust = [with_alerts](app::AppSetup& s) {
    if (with_alerts) s.resolved.alerts = {{"AAPL", {200.0, {}, {}}}, {"MSFT", {200.0, {}, {}}}};
  }});
  t->app->theme = distinct_theme();
  for (const auto& [symbol, price] : {std::pair{"AAPL", 210.0}, {"MSFT", 150.0}}) {
    t->deliver(poller::Data{symbol, ticker(symbol, price, 140.0, {140, 150, price})});
  }
  return t;
}

int row_of(const tui::Buffer& buf, std::string_view symbol) {
  for (int y = 0; y < buf.area().height; ++y) {
    if (buf.row_text(y).find(symbol) != std::string::npos) return y;
  }
  return -1;
}

}  // namespace

TEST(AlertFrame, AFiredSymbolIsMarkedInTheWarnColourAndOtherRowsReadAsBefore) {
  for (const int width : {80, 40}) {
    SCOPED_TRACE(width);
    auto with = alert_app();
    auto without = alert_app(false);
    const auto marked = render_view(views::ViewId::Table, *with->app, width, 10);
    const auto plain = render_view(views::ViewId::Table, *without->app, width, 10);

    const int aapl = row_of(marked, "AAPL");
    ASSERT_GE(aapl, 0);
    const std::string row = marked.row_text(aapl);
    const std::size_t at = row.find("AAPL !");
    ASSERT_NE(at, std::string::npos) << row;
    // The mark's cell: its column is the symbol's start plus five characters.
    const int column = static_cast<int>(util::char_count(row.substr(0, at))) + 5;
    EXPECT_EQ(marked.at(column, aapl).symbol(), "!");
    EXPECT_EQ(marked.at(column, aapl).fg, with->app->theme.warn);

    // MSFT's alert is set but has not fired; the header and MSFT read exactly as without alerts.
    const int msft = row_of(marked, "MSFT");
    EXPECT_EQ(marked.row_text(msft), plain.row_text(row_of(plain, "MSFT")));
    EXPECT_EQ(marked.row_text(1), plain.row_text(1));
  }
}

TEST(AlertFrame, TheFiredAlertIsInTheFooterAndTheWindowOverTheScreen) {
  auto t = alert_app();
  ASSERT_TRUE(t->app->announce_alerts());
  auto buf = draw_screen(*t->app, 80, 24);
  EXPECT_NE(trimmed_row(buf, 23).find("alert: AAPL above 200: 210.00"), std::string::npos)
      << trimmed_row(buf, 23);

  ASSERT_TRUE(t->app->handle_key(char_key(U'A')));
  ASSERT_TRUE(t->app->handle_key(char_key(U'9')));
  buf = draw_screen(*t->app, 80, 24);
  const int top = row_of(buf, "Alert AAPL");
  ASSERT_GE(top, 0);
  EXPECT_NE(buf.row_text(top + 1).find("▶ above (price)   2009▏"), std::string::npos)
      << buf.row_text(top + 1);
  EXPECT_NE(buf.row_text(top + 2).find("below (price)"), std::string::npos);
  EXPECT_NE(buf.row_text(top + 3).find("move (Δ% ±)"), std::string::npos);
  EXPECT_NE(buf.row_text(top + 6).find("enter save · del clear · esc cancel"), std::string::npos);

  // A click outside the window closes it; inside, it stays.
  ASSERT_TRUE(t->app->screen.overlay);
  const tui::Rect window = *t->app->screen.overlay;
  const auto click = [](int column, int row) {
    return tui::MouseEvent{.kind = tui::MouseEvent::Kind::Press,
                           .button = tui::MouseButton::Left,
                           .column = column,
                           .row = row};
  };
  t->app->handle_mouse(click(window.x + 2, window.y + 2));
  EXPECT_TRUE((t->app->overlay.get<app::AlertWindow>() != nullptr));
  t->app->handle_mouse(click(0, 0));
  EXPECT_FALSE((t->app->overlay.get<app::AlertWindow>() != nullptr));
}
