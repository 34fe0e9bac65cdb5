#pragma once
// A test application with the settings screen open, no API key in the environment, and a
// configuration path in a fresh temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_rows.hpp"
#include "support/env.hpp"
#include "support/process.hpp"
#include "support/test_app.hpp"

namespace settings_testing {

namespace fs = std::filesystem;
using testing_support::char_key;
using testing_support::named_key;
using Key = tui::KeyCode::Kind;

// Row indices in settings_rows::ROWS.
enum Row : std::size_t {
  SOURCE = 0,
  FINNHUB = 1,
  ALPACA_ID = 2,
  ALPACA_SECRET = 3,
  OSTREL = 4,
  EVERY = 5,
  NEWS_OPEN = 6,
  THEME = 7,
  SAVE = 8,
};

inline std::vector<tui::KeyEvent> typed(std::u32string_view text) {
  std::vector<tui::KeyEvent> keys;
  for (char32_t c : text) keys.push_back(char_key(c));
  return keys;
}

// Down presses from the top row to `row`.
inline std::vector<tui::KeyEvent> go_to(Row row) {
  return std::vector<tui::KeyEvent>(row, named_key(Key::Down));
}

inline std::vector<tui::KeyEvent> operator+(std::vector<tui::KeyEvent> a,
                                            const std::vector<tui::KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen's state as a test reads it after some keys: closed is an empty state.
struct ShownSettings : app::SettingsState {
  bool open = false;
};

class SettingsScreen : public testing::Test {
 protected:
  explicit SettingsScreen(testing_support::TestAppOptions options = {}) {
    for (const char* name :
         {"FINNHUB_API_KEY", "APCA_API_KEY_ID", "APCA_API_SECRET_KEY", "OSTREL_API_KEY"}) {
      env.unset(name);
    }
    config_path = fs::path(dir.path()) / "ostrel-tui" / "config.toml";
    auto adjust = options.adjust;
    options.adjust = [this, adjust](app::AppSetup& inputs) {
      inputs.config_path = config_path;
      if (adjust) adjust(inputs);
    };
    t = std::make_unique<testing_support::TestApp>(std::move(options));
    t->woken();  // start with no stored notification
  }

  app::App& app() { return *t->app; }
  app::SettingsState& state() { return testing_support::open_overlay<app::SettingsState>(*t->app); }
  bool settings_open() const { return t->app->overlay.get<app::SettingsState>() != nullptr; }
  ShownSettings shown() const {
    const auto* settings = t->app->overlay.get<app::SettingsState>();
    return settings ? ShownSettings{*settings, true} : ShownSettings{};
  }
  // The settings screen's status, for a failure's message: empty once the screen closed.
  std::string status_text() const {
    const auto* settings = t->app->overlay.get<app::SettingsState>();
    return settings ? settings->status.value_or("") : std::string();
  }

  // Opens the screen and presses the keys; false when one of them asked to quit.
  bool press(const std::vector<tui::KeyEvent>& keys, bool open = true) {
    if (open) app().open_settings();
    for (const auto& key : keys) {
      if (!app().settings_key(key)) return false;
    }
    return true;
  }

  testing_support::ScopedEnv env;
  testing_support::TempDir dir;
  fs::path config_path;
  std::unique_ptr<testing_support::TestApp> t;
};

}  // namespace settings_testing
