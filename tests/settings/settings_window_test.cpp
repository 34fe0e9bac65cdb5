// The settings window drawn into a buffer: its size and place, the row texts with masked keys
// and hints, the value styles while selected and while editing, and the lines under the rows.

#include "ui/settings_window.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_rows.hpp"
#include "support/env.hpp"
#include "support/test_app.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "tui/testing.hpp"

namespace {

using testing_support::ScopedEnv;
using testing_support::TestApp;
namespace window = ui::settings_window;

// Both window sizes fit this frame uncut: 19 rows plain and 24 rows with the welcome text, each 74
// columns wide. Tests that need the cramped layout pass 80 by 24 to draw() instead.
constexpr int kWidth = 100;
constexpr int kHeight = 40;
// Window 74 wide, centred in 100 columns: border at 13, marker at 14, label at 16, value at 30.
constexpr int kValueColumn = 30;

// Row indices in settings_rows::ROWS.
constexpr std::size_t kFinnhubRow = 1;
// Selected where a test looks at other rows, so that the marker stays off them and their texts
// begin with two blanks.
constexpr std::size_t kAlpacaIdRow = 2;
constexpr std::size_t kEveryRow = 5;

// Renders one frame into a blank buffer and returns it, so each call shows the state as it is at
// that moment and a changed state needs another call. The settings overlay has to be open already,
// since render() takes its state from there. The ScreenMap is filled for the call and then
// dropped.
tui::Buffer draw(app::App& app, int width = kWidth, int height = kHeight) {
  tui::Buffer buf(tui::Rect{0, 0, width, height});
  tui::Frame frame(buf);
  app::ScreenMap screen;
  window::render(frame, app, testing_support::open_overlay<app::SettingsState>(app), screen);
  return buf;
}

// The index of the first line containing `needle`, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& needle) {
  // Case counts and the topmost match wins, so a needle must not occur higher up: "finnhub needs"
  // finds the status line, while "Finnhub key" finds the row.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::string trimmed_right(std::string text) {
  // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased. That is how an empty window line compares equal to "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The window's inner text of one line: everything after the left border, without the right
// border and trailing blanks. The window is 74 wide, its left border at 13 in 100 columns.
std::string inner(const tui::Buffer& buf, int y, int left_border = 13) {
  std::string text;
  // 72 is the window's 74 columns less its two borders, so a left border at 13 gives columns 14 to
  // 85. Leading blanks are kept, since the tests check the indent. The width is fixed, so this
  // suits frames that leave the window its full 74 columns; a 60 column frame cuts it to 58.
  for (int x = left_border + 1; x < left_border + 1 + 72; ++x) text += buf.at(x, y).symbol();
  return trimmed_right(text);
}

// Opens the settings over an environment without API keys, so that a test starts from rows with no
// override hints. Members are built in the order declared and destroyed in reverse, so env is
// there before the app and outlives it.
class SettingsWindow : public testing::Test {
 protected:
  // The variables have to be cleared before open_settings(), because the override hints are
  // settled at that point. A test that changes a variable later must open the settings again.
  SettingsWindow() {
    for (const char* name :
         {"FINNHUB_API_KEY", "APCA_API_KEY_ID", "APCA_API_SECRET_KEY", "OSTREL_API_KEY"}) {
      env.unset(name);
    }
    // A fixed home makes the shortened path predictable:
    // /home/tester/.config/ostrel-tui/config.toml is drawn as ~/.config/ostrel-tui/config.toml.
    env.set("HOME", "/home/tester");
    t.app->open_settings();
  }

  // Looks the state up on each call and keeps no reference, so it stays right after a test has
  // opened the settings a second time.
  app::SettingsState& state() { return testing_support::open_overlay<app::SettingsState>(*t.app); }

