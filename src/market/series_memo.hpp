#pragma once
// A chart's closes and the indicators over them, kept between frames. The dashboard draws ten
// times a second while a symbol's candles change at most once per poll, so the averages and the
// RSI are worked out again only when the closes (or a period) differ from last time.

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "market/domain.hpp"

namespace indicators {

class SeriesMemo {
 public:
  using Values = std::vector<std::optional<double>>;

  // Makes the memo describe these candles' closes; what was worked out for other closes goes.
  void update(std::span<const market::Candle> candles);

  std::span<const double> closes() const { return closes_; }
  // indicators::sma / indicators::rsi of the closes, valid until the next update or until two
  // other periods have been asked for.
  const Values& sma(std::size_t period);
  const Values& rsi(std::size_t period);

 private:
  std::vector<double> closes_;
  // A chart shows two averages; a third period (after a settings change) replaces the older.
  // A deque, so that adding one leaves the values handed out for the other where they are.
  std::deque<std::pair<std::size_t, Values>> smas_;
  std::optional<std::pair<std::size_t, Values>> rsi_;
};

}  // namespace indicators
