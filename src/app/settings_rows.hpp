#pragma once
// The rows of the settings screen, in the order they are shown and stepped through.

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/config.hpp"

namespace app {

struct SettingsRow {
  enum class Kind : std::uint8_t { Source, Key, Every, NewsOpen, Theme, Save };

  Kind kind = Kind::Source;
  config::KeyField key{};  // the edited key field; Key rows only

  // The label in the window's left column.
  std::string_view label() const;
};

}  // namespace app

namespace app::settings_rows {

// Source, one Key row per key field of every source in registry order, the news service's key,
// Every, NewsOpen, Theme, Save. Built on first use, so the registry is complete by then.
extern const std::vector<app::SettingsRow>& ROWS;

}  // namespace app::settings_rows
