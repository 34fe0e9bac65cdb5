#pragma once
// The market data on the board: the latest data and error of each symbol, the flash of a price
// that just moved, and when data last arrived. Written only from the poller's events.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.hpp"
#include "market/domain.hpp"

namespace app {

class MarketBoard {
 public:
  static constexpr std::chrono::milliseconds FLASH_FOR{1500};

  std::map<std::string, market::TickerData> tickers;
  std::map<std::string, std::string> symbol_errors;
  std::map<std::string, std::pair<Instant, bool>> flashes;  // start, up
  // When data for a symbol last arrived; errors do not move it.
  std::optional<std::chrono::system_clock::time_point> last_update;

  // Stores a symbol's new data (its last candle following the live price) and clears its error;
  // a price that moved flashes from `now`. The stored data.
  const market::TickerData& take(std::string symbol, market::TickerData data, Instant now);
  void take_error(const std::string& symbol, std::string message);
  // A symbol that left the watchlist.
  void forget(const std::string& symbol);
  // Data of another source is not comparable: everything goes.
  void clear();

  // Up or down while the symbol's price flash lasts at `now`.
  std::optional<bool> flash_dir(const std::string& symbol, Instant now) const;
  // Whether the newest fetch of every one of `symbols` failed (none: false).
  bool all_failing(const std::vector<std::string>& symbols) const;
};

}  // namespace app
