/*
 * Renders a titled panel into a 20 by 4 buffer and checks its corner glyph, title, colours and
 * bold against the theme that made it.
 */
#include <gtest/gtest.h>

#include "theme/presets.hpp"
#include "theme/theme.hpp"
#include "tui/testing.hpp"

TEST(ThemePanel, BordersTitleAndColoursFollowTheTheme) {
  theme::Theme theme = theme::presets::ALL[4].theme;  // dracula: RGB accent and border
  for (auto [line_set, corner] :
       {std::pair{theme::Borders::Rounded, "╭"}, std::pair{theme::Borders::Plain, "┌"}}) {
    theme.borders = line_set;
    auto buf = tui::testing::render(theme.panel_titled("Watchlist"), 20, 4);
    EXPECT_TRUE(buf.row_text(0).starts_with(std::string(corner) + "Watchlist")) << buf.row_text(0);
    EXPECT_EQ(buf.at(0, 2).fg, theme.border);
    // Column 19, row 3 is the bottom-right corner, so the border colour is checked on the far
    // edges too.
    EXPECT_EQ(buf.at(19, 3).fg, theme.border);
    EXPECT_EQ(buf.at(1, 0).fg, theme.accent);
    EXPECT_TRUE(tui::contains(buf.at(1, 0).modifier, tui::Modifier::Bold));
    EXPECT_FALSE(tui::contains(buf.at(0, 2).modifier, tui::Modifier::Bold));
    // The inner area is left unstyled.
    EXPECT_EQ(buf.at(5, 2).fg, tui::Color::reset());
  }
}
