#pragma once
// The Finnhub quote endpoint has no history, so the source keeps its own: every quote becomes a
// flat candle in a per-symbol list held in memory. Safe for concurrent use.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "market/domain.hpp"

namespace source::finnhub {

class QuoteHistory {
 public:
  // Bounds both memory and the copy handed out on every fetch.
  static constexpr std::size_t CAPACITY = 600;

  // Adds a flat candle at `time` (replacing the last one when it has the same time), drops the
  // oldest beyond CAPACITY, and returns a copy of the symbol's list, oldest first. A time that
  // is no bar time (market::is_bar_time) adds nothing.
  std::vector<market::Candle> record(const std::string& symbol, std::int64_t time, double price);

  // A copy of the symbol's list; empty when the symbol was never recorded.
  std::vector<market::Candle> candles(const std::string& symbol) const;
  bool contains(const std::string& symbol) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::vector<market::Candle>> lists_;
};

}  // namespace source::finnhub
