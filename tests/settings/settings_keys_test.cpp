// Key presses on the settings screen: browsing, changing values, editing texts, and what a
// Save writes.

#include <sys/stat.h>

#include <functional>

#include "app/terminal_input.hpp"
#include "config/config.hpp"
#include "settings_fixture.hpp"
#include "theme/presets.hpp"

namespace {

using namespace settings_testing;
using testing_support::char_key;
using testing_support::named_key;
using Mods = tui::KeyModifiers;

// One case of the sequence table. `before_open` changes the reset application, then the screen
// opens, `keys` are pressed on it, and `expect` gets a copy of the state they left. The order
// matters, because opening copies values from the application.
struct KeyCase {
  std::string name;
  std::vector<tui::KeyEvent> keys;
  std::function<void(const ShownSettings&)> expect;
  std::function<void(app::App&)> before_open = nullptr;
};

class SettingsKeys : public SettingsScreen {};

TEST_F(SettingsKeys, SequencesGiveTheExpectedState) {
  const auto enter = named_key(keymap::Key::Enter);
  const auto esc = named_key(keymap::Key::Esc);
  const auto backspace = named_key(keymap::Key::Backspace);
  // go_to counts Down presses from the top row, so the sequences rely on a fresh opening selecting
  // row 0. Sources step in the order yahoo, finnhub, alpaca: Right, space and Enter from yahoo
  // give finnhub, alpaca and, by wrapping, yahoo again.
  const std::vector<KeyCase> cases{
      {"left from yahoo wraps to the last source",
       {named_key(keymap::Key::Left)},
       [](const auto& s) { EXPECT_EQ(s.source_name, "alpaca"); }},
      {"right, space and enter step forward; from alpaca to the first",
       {named_key(keymap::Key::Right), char_key(U' '), enter},
       [](const auto& s) { EXPECT_EQ(s.source_name, "yahoo"); }},
      {"an unknown running name steps to the first source either way",
       {named_key(keymap::Key::Left)},
       [](const auto& s) { EXPECT_EQ(s.source_name, "yahoo"); },
       [](app::App& a) { a.source_name = "Finnhub"; }},
      {"a pasted key loses its blanks and control characters",
       go_to(FINNHUB) + std::vector{enter} + typed(U" ab c\td\u00a0e\u2003f\x7f\u0085g\n ") +
           std::vector{enter},
       [](const auto& s) {
         // Spaces, tab, U+00A0, U+2003, DEL, U+0085 and the newline are gone. The newline arrives
         // here as a character key and is filtered like the rest; the separate Enter ends the
         // edit.
         EXPECT_EQ(s.key_values.at("finnhub"), "abcdefg");
         EXPECT_FALSE(s.editing);
       }},
      {"modifiers held with a character do not matter",
       go_to(OSTREL) + std::vector{enter, char_key(U'x', Mods::Ctrl), char_key(U'y', Mods::Alt),
                                   char_key(U'Z', Mods::Shift), enter},
       [](const auto& s) { EXPECT_EQ(s.key_values.at("ostrel"), "xyZ"); }},
      {"backspace removes whole characters and stops at empty",
       go_to(ALPACA_ID) + std::vector{enter} + typed(U"aé€😀") +
           std::vector{backspace, backspace, backspace, backspace, backspace, char_key(U'b'),
                       enter},
       [](const auto& s) { EXPECT_EQ(s.key_values.at("alpaca_key_id"), "b"); }},
      {"esc while editing keeps the old value and the screen",
       go_to(FINNHUB) + std::vector{enter} + typed(U"new") + std::vector{esc},
       [](const auto& s) {
         // The edit began with "old-key", so the buffer held "old-keynew" when Esc dropped it.
         // This Esc ends the edit alone; closing the screen takes another one outside editing.
         EXPECT_EQ(s.key_values.at("finnhub"), "old-key");
         EXPECT_FALSE(s.editing);
         EXPECT_TRUE(s.open);
       },
       [](app::App& a) { a.config.keys["finnhub"] = "old-key"; }},
      {"editing starts from the current text",
       go_to(EVERY) + std::vector{enter, backspace, char_key(U'0'), enter},
       [](const auto& s) { EXPECT_EQ(s.every_text, "10"); }},
      {"editing a key starts from the file's value",
       go_to(FINNHUB) + std::vector{enter} + typed(U"2") + std::vector{enter},
       [](const auto& s) { EXPECT_EQ(s.key_values.at("finnhub"), "old-key2"); },
       [](app::App& a) { a.config.keys["finnhub"] = "old-key"; }},
      {"q and j and k are text while editing",
       go_to(OSTREL) + std::vector{enter} + typed(U"qjk") + std::vector{enter},
       [](const auto& s) {
         EXPECT_EQ(s.key_values.at("ostrel"), "qjk");
         EXPECT_EQ(s.selected, OSTREL);
       }},
      {"the link target toggles both ways",
       go_to(NEWS_OPEN) + std::vector{named_key(keymap::Key::Left)},
       [](const auto& s) { EXPECT_EQ(s.link_target, "original"); }},
      {"the link target toggles back",
       go_to(NEWS_OPEN) + std::vector{named_key(keymap::Key::Left), enter},
       [](const auto& s) { EXPECT_EQ(s.link_target, "ostrel"); }},
      {"up stops at the first row",
       {named_key(keymap::Key::Down), char_key(U'k'), named_key(keymap::Key::Up), char_key(U'k')},
       [](const auto& s) { EXPECT_EQ(s.selected, 0u); }},
      {"down, tab and j stop at the last row",
       go_to(SAVE) +
           std::vector{named_key(keymap::Key::Tab), char_key(U'j'), named_key(keymap::Key::Down)},
       [](const auto& s) { EXPECT_EQ(s.selected, SAVE); }},
      {"tab and j move down",
       {named_key(keymap::Key::Tab), char_key(U'j')},
       [](const auto& s) { EXPECT_EQ(s.selected, 2u); }},
      {"enter on a choice-free row does nothing else",
       go_to(FINNHUB) + std::vector{named_key(keymap::Key::Right), named_key(keymap::Key::Left)},
       [](const auto& s) {
         EXPECT_EQ(s.source_name, "yahoo");
         EXPECT_FALSE(s.editing);
       }},
      {"releases and unknown keys are ignored",
       {tui::KeyEvent{tui::KeyCode::of(keymap::Key::Down), Mods::None, tui::KeyEventKind::Release},
        named_key(keymap::Key::F), char_key(U'x'), named_key(keymap::Key::PageDown),
        named_key(keymap::Key::Backspace)},
       [](const auto& s) {
         EXPECT_EQ(s.selected, 0u);
         EXPECT_TRUE(s.open);
         EXPECT_FALSE(s.editing);
       }},
      {"esc closes without saving and ends the welcome",
       go_to(EVERY) + std::vector{enter} + typed(U"9") + std::vector{enter, esc},
       [](const auto& s) {
         // The edit left "159" in the screen's text, and Esc outside an edit discards it with the
         // screen. Once closed, shown() returns an empty state, so both values here are that
         // state's defaults.
         EXPECT_FALSE(s.open);
         EXPECT_FALSE(s.welcome);
       }},
  };
  // All cases share one application, so what an earlier case left in the configuration or the
  // source name is reset before the next opening.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app().config = {};
    app().source_name = "yahoo";
    if (c.before_open) c.before_open(app());
    app().open_settings();
    state().welcome = true;
    EXPECT_TRUE(press(c.keys, false));
    c.expect(shown());
  }
  EXPECT_FALSE(fs::exists(config_path));
}

