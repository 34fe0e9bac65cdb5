// What a Save of the settings screen does to a configuration file the user already has: only
// the rows changed on screen are written, values shown but not chosen there stay as the file
// has them, and the watchlist is written only into a new file.

#include <functional>

#include "config/config.hpp"
#include "settings_fixture.hpp"
#include "theme/presets.hpp"

namespace {

using namespace settings_testing;

constexpr std::string_view HAND_WRITTEN = R"(# written by hand
watchlist = ["AAPL", "MSFT", "NVDA", "AMZN", "GOOG"]  # my five
every = 1   # as fast as allowed
news_open = "weird"
source = "yahoo"
future_option = 3

[keys]
other = "kept"

[unknown_table]
x = 1
)";

class SettingsFile : public SettingsScreen {
 protected:
  SettingsFile()
      : SettingsScreen({.symbols = {"TSLA"},  // as if started as `ostrel-tui TSLA`
                        .adjust = {}}) {}

  // Starts from the file as the program would have loaded it.
  void write_and_load(std::string_view text) {
    fs::create_directories(config_path.parent_path());
    std::ofstream(config_path, std::ios::binary) << text;
    const auto loaded = config::load_at(config_path);
    ASSERT_TRUE(loaded.loaded);
    app().config = loaded.config;
    app().tasks.every->replace(std::chrono::seconds(2));  // every = 1 acts as 2
  }

  // Steps the theme once and saves.
  void change_theme_and_save() {
    ASSERT_TRUE(press(go_to(THEME) + std::vector{named_key(keymap::Key::Right)} +
                      std::vector{named_key(keymap::Key::Down), named_key(keymap::Key::Enter)}));
    ASSERT_FALSE(settings_open()) << status_text();
  }

  std::string next_theme() const { return std::string(theme::presets::step_preset("default", +1)); }
};

TEST_F(SettingsFile, OnlyTheChangedRowReachesTheFile) {
  write_and_load(HAND_WRITTEN);
  change_theme_and_save();
  // The command-line watchlist, the interval as the program reads it and the link target as
  // shown are not written; neither is anything else.
  EXPECT_EQ(read_file(config_path),
            std::string(HAND_WRITTEN) + "\n[theme]\npreset = \"" + next_theme() + "\"\n");
  EXPECT_EQ(app().config, config::load_at(config_path).config);
}

// A value of the wrong type costs that value, not the file: a Save edits the file in place like
// any other, and what could not be read stays as it was written.
TEST_F(SettingsFile, ValuesOfTheWrongTypeStayAsWrittenThroughASave) {
  const std::string text =
      std::string(HAND_WRITTEN) + "\n[ui]\nmouse = \"no\"\n\n[chart]\nsma_fast = 2.5\n";
  write_and_load(text);
  change_theme_and_save();
  EXPECT_EQ(read_file(config_path), text + "\n[theme]\npreset = \"" + next_theme() + "\"\n");
  EXPECT_FALSE(fs::exists(config_path.string() + ".bak"));
}

TEST_F(SettingsFile, ChangedRowsReplaceTheirValuesInPlace) {
  write_and_load(HAND_WRITTEN);
  const auto keys = go_to(EVERY) + std::vector{named_key(keymap::Key::Enter)} +
                    std::vector(3, named_key(keymap::Key::Backspace)) + typed(U"30") +
                    std::vector{named_key(keymap::Key::Enter), named_key(keymap::Key::Down),
                                named_key(keymap::Key::Right)} +
                    go_to(Row(SAVE - NEWS_OPEN)) + std::vector{named_key(keymap::Key::Enter)};
  ASSERT_TRUE(press(keys));
  ASSERT_FALSE(settings_open()) << status_text();
  std::string expected(HAND_WRITTEN);
  expected.replace(expected.find("every = 1 "), 10, "every = 30 ");
  expected.replace(expected.find("\"weird\""), 7, "\"original\"");
  EXPECT_EQ(read_file(config_path), expected);
  EXPECT_EQ(app().tasks.every->read(), std::chrono::seconds(30));
}