  ScopedEnv env;
  TestApp t;
};

// The window is centred with halves rounded down: (100 - 74) / 2 = 13 and (40 - 19) / 2 = 10. The
// welcome text adds five rows, four of text and a blank one, so 24 rows start at (40 - 24) / 2 =
// 8. A frame of 60 by 20 is too small and leaves 58 by 18, one cell free on each side. A single
// cell has no room for that margin, and the area becomes empty.
TEST(SettingsWindowArea, TallerWithTheWelcomeTextAndCutToTheFrame) {
  struct Case {
    tui::Rect frame;
    bool welcome;
    tui::Rect expected;
  };
  const std::vector<Case> cases{
      {{0, 0, 100, 40}, false, {13, 10, 74, 19}}, {{0, 0, 100, 40}, true, {13, 8, 74, 24}},
      {{0, 0, 60, 20}, true, {1, 1, 58, 18}},     {{0, 0, 1, 1}, true, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window::window_area(c.frame, c.welcome), c.expected)
        << c.frame.width << "x" << c.frame.height << " welcome " << c.welcome;
  }
}

// The limit is 16 characters: 15 give bullets alone, 16 also show the last four. The number of
// bullets is six in both cases, so it does not tell how long the key is. An accented letter here
// takes two bytes, so a count of bytes would reach the limit after eight of them, and a cut by
// bytes could split a letter.
TEST(MaskKey, NeverShowsAShortKeyAndOnlyTheLastFourOfALongOne) {
  struct Case {
    std::string key;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"", "(not set)"},
      {"a", "••••••"},
      {"0123456789A", "••••••"},           // 11 characters
      {"0123456789ABCDE", "••••••"},       // 15
      {"0123456789ABCDEF", "••••••CDEF"},  // 16
      {"sk_live_0123456789abcdefghij", "••••••ghij"},
      // Characters, not bytes.
      {"ééééééééééééééé", "••••••"},
      {"éééééééééééééééü", "••••••éééü"},
  };
  for (const auto& c : cases) EXPECT_EQ(window::mask_key(c.key), c.shown) << c.key;
}

// The home directory is replaced wherever it first occurs, not just at the start of the path: in
// /x/home/u/home/u/c.toml the match begins after /x, and the second one is left alone. A path
// without it comes back unchanged.
TEST(ShortenHome, FirstOccurrenceOnly) {
  EXPECT_EQ(window::shorten_home("/home/u/.config/ostrel-tui/config.toml", "/home/u"),
            "~/.config/ostrel-tui/config.toml");
  EXPECT_EQ(window::shorten_home("/etc/config.toml", "/home/u"), "/etc/config.toml");
  EXPECT_EQ(window::shorten_home("/x/home/u/home/u/c.toml", "/home/u"), "/x~/home/u/c.toml");
  EXPECT_EQ(window::shorten_home("/etc/c.toml", ""), "/etc/c.toml");
}

TEST_F(SettingsWindow, RowsWithMaskedKeysAndTheirHints) {
  state().key_values["finnhub"] = "0123456789";              // 10 characters
  state().key_values["alpaca_key_id"] = "ABCDEFGHIJKLMNOP";  // 16 characters
  // A key of blanks counts as no key, so its row must read "(not set)" and not show bullets.
  state().key_values["alpaca_secret"] = "   ";
  // The state holds the bare digits. The "s" of "15s" is added when the row is drawn.
  state().every_text = "15";
  t.app->config_path = "/home/tester/.config/ostrel-tui/config.toml";

  const auto buf = draw(*t.app);
  const auto lines = tui::testing::lines(buf);
  const int top = find_line(lines, "Price source");
  // Stops here on -1, and on 0 as well, because the line above the first row is read further down
  // to find the window's title.
  ASSERT_GT(top, 0);
  const std::vector<std::string> expected{
      "▶ Price source  ‹ yahoo › no key needed, ~15 min delayed",
      "  Finnhub key   ••••••",
      "  Alpaca key ID ••••••MNOP",
      "  Alpaca secret (not set)",
      "  Ostrel key    (not set) get free on ostrel.io/developers",
      "  Poll every    15s price refresh interval, seconds (min 2)",
      "  News opens    ‹ ostrel › enter opens the article page on ostrel.io",
      "  Theme         ‹ default › color preset; p / P cycle it anywhere",
      "",
      "  [ Save and close ]",
      "",
      "",
      "  ↑↓ move · ←→ change · enter edit / save · esc close",
      "  config: ~/.config/ostrel-tui/config.toml",
  };
  // Lines are compared one after another from the first row on, so a row that is missing, added or
  // moved fails here and shifts those after it.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(inner(buf, top + static_cast<int>(i)), expected[i]) << "line " << i;
  }
  EXPECT_NE(lines[static_cast<std::size_t>(top - 1)].find("╭ Settings "), std::string::npos);
  EXPECT_EQ(find_line(lines, "0123456789"), -1);
  // The 16 character key may show its tail MNOP, but its beginning must not turn up anywhere on
  // the screen.
  EXPECT_EQ(find_line(lines, "ABCD"), -1);
}

