#pragma once
// The effective settings: what the command line and the configuration file mean once every value
// is checked, with a warning for every file value that had to be replaced. Each default is written
// once, as the initialiser of its field; resolution starts from a default-built record and keeps a
// field's value wherever nothing valid replaces it.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.hpp"
#include "config/resolved/command_line.hpp"
#include "keymap/keymap.hpp"
#include "market/alerts.hpp"
#include "market/domain.hpp"
#include "theme/presets.hpp"
#include "theme/theme.hpp"
#include "views/views.hpp"

namespace config {

using market::Period;

enum class ChartStyle : std::uint8_t { Candles, Line };
enum class NewsLayout : std::uint8_t { Side, Stacked };
enum class NewsScope : std::uint8_t { Ticker, Market, Trending };
// The order of the watchlist's rows, in the order the sort key steps through them.
enum class SortOrder : std::uint8_t { List, Symbol, ChangeFalling, ChangeRising, Price, Count };

// The [ui] sort value that names an order ("list", "symbol", "change_down", "change_up",
// "price").
std::string_view sort_name(SortOrder order);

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

  bool operator==(const ChartSettings&) const = default;
};

// The watchlist when neither the command line nor the file names a symbol.
std::vector<std::string> default_watchlist();

// The symbols of watchlist entries as typed: each entry split at commas ("aapl,msft"), white
// space trimmed, upper-cased; empty pieces and repeats (the first one is kept) left out.
std::vector<std::string> watchlist_symbols(const std::vector<std::string>& entries);

// Poll intervals below this act as this.
inline constexpr std::chrono::seconds MIN_EVERY{2};
// The longest poll interval taken (7 days); a longer one is refused with a warning.
inline constexpr std::chrono::seconds MAX_EVERY{604800};

// The effective settings.
struct Resolved {
  std::vector<std::string> watchlist = default_watchlist();  // upper-cased, never empty
  // Symbols given on the command line are never saved over the file's watchlist.
  bool watchlist_from_command_line = false;
  std::string source_name = "yahoo";  // as written; the registry checks it
  std::chrono::seconds every{15};     // the poll interval
  market::Period period;              // the chart's range and interval
  ChartSettings chart;
  keymap::Keymap keymap = keymap::Keymap::defaults();
  std::chrono::seconds ttl{300};
  views::ViewId default_view = views::ViewId::Split;
  NewsLayout news_layout = NewsLayout::Side;
  NewsScope news_scope = NewsScope::Ticker;
  std::uint8_t news_min_score = 7;
  std::uint8_t insider_min_score = 4;
  SortOrder sort = SortOrder::List;
  bool mouse = true;  // terminal mouse reporting
  bool bell = true;   // the terminal bell rings when an alert fires
  // [alerts] by upper-cased symbol; entries without a usable limit are left out.
  std::map<std::string, market::Alert> alerts;
  std::string theme_name{theme::presets::DEFAULT_NAME};
  theme::Theme theme = theme::presets::ALL[0].theme;  // the default preset, rounded borders
  std::vector<std::string> warnings;

  bool operator==(const Resolved&) const = default;
};

// The effective settings for a Config and the command line, which wins over the file.
Resolved resolve(const Config& config, const CommandLine& command_line = {});
// The same for a loaded file, whose reading warnings come first.
Resolved resolve(const Loaded& loaded, const CommandLine& command_line = {});

// The range check shared by the moving-average and RSI periods: absent gives the fallback, a
// value outside low..=high gives the fallback and a warning naming [chart] {name}.
std::size_t checked_period(std::optional<std::uint64_t> value, std::size_t fallback,
                           std::string_view name, std::size_t low, std::size_t high,
                           std::vector<std::string>& warnings);

// The [ui] part of resolve: view, news layout and scope, score minimums, feed time-to-live.
void resolve_ui(const std::optional<UiConfig>& ui, Resolved& resolved);

// The [alerts] part of resolve: every limit that is not a positive number, and every key that is
// not a limit, is left out with a warning.
void resolve_alerts(const std::optional<std::map<std::string, AlertEntry>>& alerts,
                    Resolved& resolved);

}  // namespace config