// Leaves an unfinished edit, a moved selection and an error behind, then opens again: the new
// state must come from the application and carry none of them over.
TEST_F(SettingsKeys, OpeningTakesFreshValues) {
  app().config.keys = {{"finnhub", "fh"}, {"other", "x"}};
  app().config.news_open = "original";
  app().tasks.every->replace(std::chrono::seconds(42));
  ASSERT_TRUE(press(go_to(EVERY) + std::vector{named_key(keymap::Key::Enter)} + typed(U"7")));
  state().status = "old error";

  app().open_settings();
  const auto& s = shown();
  EXPECT_TRUE(s.open);
  EXPECT_FALSE(s.editing);
  EXPECT_EQ(s.selected, 0u);
  EXPECT_EQ(s.status, std::nullopt);
  EXPECT_EQ(s.source_name, "yahoo");
  EXPECT_EQ(s.every_text, "42");
  EXPECT_EQ(s.link_target, "original");
  EXPECT_EQ(s.theme_name, app().theme_name);
  // One entry per key row, empty where the configuration has no value. "other" has no row, so it
  // does not appear here.
  EXPECT_EQ(s.key_values,
            (std::map<std::string, std::string>{
                {"alpaca_key_id", ""}, {"alpaca_secret", ""}, {"finnhub", "fh"}, {"ostrel", ""}}));

  app().config.news_open = "something";
  app().open_settings();
  EXPECT_EQ(state().link_target, "ostrel");
}

