#pragma once
// The effective settings: what the configuration file means once every value is checked, with a
// warning for every value that had to be replaced.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.hpp"
#include "keymap/keymap.hpp"
#include "market/domain.hpp"
#include "theme/presets.hpp"
#include "theme/theme.hpp"

namespace config {

using market::Period;

enum class ChartStyle : std::uint8_t { Candles, Line };
enum class NewsLayout : std::uint8_t { Side, Stacked };
enum class NewsScope : std::uint8_t { Ticker, Market, Trending };

// The chart periods stepped through when [chart] presets gives none.
std::vector<market::Period> default_presets();

// The [chart] part of the effective settings.
struct ChartSettings {
  std::vector<market::Period> presets = default_presets();  // never empty
  std::size_t sma_fast = 20;
  std::size_t sma_slow = 100;
  std::size_t rsi_period = 14;
  std::uint16_t right_margin_pct = 20;
  ChartStyle style = ChartStyle::Candles;
  bool sma = true;
  bool rsi = true;
};

// The effective settings.
struct Resolved {
  ChartSettings chart;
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

// The effective settings for a Config and the --theme value.
Resolved resolve(const Config& config, const std::optional<std::string>& theme_arg);

// The range check shared by the moving-average and RSI periods: absent gives the default, a
// value outside low..=high gives the default and a warning naming [chart] {name}.
std::size_t period(std::optional<std::uint64_t> value, std::size_t fallback, std::string_view name,
                   std::size_t low, std::size_t high, std::vector<std::string>& warnings);

// The [ui] part of resolve: view, news layout and scope, score minimums, feed time-to-live.
void resolve_ui(const std::optional<UiConfig>& ui, Resolved& resolved);

}  // namespace config
