#pragma once
// The replies of the Alpaca market data API and the pure steps that turn them into a quote,
// candles or an error message. Every member is optional: missing and null both mean absent;
// members not listed here are never read.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/domain.hpp"
#include "util/error.hpp"
#include "util/json_read.hpp"

namespace source::alpaca {

struct AlpacaBar {
  std::string t{};  // bar start, RFC 3339; empty when missing
  std::optional<double> o{};
  std::optional<double> h{};
  std::optional<double> l{};
  std::optional<double> c{};
  std::optional<double> v{};
};

struct Trade {
  std::optional<double> p;
};

struct Snapshot {
  std::optional<Trade> latest_trade;
  std::optional<AlpacaBar> minute_bar;
  std::optional<AlpacaBar> daily_bar;
  std::optional<AlpacaBar> prev_daily_bar;
};

struct StockBars {
  std::vector<AlpacaBar> bars;
};

// Keyed by pair name ("BTC/USD"); null entries are left out.
struct CryptoSnapshots {
  std::map<std::string, Snapshot> snapshots;
};

struct CryptoBars {
  std::map<std::string, std::vector<AlpacaBar>> bars;
};

// Record readers; they throw util::json::DecodeError on a member of the wrong type and are meant
// for source::http::decode_as.
Snapshot read_snapshot(const util::json::Value& value);
StockBars read_stock_bars(const util::json::Value& value);
CryptoSnapshots read_crypto_snapshots(const util::json::Value& value);
CryptoBars read_crypto_bars(const util::json::Value& value);

// The message for a reply whose status is not 2xx.
std::string error_message(int status, const std::string& body);

// Price from the latest trade, else the minute bar's close, else the daily bar's close; the
// previous close from the previous daily bar. `symbol` is kept as given.
util::Result<market::Quote> quote_from_snapshot(std::string_view symbol, const Snapshot& snapshot);

// Bars without a close or with an unreadable time are dropped; the rest come out oldest first.
std::vector<market::Candle> candles_from_desc(const std::vector<AlpacaBar>& bars);

}  // namespace source::alpaca
