#pragma once
// The interface every market-data source implements, and the factory that builds one by name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "async/runtime.hpp"
#include "market/domain.hpp"
#include "util/error.hpp"

namespace config {
struct Config;
}

namespace source {

// Shared by the source holder and the fetch tasks of a poll cycle; fetches of one object run
// concurrently, so implementations keep any mutable state behind their own lock.
class DataSource {
 public:
  virtual ~DataSource() = default;
  // The registry id: "yahoo", "finnhub" or "alpaca".
  virtual std::string_view name() const = 0;
  // The task owns what it needs: it may outlive `symbol` and runs on any runtime thread.
  virtual async::Task<util::Result<market::TickerData>> fetch(std::string symbol,
                                                              market::Range range,
                                                              market::Interval interval) const = 0;
};

using SharedSource = std::shared_ptr<const DataSource>;

// Where the user is told to put a missing key: anywhere (the settings screen or the
// environment), or the rows of the settings screen they are looking at.
enum class KeyAdvice : std::uint8_t { Anywhere, SettingsRows };

// Looks the name up in the registry, collects its keys and builds the source; a missing key is
// reported with `advice` on where to put it.
util::Result<SharedSource> make_source(std::string_view name, const config::Config& config,
                                       KeyAdvice advice = KeyAdvice::Anywhere);

// Stable sort by time, oldest first.
void sort_ascending(std::vector<market::Candle>& candles);

}  // namespace source
