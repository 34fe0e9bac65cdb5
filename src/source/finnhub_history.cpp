/*
 * Keeps a bounded list of flat candles per symbol behind one mutex and hands out copies, so
 * callers can read them without the lock.
 */
#include "source/finnhub_history.hpp"

namespace source::finnhub {

std::vector<market::Candle> QuoteHistory::record(const std::string& symbol, std::int64_t time,
                                                 double price) {
  // Must return before the lock below is taken: candles() locks the same non-recursive mutex.
  if (!market::is_bar_time(time)) return candles(symbol);
  const market::Candle flat{time, price, price, price, price, std::nullopt};
  std::lock_guard lock(mutex_);
  std::vector<market::Candle>& list = lists_[symbol];
  // Two polls that see the same quote time leave one candle, with the later price.
  if (!list.empty() && list.back().time == time) {
    list.back() = flat;
  } else {
    list.push_back(flat);
  }
  if (list.size() > CAPACITY) {
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - CAPACITY));
  }
  return list;
}

std::vector<market::Candle> QuoteHistory::candles(const std::string& symbol) const {
  std::lock_guard lock(mutex_);
  // A lookup with find() creates no entry, unlike operator[].
  auto found = lists_.find(symbol);
  return found == lists_.end() ? std::vector<market::Candle>{} : found->second;
}

bool QuoteHistory::contains(const std::string& symbol) const {
  std::lock_guard lock(mutex_);
  return lists_.contains(symbol);
}

}  // namespace source::finnhub
