#include "ui/help.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "frame_support.hpp"
#include "support/test_app.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace {

using frame_test::draw_screen;
using frame_test::has_modifier;
using frame_test::text_at;
using testing_support::TestApp;
using tui::Modifier;
using Lines = std::vector<tui::Line>;

std::string line_text(const tui::Line& line) {
  std::string out;
  for (const auto& span : line.spans) out += span.content;
  return out;
}

// The help's lines have three shapes: a heading (one span), the blank line before it (none) and
// an entry (keys, description, note).
bool is_heading(const tui::Line& line) { return line.spans.size() == 1; }
bool is_entry(const tui::Line& line) { return line.spans.size() == 3; }
std::string_view keys_of(const tui::Line& line) { return util::trim(line.spans[0].content); }
// The [keybindings] name of the entry's action; empty for a key the application handles itself.
std::string_view note_of(const tui::Line& line) { return line.spans[2].content; }

// An entry named by what it lists: an action, or the keys of a fixed entry ("ctrl-z").
using Listed = std::variant<keymap::Action, std::string_view>;

// The line of that entry, found by content: an entry added anywhere moves no lookup.
std::optional<std::size_t> line_of(const Lines& lines, const Listed& listed) {
  const auto* action = std::get_if<keymap::Action>(&listed);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_entry(lines[i])) continue;
    const bool found = action ? note_of(lines[i]) == keymap::action_name(*action)
                              : note_of(lines[i]).empty() &&
                                    keys_of(lines[i]) == std::get<std::string_view>(listed);
    if (found) return i;
  }
  return std::nullopt;
}

// The heading of the section that line `index` is in.
std::string section_of(const Lines& lines, std::size_t index) {
  for (std::size_t i = index + 1; i-- > 0;) {
    if (is_heading(lines[i])) return line_text(lines[i]);
  }
  return "(no section)";
}

// The text of the entry's line, or a note that it is missing.
std::string text_of(const Lines& lines, const Listed& listed) {
  const auto index = line_of(lines, listed);
  return index ? line_text(lines[*index]) : "(not listed)";
}