// The environment is read when the screen opens, by the rule that decides which key is used.
TEST_F(SettingsWindow, EnvironmentOverrideIsNamedNeverShown) {
  // The fixture has already opened the settings with this variable unset, so the new value counts
  // from the next open_settings(). The row goes on saying "(not set)", because it describes the
  // key in the file; the hint beside it names the variable.
  env.set("FINNHUB_API_KEY", "env-secret-value");
  env.set("OSTREL_API_KEY", "  ");  // blank: no override
  t.app->open_settings();
  const auto buf = draw(*t.app);
  const auto lines = tui::testing::lines(buf);
  EXPECT_EQ(inner(buf, find_line(lines, "Finnhub key")),
            "  Finnhub key   (not set) (env FINNHUB_API_KEY overrides this)");
  EXPECT_EQ(inner(buf, find_line(lines, "Ostrel key")),
            "  Ostrel key    (not set) get free on ostrel.io/developers");
  // Not even a masked tail of the variable's value is shown, although at 16 characters a key from
  // the file would show its last four.
  EXPECT_EQ(find_line(lines, "env-secret"), -1);

  // The override note takes the place of the row's usual hint, so "get free on" has to be gone
  // once the Ostrel variable holds a key.
  env.set("OSTREL_API_KEY", "os-env");
  env.set("FINNHUB_API_KEY", "\xff");  // not UTF-8: the file's key is the one used
  t.app->open_settings();
  const auto again = tui::testing::lines(draw(*t.app));
  EXPECT_NE(find_line(again, "(env OSTREL_API_KEY overrides this)"), -1);
  EXPECT_EQ(find_line(again, "get free on"), -1);
  EXPECT_EQ(find_line(again, "(env FINNHUB_API_KEY overrides this)"), -1);
}

TEST_F(SettingsWindow, SelectedValueReversedEditedValueInWarnColour) {
  // A colour of its own makes the comparisons below mean something: with a default theme the warn
  // colour might equal another one in use.
  t.app->theme.warn = tui::Color::rgb(1, 2, 3);
  state().key_values["finnhub"] = "stored-key-001234";
  state().selected = kFinnhubRow;

  auto buf = draw(*t.app);
  int y = find_line(tui::testing::lines(buf), "Finnhub key");
  EXPECT_EQ(inner(buf, y), "▶ Finnhub key   ••••••1234");
  // A reference into buf, which is assigned anew further down. It must be read before that, and
  // the edited cell is fetched again afterwards.
  const auto& browsing = buf.at(kValueColumn, y);
  EXPECT_TRUE(tui::contains(browsing.modifier, tui::Modifier::Reversed));
  EXPECT_NE(browsing.fg, t.app->theme.warn);
  EXPECT_TRUE(tui::contains(buf.at(16, y).modifier, tui::Modifier::Bold));  // the label
  // Other rows' values are plain.
  const int source_y = find_line(tui::testing::lines(buf), "Price source");
  EXPECT_FALSE(tui::contains(buf.at(kValueColumn, source_y).modifier, tui::Modifier::Reversed));

  // Editing a key: the typed text stays masked, with the cursor after it.
  state().editing = true;
  // Exactly 16 characters, the shortest text of which the last four are shown, hence "-987". The
  // buffer being typed follows the same masking rule as a stored key.
  state().buffer = "typed-secret-987";
  buf = draw(*t.app);
  EXPECT_EQ(inner(buf, y), "▶ Finnhub key   ••••••-987▏");
  EXPECT_EQ(find_line(tui::testing::lines(buf), "typed-secret"), -1);
  const auto& editing = buf.at(kValueColumn, y);
  EXPECT_FALSE(tui::contains(editing.modifier, tui::Modifier::Reversed));
  EXPECT_EQ(editing.fg, t.app->theme.warn);

  // With nothing typed the row shows the cursor alone, neither "(not set)" nor the stored key, so
  // it is clear that the edit starts from an empty field.
  state().buffer.clear();
  EXPECT_EQ(inner(draw(*t.app), y), "▶ Finnhub key   ▏");

  // The poll interval is no secret: it is edited in the clear.
  state().selected = kEveryRow;
  state().buffer = "45";
  buf = draw(*t.app);
  y = find_line(tui::testing::lines(buf), "Poll every");
  // While editing, the digits stand without the "s" that follows them when browsing, and the
  // cursor takes its place. The hint stays behind it.
  EXPECT_EQ(inner(buf, y), "▶ Poll every    45▏ price refresh interval, seconds (min 2)");
  EXPECT_EQ(buf.at(kValueColumn, y).fg, t.app->theme.warn);
}

