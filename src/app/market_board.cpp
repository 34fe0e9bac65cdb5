/*
 * Keeps the latest data, error and price flash of each symbol. New data clears the symbol's error
 * and is compared with the stored price before replacing it, while an error leaves the last good
 * data in place.
 */
#include "app/market_board.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The larger or smaller of two prices where a NaN counts as missing.
double max_known(double a, double b) {
  // NaN results only when both are NaN.
  return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}
double min_known(double a, double b) {
  return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

// The last candle follows the live price between fetches of the candle series.
void patch_last_candle(market::TickerData& data) {
  if (data.candles.empty()) return;
  auto& last = data.candles.back();
  // With high 10, low 8 and a price of 11, the candle gets close 11 and high 11, and its low stays
  // 8.
  const double price = data.quote.price;
  last.close = price;
  last.high = max_known(last.high, price);
  last.low = min_known(last.low, price);
}

}  // namespace

const market::TickerData& MarketBoard::take(std::string symbol, market::TickerData data,
                                            Instant now) {
  symbol_errors.erase(symbol);
  const double price = data.quote.price;
  // Must run before the new data overwrites the old price. A symbol's first data has nothing to
  // compare with and does not flash.
  if (auto old = tickers.find(symbol); old != tickers.end()) {
    const double previous = old->second.quote.price;
    // A NaN on either side compares unequal, which counts as a change.
    if (!(previous == price)) flashes[symbol] = {now, price > previous};
  }
  patch_last_candle(data);
  last_update = std::chrono::system_clock::now();
  return tickers.insert_or_assign(std::move(symbol), std::move(data)).first->second;
}

void MarketBoard::take_error(const std::string& symbol, std::string message) {
  symbol_errors[symbol] = std::move(message);
}

void MarketBoard::forget(const std::string& symbol) {
  tickers.erase(symbol);
  symbol_errors.erase(symbol);
  flashes.erase(symbol);
}

void MarketBoard::clear() {
  tickers.clear();
  symbol_errors.clear();
  last_update.reset();
}

// True for a rise, false otherwise, and none once FLASH_FOR has passed.
std::optional<bool> MarketBoard::flash_dir(const std::string& symbol, Instant now) const {
  const auto flash = flashes.find(symbol);
  if (flash == flashes.end()) return std::nullopt;
  // A `now` earlier than the flash counts as no time elapsed.
  const auto elapsed = std::max(now - flash->second.first, Instant::duration::zero());
  if (elapsed < FLASH_FOR) return flash->second.second;
  return std::nullopt;
}

// An empty list does not count as failing, though all_of alone would say so.
bool MarketBoard::all_failing(const std::vector<std::string>& symbols) const {
  return !symbols.empty() && std::ranges::all_of(symbols, [this](const std::string& symbol) {
    return symbol_errors.contains(symbol);
  });
}

}  // namespace app