// The line as a window row of `width` cells shows it: cut, or padded with blanks (every
// character of the help takes one cell).
std::string shown(const tui::Line& line, std::size_t width) {
  std::string row;
  util::append_padded(row, util::first_chars(line_text(line), width), width);
  return row;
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

// Every action of the table once, the keys the application handles itself, a blank line before
// each section but the first, no section empty, and the sections in their order: nothing else.
TEST(HelpLines, EveryActionOnceInSectionsInOrder) {
  const auto accent = tui::Color::indexed(9);
  const Lines lines = ui::help::help_lines(keymap::Keymap(), accent);
  std::vector<std::string> headings;
  std::vector<std::string_view> fixed_keys;
  std::array<int, keymap::ACTION_COUNT> listed{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const tui::Line& line = lines[i];
    SCOPED_TRACE(testing::Message() << "line " << i << ": " << line_text(line));
    if (is_heading(line)) {
      headings.push_back(line_text(line));
      EXPECT_EQ(line.spans[0].style.fg, accent);
      EXPECT_TRUE(tui::contains(line.spans[0].style.add_modifier, Modifier::Bold));
      if (i > 0) {
        EXPECT_TRUE(lines[i - 1].spans.empty()) << "no blank line before the section";
      }
      EXPECT_TRUE(i + 1 < lines.size() && is_entry(lines[i + 1])) << "an empty section";
    } else if (line.spans.empty()) {
      EXPECT_TRUE(i > 0 && i + 1 < lines.size() && is_heading(lines[i + 1]))
          << "a blank line that opens no section";
    } else if (!is_entry(line)) {
      ADD_FAILURE() << "neither a heading nor an entry";
    } else if (note_of(line).empty()) {
      EXPECT_FALSE(headings.empty()) << "an entry before the first section";
      fixed_keys.push_back(keys_of(line));
    } else if (const auto action = keymap::action_from_name(note_of(line))) {
      EXPECT_FALSE(headings.empty()) << "an entry before the first section";
      ++listed[static_cast<std::size_t>(*action)];
    } else {
      ADD_FAILURE() << "an entry that names no action";
    }
  }
  EXPECT_THAT(headings,
              testing::ElementsAre("Global", "Navigate", "News & Insider", "Chart", "Terminal",
                                   "Watchlist", "Lists", "Alerts", "Configuration"));
  EXPECT_THAT(fixed_keys,
              testing::ElementsAre("1-9", "esc", "ctrl-c", "ctrl-z", "ctrl-l", "mouse"));
  for (keymap::Action action : keymap::ALL_ACTIONS) {
    EXPECT_EQ(listed[static_cast<std::size_t>(action)], 1) << keymap::action_name(action);
  }
}

// Entries read exactly, with the keys bound now, each in its section.
TEST(HelpLines, EntriesWithTheKeysBoundNowInTheirSections) {
  keymap::Keymap keymap;
  keymap.set_keys(keymap::Action::Help,
                  {keymap::KeyCombo::function(1), keymap::KeyCombo::character('?')});
  const Lines lines = ui::help::help_lines(keymap, tui::Color::indexed(9));
  struct Case {
    Listed listed;
    std::string section;
    std::string text;
  };
  const Case cases[] = {
      {keymap::Action::Help, "Global", " f1 ?       this help" + std::string(30, ' ') + "help"},
      {"1-9", "Global", " 1-9        jump to a view" + std::string(25, ' ')},
      {keymap::Action::PrevPreset, "Chart",
       " T          previous range and interval preset     prev_preset"},
      // The terminal's own keys, after the table above, unchanged.
      {"ctrl-z", "Terminal", " ctrl-z     suspend (fg resumes)" + std::string(19, ' ')},
      {"ctrl-l", "Terminal", " ctrl-l     redraw the whole screen" + std::string(16, ' ')},
      // The watchlist's own keys follow in sections of their own.
      {keymap::Action::AddSymbol, "Watchlist",
       " a          add symbols (several: commas)          add_symbol"},
      {keymap::Action::RemoveSymbol, "Watchlist",
       " d delete   remove the selected symbol             remove_symbol"},
      {keymap::Action::MoveSymbolDown, "Watchlist",
       " J shift-↓  move the selected symbol down          move_symbol_down"},
      {keymap::Action::CycleSort, "Watchlist",
       " S          sort: list, symbol, change, price      sort"},
      {keymap::Action::First, "Lists", " home g     first row" + std::string(30, ' ') + "first"},
      {"mouse", "Lists", " mouse      click a tab or row; wheel moves" + std::string(8, ' ')},
      {keymap::Action::Alert, "Alerts", " A          price alert for the selected row       alert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto index = line_of(lines, c.listed);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(line_text(lines[*index]), c.text);
    EXPECT_EQ(section_of(lines, *index), c.section);
  }
}

TEST(HelpLines, TheWatchlistKeysShowTheirRebinding) {
  keymap::Keymap keymap;
  keymap.set_keys(keymap::Action::AddSymbol, {keymap::KeyCombo::character('+')});
  keymap.set_keys(keymap::Action::Alert, {keymap::KeyCombo::character('!')});
  const Lines lines = ui::help::help_lines(keymap, tui::Color::indexed(1));
  EXPECT_EQ(text_of(lines, keymap::Action::AddSymbol),
            " +          add symbols (several: commas)          add_symbol");
  EXPECT_EQ(text_of(lines, keymap::Action::Alert),
            " !          price alert for the selected row       alert");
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

  // What the window lists for the App's key map.
  Lines lines() const { return ui::help::help_lines(app.resolved.keymap, theme.accent); }
  // The height of a frame that holds the whole window (every line, its borders and a spare
  // line) with a line free above and below it.
  int tall_height() const { return static_cast<int>(lines().size()) + 5; }
};

TEST_F(HelpWindow, CentredAndScrollClampedInATwentyLineFrame) {
  const Lines all = lines();
  // 66 x 18 window at (7, 1): 16 inner lines, so the scroll stops where the last line is the
  // bottom one.
  const int max_scroll = static_cast<int>(all.size()) - 16;
  ASSERT_GT(max_scroll, 3);
  app.overlay.get<app::KeyHelp>()->scroll = static_cast<std::uint16_t>(max_scroll + 11);
  const auto buf = draw_screen(app, 80, 20);
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, max_scroll);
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
  // Scrolled to the end: the line max_scroll at the top, the last line of the table at the
  // bottom.
  EXPECT_EQ(text_at(buf, 8, 2, 64), shown(all[static_cast<std::size_t>(max_scroll)], 64));
  EXPECT_EQ(text_at(buf, 8, 17, 64), shown(all.back(), 64));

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
  const int height = tall_height();
  const auto tall = draw_screen(app, 100, height);
  bool plain_border = false;
  for (int y = 0; y < height; ++y) {
    plain_border |=
        text_at(tall, 17, y, 51) == "└ remap: [keybindings] in config.toml · esc close ─";
  }
  EXPECT_TRUE(plain_border);
}

TEST_F(HelpWindow, TallFrameShowsEverythingWithoutScroll) {
  app.overlay.get<app::KeyHelp>()->scroll = 7;
  const int height = tall_height();
  const auto buf = draw_screen(app, 100, height);
  EXPECT_EQ(app.overlay.get<app::KeyHelp>()->scroll, 0);
  // 66 columns centred in 100, a line free above and below.
  EXPECT_EQ(text_at(buf, 17, 1, 1), "┌");
  EXPECT_EQ(text_at(buf, 18, 2, 6), "Global");
  EXPECT_EQ(text_at(buf, 17, height - 2, 1), "└");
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
        if (w != 20) continue;
        EXPECT_EQ(buf.row_text(0).substr(0, 9), " yahoo  1");
        if (settings) {
          EXPECT_EQ(buf.row_text(1), " ↑↓ move · esc close");
        }
      }
    }
  }
}

}  // namespace
