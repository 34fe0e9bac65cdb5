// The Alpaca market data replies (stock and crypto snapshots and bars), the quote and candles
// made from them, and the error reply. Every reader sees every input: the reply's shape, not a
// selector byte, decides which of them get far.

#include <algorithm>

#include "check.hpp"
#include "source/alpaca_records.hpp"
#include "source/http.hpp"

namespace {

namespace alpaca = source::alpaca;

template <class T>
std::optional<T> decoded(const util::json::Value& root, T (*reader)(const util::json::Value&)) {
  const std::function<T(const util::json::Value&)> read = reader;
  auto record = source::http::decode_as(root, "alpaca", read);
  if (!record) return std::nullopt;
  return std::move(*record);
}

void check_candles(const std::vector<alpaca::AlpacaBar>& bars) {
  const auto candles = alpaca::candles_from_desc(bars);
  FUZZ_CHECK(candles.size() <= bars.size());
  FUZZ_CHECK(std::is_sorted(candles.begin(), candles.end(),
                            [](const auto& a, const auto& b) { return a.time < b.time; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzz::text_of(data, size));
  static_cast<void>(alpaca::error_message(403, body));

  auto document = util::json::parse(body);
  if (!document) return 0;
  const util::json::Value root = document->root();

  if (auto snapshot = decoded(root, alpaca::read_snapshot)) {
    static_cast<void>(alpaca::quote_from_snapshot("AAPL", *snapshot));
  }
  if (auto stock = decoded(root, alpaca::read_stock_bars)) check_candles(stock->bars);
  if (auto crypto = decoded(root, alpaca::read_crypto_snapshots)) {
    for (const auto& [pair, snapshot] : crypto->snapshots) {
      static_cast<void>(alpaca::quote_from_snapshot(pair, snapshot));
    }
  }
  if (auto crypto = decoded(root, alpaca::read_crypto_bars)) {
    for (const auto& [pair, bars] : crypto->bars) check_candles(bars);
  }
  return 0;
}