TEST_F(SettingsWindow, SaveRowReversedWhenSelected) {
  // Save is the last entry of ROWS, so counting from the end still finds it when a setting is
  // added before it.
  state().selected = app::settings_rows::ROWS.size() - 1;
  const auto buf = draw(*t.app);
  const int y = find_line(tui::testing::lines(buf), "[ Save and close ]");
  EXPECT_EQ(inner(buf, y), "▶ [ Save and close ]");
  // The Save row has no value column, so the highlight is on the label at column 16. The marker at
  // column 14 stays plain.
  EXPECT_TRUE(tui::contains(buf.at(16, y).modifier, tui::Modifier::Reversed));
  EXPECT_FALSE(tui::contains(buf.at(14, y).modifier, tui::Modifier::Reversed));
}

TEST_F(SettingsWindow, WelcomeTextStatusLineAndChoiceHints) {
  t.app->theme.error = tui::Color::rgb(9, 8, 7);
  t.app->theme.accent = tui::Color::rgb(4, 5, 6);
  state().welcome = true;
  state().status = "finnhub needs an API key";
  // An unknown source name is drawn as it stands, and the hint beside it is then the one for
  // yahoo.
  state().source_name = "nonsense";
  state().link_target = "original";
  state().selected = kAlpacaIdRow;

  const auto buf = draw(*t.app);
  const auto lines = tui::testing::lines(buf);
  const int top = find_line(lines, "Welcome to ostrel-tui.");
  ASSERT_EQ(top, 9);  // window 24 high at row 8, its border first
  EXPECT_EQ(inner(buf, top), " Welcome to ostrel-tui.");
  // Welcome lines begin at column 15, one to the left of the labels and the status at 16.
  EXPECT_TRUE(tui::contains(buf.at(15, top).modifier, tui::Modifier::Bold));
  EXPECT_EQ(inner(buf, top + 1), " Prices work out of the box via Yahoo, no key needed.");
  EXPECT_EQ(inner(buf, top + 2),
            " The News and Insider views use the Ostrel API: get a free key at");
  EXPECT_EQ(inner(buf, top + 3), " https://ostrel.io (Account -> API keys) and paste it below.");
  EXPECT_EQ(buf.at(15, top + 3).fg, t.app->theme.accent);
  EXPECT_EQ(inner(buf, top + 4), "");
  EXPECT_EQ(inner(buf, top + 5), "  Price source  ‹ nonsense › no key needed, ~15 min delayed");

  EXPECT_EQ(inner(buf, find_line(lines, "News opens")),
            "  News opens    ‹ original › enter opens the source site");
  const int status = find_line(lines, "finnhub needs");
  EXPECT_EQ(inner(buf, status), "  finnhub needs an API key");
  EXPECT_EQ(buf.at(16, status).fg, t.app->theme.error);
  EXPECT_EQ(inner(buf, status + 1), "  ↑↓ move · ←→ change · enter edit / save · esc close");
  EXPECT_EQ(find_line(lines, "config:"), -1);  // no path, no line
}

TEST_F(SettingsWindow, ALongStatusWrapsAndTheWindowGrowsForIt) {
  // Too long for one row of the window. The status keeps the full /home/tester path, while the
  // config line at the bottom shortens it to ~.
  const std::string message =
      "could not write config: /home/tester/.config/ostrel-tui/config.toml cannot be used and "
      "could not be copied to config.toml.bak (read failed: file larger than 1048576 bytes); "
      "move it away or repair it, then save again";
  state().status = message;
  t.app->config_path = "/home/tester/.config/ostrel-tui/config.toml";
  const auto buf = draw(*t.app);
  const auto lines = tui::testing::lines(buf);
  int row = find_line(lines, "could not write config");
  ASSERT_GT(row, 0);
  // Every row of the message is indented; put together they give the whole message.
  std::string shown;
  // Walks down to the key help, which comes right after the status. Joining the rows with one
  // blank gives back the message only if it was broken at blanks and nothing was lost. The
  // assertion on the indent also ends the walk at the first empty row.
  for (; inner(buf, row) != "  ↑↓ move · ←→ change · enter edit / save · esc close"; ++row) {
    const std::string text = inner(buf, row);
    ASSERT_TRUE(text.starts_with("  ") && text.size() > 2) << row << ": " << text;
    EXPECT_EQ(buf.at(16, row).fg, t.app->theme.error);
    shown += (shown.empty() ? "" : " ") + text.substr(2);
  }
  EXPECT_EQ(shown, message);
  // The third argument is a number of extra rows. Three of them turn 19 into 22, which a frame of
  // 40 rows can give in full.
  EXPECT_EQ(window::window_area(buf.area(), false, 3).height,
            window::window_area(buf.area(), false).height + 3);
  EXPECT_NE(find_line(lines, "config: "), -1);  // the path line still fits below
}

