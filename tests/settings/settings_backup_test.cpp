// A configuration file that could not be used at start is kept beside the new one by the
// first save, so hand-written settings are never lost to the settings screen.

#include <sys/stat.h>

#include "config/config.hpp"
#include "settings_fixture.hpp"

namespace {

using namespace settings_testing;

class UnusableFile : public SettingsScreen {
 protected:
  fs::path backup() const {
    fs::path path = config_path;
    path += ".bak";
    return path;
  }

  void write_config(const std::string& text) {
    fs::create_directories(config_path.parent_path());
    std::ofstream(config_path, std::ios::binary) << text;
  }

  void save_screen() {
    app().open_settings();
    state().selected = SAVE;
    ASSERT_TRUE(press({named_key(keymap::Key::Enter)}, false));
    ASSERT_FALSE(settings_open()) << status_text();
  }

  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }
};

TEST_F(UnusableFile, FirstSaveKeepsTheOldBytesOnlyOnce) {
  // Hand-written, broken TOML, not even valid UTF-8: kept byte for byte.
  const std::string broken = "watchlist = [\"AAPL\", \"TSLA\"\nevery = \xff 30\n";
  write_config(broken);
  ::chmod(config_path.c_str(), 0644);
  std::stringstream warnings;
  const auto loaded = config::load_at(config_path, warnings);
  ASSERT_FALSE(loaded.loaded);
  ASSERT_TRUE(loaded.unusable);
  app().config_unusable = loaded.unusable;

  save_screen();
  EXPECT_EQ(read_file(backup()), broken);
  EXPECT_EQ(mode_of(backup()), 0600u);
  EXPECT_EQ(mode_of(config_path), 0600u);
  EXPECT_TRUE(config::load_at(config_path).loaded);
  EXPECT_FALSE(app().config_unusable);

  // The second save replaces the program's own file: the kept one stays as it was.
  save_screen();
  EXPECT_EQ(read_file(backup()), broken);
}

TEST_F(UnusableFile, UsableOrMissingFilesLeaveNoBackup) {
  write_config("every = 30\n");
  const auto loaded = config::load_at(config_path);
  ASSERT_TRUE(loaded.loaded);
  EXPECT_FALSE(loaded.unusable);
  save_screen();
  EXPECT_FALSE(fs::exists(backup()));

  // Unusable at start, but gone by the time of the save: nothing to keep.
  fs::remove(config_path);
  app().config_unusable = true;
  save_screen();
  EXPECT_FALSE(fs::exists(backup()));
  EXPECT_TRUE(fs::exists(config_path));
}

TEST(AppNew, TakesOverThatTheFileWasUnusableAndWhy) {
  testing_support::TestApp t({.adjust = [](app::AppSetup& in) {
    in.config_unusable = true;
    in.config_problem = "not TOML at line 1, column 2";
  }});
  EXPECT_TRUE(t.app->config_unusable);
  EXPECT_EQ(t.app->config_problem, "not TOML at line 1, column 2");
}

TEST(LoadAt, MissingFileIsNotUnusable) {
  testing_support::TempDir dir;
  const auto loaded = config::load_at(fs::path(dir.path()) / "none.toml");
  EXPECT_FALSE(loaded.loaded);
  EXPECT_FALSE(loaded.unusable);
}

}  // namespace
