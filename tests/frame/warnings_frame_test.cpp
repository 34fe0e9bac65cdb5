// The warnings about the settings are seen inside the program: the footer counts them until they
// are listed, and their window lists each one in full, wrapped, scrolling no farther than its end.

#include <gtest/gtest.h>

#include <string>

#include "frame_support.hpp"
#include "support/test_app.hpp"

namespace {

using frame_test::draw_screen;
using testing_support::char_key;
using testing_support::named_key;
using testing_support::TestApp;
using testing_support::TestAppOptions;

std::unique_ptr<TestApp> app_with(std::vector<std::string> warnings) {
  return std::make_unique<TestApp>(
      TestAppOptions{.adjust = [warnings](app::AppSetup& s) { s.resolved.warnings = warnings; }});
}

std::string screen_text(const tui::Buffer& buf) {
  std::string text;
  for (int y = 0; y < buf.area().height; ++y) text += buf.row_text(y) + "\n";
  return text;
}

std::string last_row(const tui::Buffer& buf) { return buf.row_text(buf.area().height - 1); }

}  // namespace

TEST(WarningsFrame, TheFooterCountsThemUntilTheyAreListed) {
  const std::string evrey = "unknown key `evrey` (did you mean `every`?)";
  const std::string mouse = "[ui] mouse: expected true or false, found \"no\"; using the default";
  auto t = app_with({evrey, mouse});
  EXPECT_NE(last_row(draw_screen(*t->app, 120, 30)).find("2 config warnings · W lists them"),
            std::string::npos)
      << last_row(draw_screen(*t->app, 120, 30));

  ASSERT_TRUE(t->app->handle_key(char_key(U'W')));
  const auto listed = screen_text(draw_screen(*t->app, 120, 30));
  EXPECT_NE(listed.find("• " + evrey), std::string::npos) << listed;
  EXPECT_NE(listed.find("• " + mouse), std::string::npos) << listed;
  EXPECT_NE(listed.find(" Warnings "), std::string::npos) << listed;

  ASSERT_TRUE(t->app->handle_key(named_key(tui::KeyCode::Kind::Esc)));
  EXPECT_EQ(t->app->overlay.get<app::WarningsWindow>(), nullptr);
  EXPECT_EQ(last_row(draw_screen(*t->app, 120, 30)).find("config warning"), std::string::npos);

  // One is counted in the singular; none gives no count, and the window says so.
  auto one = app_with({evrey});
  EXPECT_NE(last_row(draw_screen(*one->app, 120, 30)).find("1 config warning · W lists it"),
            std::string::npos);
  auto none = app_with({});
  EXPECT_EQ(last_row(draw_screen(*none->app, 120, 30)).find("config warning"), std::string::npos);
  ASSERT_TRUE(none->app->handle_key(char_key(U'W')));
  EXPECT_NE(screen_text(draw_screen(*none->app, 120, 30)).find("No warnings"), std::string::npos);
}

TEST(WarningsFrame, ALongListScrollsToItsEndAndNoFarther) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("[theme] slot" + std::to_string(i) + ": unknown");
  auto t = app_with(many);
  ASSERT_TRUE(t->app->handle_key(char_key(U'W')));
  EXPECT_EQ(screen_text(draw_screen(*t->app, 80, 24)).find("slot39"), std::string::npos);
  for (int i = 0; i < 100; ++i) t->app->handle_key(char_key(U'j'));
  const auto end = screen_text(draw_screen(*t->app, 80, 24));
  EXPECT_NE(end.find("slot39: unknown"), std::string::npos) << end;
  // Held at the end, so one step back moves at once.
  const auto scroll = t->app->overlay.get<app::WarningsWindow>()->scroll;
  EXPECT_LT(scroll, 40);
  t->app->handle_key(char_key(U'k'));
  EXPECT_EQ(t->app->overlay.get<app::WarningsWindow>()->scroll, scroll - 1);
}
