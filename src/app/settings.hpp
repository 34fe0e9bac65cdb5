#pragma once
// The settings screen's rules that need no application: reading the poll interval, stepping
// the choice rows, and the configuration a Save writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_state.hpp"
#include "config/config.hpp"

namespace app::settings {

// The message of a poll interval that parse_every refuses.
inline constexpr std::string_view EVERY_MESSAGE =
    "poll interval: whole seconds, 2 to 604800 (7 days)";

// Whole seconds from 2 to 604800 (7 days, so that any value taken can be waited for and
// written to the file): digits with one optional leading "+", surrounding white space ignored;
// anything else gives none.
std::optional<std::uint64_t> parse_every(std::string_view text);

// The registry id `step` places after `current` (+1 next, -1 previous), wrapping around; the
// first source when `current` is not exactly an id.
std::string step_source(std::string_view current, int step);

// "original" becomes "ostrel", anything else "original".
std::string toggle_link_target(std::string_view current);

// The configuration a Save puts into effect: `current` with the rows the user changed since the
// screen opened (source, keys, link target, theme preset, poll interval). The poll interval must
// already have passed parse_every.
config::Config build_config(const app::SettingsState& state, const config::Config& current);

// The configuration a Save writes when there is no file to edit: `current` with every row as
// shown and the watchlist on screen.
config::Config whole_config(const app::SettingsState& state, const config::Config& current,
                            const std::vector<std::string>& watchlist);

}  // namespace app::settings
