#pragma once
// The configuration file: its content (Config), loading, resolution into effective settings with
// a warning for every value that had to be replaced (Resolved), API-key lookup, and saving.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config_keys_spec.hpp"
#include "domain.hpp"
#include "keymap.hpp"
#include "theme/presets.hpp"
#include "theme/theme.hpp"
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

  // The key from its environment variable when that is set and not blank (unchanged), else
  // from [keys] (trimmed) when not blank there.
  std::optional<std::string> key_value(const KeyField& field) const;

  bool operator==(const Config&) const = default;
};

enum class ChartStyle : std::uint8_t { Candles, Line };
enum class NewsLayout : std::uint8_t { Side, Stacked };
enum class NewsScope : std::uint8_t { Ticker, Market, Trending };

using Period = std::pair<Range, Interval>;

// The chart periods stepped through when [chart] presets gives none.
std::vector<Period> default_presets();

// The effective settings.
struct Resolved {
  std::vector<Period> presets = default_presets();
  std::size_t sma_fast = 20;
  std::size_t sma_slow = 100;
  std::size_t rsi_period = 14;
  std::uint16_t right_margin_pct = 20;
  ChartStyle style = ChartStyle::Candles;
  bool sma = true;
  bool rsi = true;
  Keymap keymap = Keymap::defaults();
  std::chrono::seconds ttl{300};
  std::size_t default_view = 0;  // 0 split, 1 news, 2 table, 3 chart, 4 insider
  NewsLayout news_layout = NewsLayout::Side;
  NewsScope news_scope = NewsScope::Ticker;
  std::uint8_t news_min_score = 7;
  std::uint8_t insider_min_score = 4;
  std::string theme_name = "default";
  Theme theme = ::presets::ALL[0].theme;  // the "default" preset, rounded borders
  std::vector<std::string> warnings;
};

struct Loaded {
  Config config;
  bool loaded = false;  // false: defaults, because the file was missing or unusable
  std::optional<std::filesystem::path> path;
};

// The configuration file's path: $XDG_CONFIG_HOME (when absolute) or ~/.config, then
// ostrel-tui/config.toml. None without a home directory.
std::optional<std::filesystem::path> default_path();

// Loads the file at `path` (or the default path when none is given). An unreadable or
// unparsable file gives the defaults and one "warning: ignoring bad config at ..." line on
// `diagnostics` (standard error by default).
Loaded load_at(const std::optional<std::filesystem::path>& path);
Loaded load_at(const std::optional<std::filesystem::path>& path, std::ostream& diagnostics);

// Parses configuration text; the error ("parse failed" and its cause) covers TOML syntax and
// values of the wrong type anywhere in the file.
util::Result<Config> parse(std::string_view text, std::string_view source_name);

// Serialises a Config as TOML: top-level keys in field order, then the tables.
util::Result<std::string> to_toml(const Config& config);

// The effective settings for a Config and the --theme value.
Resolved resolve(const Config& config, const std::optional<std::string>& theme_arg);

// The range check shared by the moving-average and RSI periods: absent gives the default, a
// value outside low..=high gives the default and a warning naming [chart] {name}.
std::size_t period(std::optional<std::uint64_t> value, std::size_t fallback, std::string_view name,
                   std::size_t low, std::size_t high, std::vector<std::string>& warnings);

// The [ui] part of resolve: view, news layout and scope, score minimums, feed time-to-live.
void resolve_ui(const std::optional<UiConfig>& ui, Resolved& resolved);

// Writes the file with mode 0600, atomically: a failed save leaves any previous file intact.
util::Result<void> save_at(const std::optional<std::filesystem::path>& path, const Config& config);

}  // namespace config
