#pragma once
// The configuration file as plain data: its content (Config), loading, API-key lookup, and
// saving. What the program makes of it (Resolved) sits a layer above, with the key map and theme.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/alerts.hpp"
#include "config/keys_spec.hpp"
#include "util/error.hpp"

namespace config {

// One API key the program can use: its name in [keys], its environment variable, and the label
// the settings screen shows.
struct KeyField {
  std::string_view name;
  std::string_view env;
  std::string_view label;
};

inline constexpr KeyField FINNHUB_KEY{"finnhub", "FINNHUB_API_KEY", "Finnhub key"};
inline constexpr KeyField ALPACA_KEY_ID{"alpaca_key_id", "APCA_API_KEY_ID", "Alpaca key ID"};
inline constexpr KeyField ALPACA_SECRET{"alpaca_secret", "APCA_API_SECRET_KEY", "Alpaca secret"};
inline constexpr KeyField OSTREL_KEY{"ostrel", "OSTREL_API_KEY", "Ostrel key"};

// The [ui] table.
struct UiConfig {
  std::optional<std::string> default_view;
  std::optional<std::string> news_layout;
  std::optional<std::string> news_scope;
  std::optional<std::string> borders;
  std::optional<std::int64_t> news_min_score;
  std::optional<std::int64_t> insider_min_score;
  std::optional<std::int64_t> ostrel_ttl_secs;
  std::optional<std::string> sort;
  std::optional<bool> mouse;
  std::optional<bool> bell;

  bool operator==(const UiConfig&) const = default;
};

// The [chart] table.
struct ChartConfig {
  std::optional<std::string> style;
  std::optional<bool> sma;
  std::optional<bool> rsi;
  std::optional<std::uint64_t> sma_fast;
  std::optional<std::uint64_t> sma_slow;
  std::optional<std::uint64_t> rsi_period;
  std::optional<std::int64_t> right_margin_pct;
  std::optional<std::vector<std::vector<std::string>>> presets;

  bool operator==(const ChartConfig&) const = default;
};

// The file's content. Fields are written back in this order; absent ones are left out.
struct Config {
  std::optional<std::string> source;
  std::vector<std::string> watchlist;
  std::optional<std::uint64_t> every;
  std::optional<std::string> range;
  std::optional<std::string> interval;
  std::optional<std::string> news_open;
  std::map<std::string, std::string> keys;
  std::optional<UiConfig> ui;
  std::optional<ChartConfig> chart;
  std::optional<std::map<std::string, std::string>> theme;
  std::optional<std::map<std::string, KeysSpec>> keybindings;
  std::optional<std::map<std::string, AlertEntry>> alerts;  // by symbol as written

  // The key from its environment variable when that is set and not blank (unchanged), else
  // from [keys] (trimmed) when not blank there.
  std::optional<std::string> key_value(const KeyField& field) const;

  bool operator==(const Config&) const = default;
};

struct Loaded {
  Config config;
  bool loaded = false;    // false: defaults, because the file was missing or unusable
  bool unusable = false;  // the file exists but could not be read or parsed
  std::optional<std::filesystem::path> path;
  // What reading a usable file warned about (values of the wrong type, unknown keys), in file
  // order. Resolving the settings adds its own warnings after these.
  std::vector<std::string> warnings;
  // Why an unusable file was not used: "not TOML at line 3, column 7", or the read error.
  std::optional<std::string> problem;
};

// Configuration text as read: what could be taken, and a warning for each value that could not
// and each key no table knows, in file order.
struct Reading {
  Config config;
  std::vector<std::string> warnings;
};

// Where configuration text stops being TOML.
struct NotToml {
  std::string reason;  // the parser's word, without the text it quotes; names the key it can
  std::size_t line = 0;
  std::size_t column = 0;

  // "parse failed", with the reason, line and column as its cause.
  util::Error error() const;
};

// The names [keys] may hold. The data sources that need them sit above this layer, so whoever
// reads the file for the program passes them in.
using ApiKeyNames = std::vector<std::string_view>;

// The user's home directory: $HOME when set, else the account's entry. None when neither is known.
std::optional<std::filesystem::path> home_directory();

// The configuration file's path: $XDG_CONFIG_HOME (when absolute) or ~/.config, then
// ostrel-tui/config.toml. None without a home directory.
std::optional<std::filesystem::path> default_path();

// Loads the file at `path` (or the default path when none is given), reading it as read_text
// does. An unreadable file, or one that is not TOML, gives the defaults, a `problem`, and one
// "warning: ignoring bad config at ..." line on `diagnostics` (standard error by default).
Loaded load_at(const std::optional<std::filesystem::path>& path);
Loaded load_at(const std::optional<std::filesystem::path>& path, std::ostream& diagnostics,
               const std::optional<ApiKeyNames>& api_keys = std::nullopt);

// Reads configuration text field by field. A value of the wrong type costs that value alone: its
// field stays absent, so that its default applies, with a warning naming the table and key (an
// API key's value is never shown). A list keeps its good elements and warns about each other one;
// a list with none left stays absent. A palette number written without quotes in [theme] is
// taken as that colour. Keys that the top level, [ui], [chart] or (given `api_keys`) [keys] do
// not know are warned about, with the known key they most resemble. Only text that is not TOML
// fails.
std::expected<Reading, NotToml> read_text(std::string_view text, std::string_view source_name,
                                          const std::optional<ApiKeyNames>& api_keys = {});

// read_text without its warnings; the error is NotToml::error().
util::Result<Config> parse(std::string_view text, std::string_view source_name);

// Serialises a Config as TOML: top-level keys in field order, then the tables.
util::Result<std::string> to_toml(const Config& config);

// Writes `config` as the whole file, with mode 0600, atomically: a failed save leaves any
// previous file intact. Saving into a file the user may have written is save_changes
// (config/changes.hpp), which keeps everything but the changed settings.
util::Result<void> save_at(const std::optional<std::filesystem::path>& path, const Config& config);

// Copies the file at `path` byte for byte to "{path}.bak" beside it (or to "{path}.bak.1",
// ".bak.2"… when that name is taken), atomically and with mode 0600, so that a save cannot
// destroy a file the program could not use. Returns the copy's path; none when there is no file.
util::Result<std::optional<std::filesystem::path>> back_up_at(
    const std::optional<std::filesystem::path>& path);

// Where back_up_at keeps a copy of `file` now: beside it, ".bak" added to its name, or ".bak.1",
// ".bak.2"… when that name is taken.
std::filesystem::path backup_path(const std::filesystem::path& file);

}  // namespace config
