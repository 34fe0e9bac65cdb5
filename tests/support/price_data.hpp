#pragma once
// A poller event carrying a price (and, when given, candles) for a symbol, as the App's tests
// deliver it.

#include <string>
#include <utility>
#include <vector>

#include "poller/events/source_event.hpp"

namespace testing_support {

inline poller::Data price_data(std::string symbol, double price,
                               std::vector<market::Candle> candles = {}) {
  market::TickerData d;
  d.quote.symbol = symbol;
  d.quote.price = price;
  d.candles = std::move(candles);
  return poller::Data{std::move(symbol), std::move(d)};
}

}  // namespace testing_support