TEST_F(SettingsFile, ANewFileHoldsEverythingShownWithTheWatchlist) {
  change_theme_and_save();
  const auto loaded = config::load_at(config_path);
  ASSERT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.config.watchlist, (std::vector<std::string>{"TSLA"}));
  EXPECT_EQ(loaded.config.source, "yahoo");
  EXPECT_EQ(loaded.config.every, 15u);
  EXPECT_EQ(loaded.config.news_open, "ostrel");
  EXPECT_EQ(loaded.config.theme->at("preset"), next_theme());
}

TEST_F(SettingsFile, TwoInstancesKeepEachOthersChanges) {
  write_and_load(HAND_WRITTEN);
  // B started from the same file and has its screen open before A saves.
  testing_support::TestApp b({.adjust = [this](app::AppSetup& in) {
    in.config_path = config_path;
    in.config = app().config;
  }});
  b.app->open_settings();

  // A saves a Finnhub key.
  ASSERT_TRUE(press(go_to(FINNHUB) + std::vector{named_key(keymap::Key::Enter)} +
                    typed(U"fh-from-a") + std::vector{named_key(keymap::Key::Enter)} +
                    go_to(Row(SAVE - FINNHUB)) + std::vector{named_key(keymap::Key::Enter)}));
  ASSERT_FALSE(settings_open()) << status_text();

  // B changes only the theme and saves.
  testing_support::open_overlay<app::SettingsState>(*b.app).selected = THEME;
  ASSERT_TRUE(b.app->settings_key(named_key(keymap::Key::Right)));
  testing_support::open_overlay<app::SettingsState>(*b.app).selected = SAVE;
  ASSERT_TRUE(b.app->settings_key(named_key(keymap::Key::Enter)));
  const auto* still_open = b.app->overlay.get<app::SettingsState>();
  ASSERT_EQ(still_open, nullptr) << still_open->status.value_or("");

  const auto file = config::load_at(config_path).config;
  EXPECT_EQ(file.keys.at("finnhub"), "fh-from-a");
  EXPECT_EQ(file.keys.at("other"), "kept");
  EXPECT_EQ(file.theme->at("preset"), next_theme());
  EXPECT_EQ(file.watchlist.size(), 5u);
}

TEST_F(SettingsFile, APresetChosenWithPIsKeptBySave) {
  write_and_load(HAND_WRITTEN);
  ASSERT_TRUE(app().handle_key(char_key(U'p')));
  ASSERT_EQ(app().theme_name, next_theme());
  const std::string expected =
      std::string(HAND_WRITTEN) + "\n[theme]\npreset = \"" + next_theme() + "\"\n";
  for (int save = 0; save < 2; ++save) {  // a second Save finds it in the file already
    ASSERT_TRUE(press(go_to(SAVE) + std::vector{named_key(keymap::Key::Enter)}));
    ASSERT_FALSE(settings_open()) << status_text();
    EXPECT_EQ(read_file(config_path), expected);
  }
}

TEST_F(SettingsFile, AFileThatCannotBeKeptRefusesTheSaveAndSaysWhatToDo) {
  fs::create_directories(config_path);  // a folder where the file should be
  app().config_unusable = true;
  ASSERT_TRUE(press(go_to(SAVE) + std::vector{named_key(keymap::Key::Enter)}));
  EXPECT_TRUE(settings_open());
  ASSERT_TRUE(state().status);
  EXPECT_TRUE(state().status->starts_with("could not write config: " + config_path.string() +
                                          " cannot be used and could not be copied to "
                                          "config.toml.bak ("))
      << *state().status;
  EXPECT_TRUE(state().status->ends_with("move it away or repair it, then save again"));
  EXPECT_TRUE(fs::is_directory(config_path));
}

}  // namespace
