/*
 * Keeps a copy of the closes and computes averages and RSI from it on demand. update() comes first
 * each time: equal closes leave the results in place, different ones drop them all.
 */
#include "market/series_memo.hpp"

#include <bit>
#include <cstdint>

#include "market/indicators.hpp"

namespace indicators {

namespace {

constexpr std::size_t kKeptAverages = 2;

// Bit for bit, so that a NaN close compares equal to itself and keeps the memo.
bool same_closes(std::span<const market::Candle> candles, const std::vector<double>& closes) {
  if (candles.size() != closes.size()) return false;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    // Comparing bits also makes 0.0 and -0.0 differ, which costs only a recomputation.
    if (std::bit_cast<std::uint64_t>(candles[i].close) != std::bit_cast<std::uint64_t>(closes[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SeriesMemo::update(std::span<const market::Candle> candles) {
  if (same_closes(candles, closes_)) return;
  closes_.clear();
  closes_.reserve(candles.size());
  for (const auto& candle : candles) closes_.push_back(candle.close);
  smas_.clear();
  rsi_.reset();
}

const SeriesMemo::Values& SeriesMemo::sma(std::size_t period) {
  for (const auto& [p, values] : smas_) {
    if (p == period) return values;
  }
  // Drops the one computed first, not the one least recently used: after 20, 50, 20, asking for
  // 200 drops 20.
  if (smas_.size() == kKeptAverages) smas_.pop_front();
  return smas_.emplace_back(period, indicators::sma(closes_, period)).second;
}

const SeriesMemo::Values& SeriesMemo::rsi(std::size_t period) {
  // A new period destroys the previous values, so references to them end here.
  if (!rsi_ || rsi_->first != period) rsi_.emplace(period, indicators::rsi(closes_, period));
  return rsi_->second;
}

}  // namespace indicators