// A file that is not TOML is named on the first-start screen, with where it stops being TOML and
// what Save does with it; at 80x24 the whole window still fits.
TEST_F(SettingsWindow, AFileThatCouldNotBeUsedIsNamedUntilItIsReplaced) {
  t.app->theme.warn = tui::Color::rgb(7, 7, 7);
  t.app->config_path = "/home/tester/.config/ostrel-tui/config.toml";
  t.app->config_unusable = true;
  t.app->config_problem = "not TOML at line 3, column 7";
  state().welcome = true;

  const auto buf = draw(*t.app, 80, 24);
  const auto lines = tui::testing::lines(buf);
  // In 80 columns the window starts at (80 - 74) / 2 = 3 and not at 13, so the columns below are
  // counted from its real left edge.
  const int left = window::window_area(buf.area(), true).x;
  const int first = find_line(lines, "Could not use");
  ASSERT_GT(first, 0);
  const std::vector<std::string> expected{
      "  Could not use ~/.config/ostrel-tui/config.toml: not TOML at line 3,",
      "  column 7. Save keeps the old file as config.toml.bak.",
      "  ↑↓ move · ←→ change · enter edit / save · esc close",
      "  config: ~/.config/ostrel-tui/config.toml",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int y = first + static_cast<int>(i);
    EXPECT_EQ(inner(buf, y, left), expected[i]) << "line " << i;
    if (i < 2) {
      EXPECT_EQ(buf.at(left + 3, y).fg, t.app->theme.warn);
    }
  }
  // Everything else is still there: the welcome, every row, and the bottom border below.
  EXPECT_EQ(inner(buf, find_line(lines, "Welcome"), left), " Welcome to ostrel-tui.");
  EXPECT_NE(find_line(lines, "[ Save and close ]"), -1);
  // The four lines end right above the bottom border, which shows that none was cut off at 24
  // rows.
  EXPECT_EQ(buf.at(left, first + 4).symbol(), "╰");

  // A status says more under it, and the window grows for both.
  state().status = "finnhub needs an API key";
  const auto with_status = tui::testing::lines(draw(*t.app, 100, 40));
  // The notice takes two rows at this width, so the status must start exactly two below its first
  // one.
  EXPECT_EQ(find_line(with_status, "finnhub needs") - find_line(with_status, "Could not use"), 2);

  // Once a save replaced the file there is nothing more to say.
  state().status.reset();
  // The flag alone decides whether the notice appears: config_problem still holds its text here.
  t.app->config_unusable = false;
  const auto saved = tui::testing::lines(draw(*t.app, 80, 24));
  EXPECT_EQ(find_line(saved, "Could not use"), -1);
  EXPECT_EQ(find_line(saved, "Save keeps"), -1);
}

// Getting through render() is the main check, since these frames are too small for the window's
// contents. The smallest has an empty window area.
TEST_F(SettingsWindow, TinyFramesDrawWithoutFailing) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {20, 6}}) {
    state().welcome = true;
    const auto buf = draw(*t.app, w, h);
    EXPECT_EQ(buf.area().width, w);
  }
}

TEST_F(SettingsWindow, ClearsWhatIsBeneath) {
  tui::Buffer buf(tui::Rect{0, 0, kWidth, kHeight});
  // Filled by hand, because draw() starts from a blank buffer and could not show what was left
  // uncleared. An x in the window's own text would be counted as left over, so the drawn rows must
  // be free of that letter.
  for (int y = 0; y < kHeight; ++y) buf.set_string(0, y, std::string(kWidth, 'x'), {});
  tui::Frame frame(buf);
  app::ScreenMap screen;
  window::render(frame, *t.app, state(), screen);
  const tui::Rect area = window::window_area(buf.area(), false);
  int left_over = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool beneath = buf.at(x, y).symbol() == "x";
      if (area.contains(x, y) && beneath) ++left_over;
      if (!area.contains(x, y)) {
        // Outside the window each cell must still hold its x, so clearing may not reach beyond the
        // area that window_area() gives.
        EXPECT_TRUE(beneath) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(left_over, 0);
}

}  // namespace