// A paste is one event: it starts editing a text row with the cleaned text, goes into the text
// being edited, and is dropped on every other row; none of its characters acts as a key.
TEST_F(SettingsKeys, PasteEditsTextRowsAndIsDroppedElsewhere) {
  struct PasteCase {
    std::string name;
    std::vector<tui::KeyEvent> keys_before;
    std::string pasted;
    std::function<void(const ShownSettings&)> expect;
  };
  const auto enter = named_key(keymap::Key::Enter);
  // The last case splits its literal in two because a hex escape takes as many hex digits as
  // follow: "\xc3b" would be read as one escape.
  const std::vector<PasteCase> cases{
      {"on a key row: editing starts with the pasted key, cleaned", go_to(OSTREL),
       "  \x1b[31mab q\tj\r\nk\u00a0\u2028z \n",
       [](const auto& s) {
         EXPECT_TRUE(s.editing);
         // Only the ESC byte of the colour sequence is a control character, so its printable rest,
         // "[31m", stays in the buffer. The tab, line ends, U+00A0 and U+2028 go along with the
         // spaces.
         EXPECT_EQ(s.buffer, "[31mabqjkz");
         EXPECT_EQ(s.selected, OSTREL);
         EXPECT_EQ(s.key_values.at("ostrel"), "") << "nothing is kept before enter";
       }},
      {"on the poll-interval row", go_to(EVERY), " 30\n",
       [](const auto& s) {
         EXPECT_TRUE(s.editing);
         EXPECT_EQ(s.buffer, "30");
       }},
      {"while editing it is added to the text", go_to(FINNHUB) + std::vector{enter} + typed(U"ab"),
       "cd\n",
       [](const auto& s) {
         EXPECT_TRUE(s.editing);
         EXPECT_EQ(s.buffer, "abcd");
       }},
      {"on the source row it is dropped whole",
       {},
       "q j k  \r",
       [](const auto& s) {
         // Pressed as keys, these characters would quit, move the selection or step the source;
         // the checks show that none did.
         EXPECT_FALSE(s.editing);
         EXPECT_EQ(s.selected, SOURCE);
         EXPECT_EQ(s.source_name, "yahoo");
         EXPECT_TRUE(s.open);
       }},
      {"on the save row it saves nothing", go_to(SAVE), "\r",
       [](const auto& s) {
         EXPECT_FALSE(s.editing);
         EXPECT_TRUE(s.open);
         EXPECT_EQ(s.status, std::nullopt);
       }},
      {"invalid bytes are dropped", go_to(ALPACA_ID),
       "a\xff\xc3"
       "b",
       [](const auto& s) { EXPECT_EQ(s.buffer, "ab"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app().config = {};
    app().source_name = "yahoo";
    ASSERT_TRUE(press(c.keys_before));
    app::settings_paste(state(), tui::PasteEvent{c.pasted});
    c.expect(shown());
  }
  // Enter keeps the pasted key.
  ASSERT_TRUE(press(go_to(FINNHUB)));
  app::settings_paste(state(), tui::PasteEvent{"  pk-123 \n"});
  // Must not open the screen again: that would drop the pasted text before Enter can store it.
  ASSERT_TRUE(press({enter}, false));
  EXPECT_EQ(state().key_values.at("finnhub"), "pk-123");
  EXPECT_FALSE(fs::exists(config_path));
}

// press() returns false once settings_key() asks to quit. Ctrl-C does so inside an edit too, while
// a plain c does not.
TEST_F(SettingsKeys, QuitKeys) {
  EXPECT_FALSE(press({char_key(U'q')}));
  EXPECT_FALSE(press({char_key(U'c', Mods::Ctrl)}));
  EXPECT_FALSE(press(go_to(FINNHUB) + std::vector{named_key(keymap::Key::Enter)} +
                     std::vector{char_key(U'c', Mods::Ctrl)}));
  EXPECT_TRUE(press({char_key(U'c')}));
  EXPECT_FALSE(fs::exists(config_path));
}

TEST_F(SettingsKeys, ThemeAppliesAtOnceAndEscDoesNotUndoIt) {
  app().config.theme = std::map<std::string, std::string>{{"preset", "default"}};
  const theme::Theme before = app().theme;
  ASSERT_TRUE(press(go_to(THEME) + std::vector{named_key(keymap::Key::Right)}));
  const std::string chosen(theme::presets::step_preset("default", +1));
  EXPECT_EQ(state().theme_name, chosen);
  EXPECT_EQ(app().theme_name, chosen);
  EXPECT_NE(app().theme, before);

  ASSERT_TRUE(press({named_key(keymap::Key::Esc)}, false));
  EXPECT_EQ(app().theme_name, chosen);
  EXPECT_EQ(app().config.theme->at("preset"), "default");

  // Opening takes the theme in use, not the preset in the configuration, so one Left leads from
  // the chosen theme back to "default".
  ASSERT_TRUE(press(go_to(THEME) + std::vector{named_key(keymap::Key::Left)}));
  EXPECT_EQ(app().theme_name, "default");
}

// Saves through the keys and returns the file as loaded back.
class SettingsSave : public SettingsScreen {
 protected:
  // Reads the file from disk, not the application's copy. The check is non-fatal because
  // ASSERT_TRUE returns without a value and cannot stand in a function that returns one.
  config::Config saved() {
    auto loaded = config::load_at(config_path);
    EXPECT_TRUE(loaded.loaded);
    return loaded.config;
  }
};

TEST_F(SettingsSave, PollIntervalMustBeWholeSecondsFromTwoToSevenDays) {
  // Three Backspaces clear "15", the third finding the text already empty. Enter stores the new
  // text, three Downs lead from row 5 to Save at row 8, and the last Enter saves.
  const auto edit_every = [](std::u32string_view text) {
    return go_to(EVERY) + std::vector{named_key(keymap::Key::Enter)} +
           std::vector(3, named_key(keymap::Key::Backspace)) + typed(text) +
           std::vector{named_key(keymap::Key::Enter)} +
           std::vector(3, named_key(keymap::Key::Down)) +
           std::vector{named_key(keymap::Key::Enter)};
  };
  // The text is judged by the save, not by the edit. A refused save is no request to quit, so
  // press() still returns true, and neither the file nor the running interval of 15 seconds
  // changes.
  ASSERT_TRUE(press(edit_every(U"1")));
  EXPECT_EQ(state().status, "poll interval: whole seconds, 2 to 604800 (7 days)");
  EXPECT_TRUE(settings_open());
  EXPECT_FALSE(fs::exists(config_path));
  EXPECT_EQ(app().tasks.every->read(), std::chrono::seconds(15));

  // press() opens the screen again, so the refused "1" is gone and the text starts from the
  // running interval, "15". One leading plus is accepted, giving 2.
  ASSERT_TRUE(press(edit_every(U"+2")));
  EXPECT_FALSE(settings_open());
  EXPECT_EQ(saved().every, 2u);

  // Typed blanks never reach the text, but a text with blanks around is accepted all the same.
  app().open_settings();
  state().every_text = " 15 ";
  state().selected = SAVE;
  ASSERT_TRUE(press({named_key(keymap::Key::Enter)}, false));
  EXPECT_EQ(saved().every, 15u);
}

TEST_F(SettingsSave, WritesTheScreenAndKeepsTheRestOfTheFile) {
  app().config.keys = {{"finnhub", "fh-key"}, {"custom", "kept"}};
  app().config.range = "5d";
  app().config.ui.emplace().news_min_score = 3;
  app().config.theme = std::map<std::string, std::string>{{"preset", "nord"}, {"up", "green"}};
  // The two lists differ so that the file shows which one was written: the list on screen, not the
  // one from the configuration.
  app().config.watchlist = {"FROM", "FILE"};
  app().watchlist.symbols = {"SHOWN", "LIST"};
  // The row shows "default" while the configuration says "nord". Saving the default drops the
  // preset entry and leaves "up" in the table.
  app().theme_name = "default";

  // Six Backspaces empty "fh-key", and Enter stores the empty text. One Down reaches the Alpaca
  // key ID at row 2, four more the link target at row 6, where Left turns "ostrel" into
  // "original", and two more Save at row 8.
  const auto keys = go_to(FINNHUB) + std::vector{named_key(keymap::Key::Enter)} +
                    std::vector(6, named_key(keymap::Key::Backspace)) +
                    std::vector{named_key(keymap::Key::Enter), named_key(keymap::Key::Down),
                                named_key(keymap::Key::Enter)} +
                    typed(U"pasted key") + std::vector{named_key(keymap::Key::Enter)} +
                    go_to(Row(NEWS_OPEN - ALPACA_ID)) + std::vector{named_key(keymap::Key::Left)} +
                    go_to(Row(SAVE - NEWS_OPEN)) + std::vector{named_key(keymap::Key::Enter)};
  ASSERT_TRUE(press(keys));
  EXPECT_FALSE(settings_open()) << status_text();

  const auto file = saved();
  EXPECT_EQ(file, app().config);
  EXPECT_EQ(file.source, "yahoo");
  // The emptied Finnhub key is removed rather than written as an empty text, the blank inside the
  // pasted key is gone, and "custom", which has no row, is kept.
  EXPECT_EQ(file.keys, (std::map<std::string, std::string>{{"alpaca_key_id", "pastedkey"},
                                                           {"custom", "kept"}}));
  EXPECT_EQ(file.news_open, "original");
  EXPECT_EQ(file.theme, (std::map<std::string, std::string>{{"up", "green"}}));
  EXPECT_EQ(file.watchlist, (std::vector<std::string>{"SHOWN", "LIST"}));
  EXPECT_EQ(file.every, 15u);
  EXPECT_EQ(file.range, "5d");
  ASSERT_TRUE(file.ui);
  EXPECT_EQ(file.ui->news_min_score, 3);

  struct stat info {};
  ASSERT_EQ(::stat(config_path.c_str(), &info), 0);
  // The mask drops the file-type bits. Mode 0600 gives read and write access to the owner alone,
  // as the file holds API keys.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
