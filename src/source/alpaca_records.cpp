#include "source/alpaca_records.hpp"

#include "net/http.hpp"
#include "source/alpaca_time.hpp"
#include "source/http.hpp"
#include "source/registry.hpp"
#include "source/source.hpp"
#include "util/text.hpp"

namespace source::alpaca {

namespace json = util::json;
using json::Json;

namespace {

constexpr std::size_t QUOTED_BODY_CHARS = 120;

std::optional<double> number(const Json& object, std::string_view key) {
  return json::optional<double>(object, key, json::as_f64);
}

AlpacaBar read_bar(const Json& value, std::string_view what) {
  json::as_object(value, what);
  AlpacaBar bar;
  bar.t = json::optional<std::string>(value, "t", json::as_str).value_or("");
  bar.o = number(value, "o");
  bar.h = number(value, "h");
  bar.l = number(value, "l");
  bar.c = number(value, "c");
  bar.v = number(value, "v");
  return bar;
}

Trade read_trade(const Json& value, std::string_view what) {
  json::as_object(value, what);
  return Trade{number(value, "p")};
}

Snapshot read_snapshot_member(const Json& value, std::string_view what) {
  json::as_object(value, what);
  Snapshot snapshot;
  snapshot.latest_trade = json::optional<Trade>(value, "latestTrade", read_trade);
  snapshot.minute_bar = json::optional<AlpacaBar>(value, "minuteBar", read_bar);
  snapshot.daily_bar = json::optional<AlpacaBar>(value, "dailyBar", read_bar);
  snapshot.prev_daily_bar = json::optional<AlpacaBar>(value, "prevDailyBar", read_bar);
  return snapshot;
}

std::vector<AlpacaBar> read_bar_list(const Json& value, std::string_view what) {
  return json::list_of<AlpacaBar>(value, what, read_bar);
}

// An object member mapping names to records; null entries are left out.
template <class T>
std::map<std::string, T> read_keyed(const Json& object, std::string_view key,
                                    const json::Reader<T>& read) {
  std::map<std::string, T> out;
  const Json* members = json::member(object, key);
  if (members == nullptr || members->is_null()) return out;
  for (const auto& [name, value] : json::as_object(*members, key).items()) {
    if (!value.is_null()) out.emplace(name, read(value, name));
  }
  return out;
}

}  // namespace

Snapshot read_snapshot(const Json& value) { return read_snapshot_member(value, "snapshot"); }

StockBars read_stock_bars(const Json& value) {
  json::as_object(value, "bars reply");
  return StockBars{
      json::optional<std::vector<AlpacaBar>>(value, "bars", read_bar_list).value_or(std::vector<AlpacaBar>{})};
}

CryptoSnapshots read_crypto_snapshots(const Json& value) {
  json::as_object(value, "snapshots reply");
  return CryptoSnapshots{read_keyed<Snapshot>(value, "snapshots", read_snapshot_member)};
}

CryptoBars read_crypto_bars(const Json& value) {
  json::as_object(value, "bars reply");
  return CryptoBars{read_keyed<std::vector<AlpacaBar>>(value, "bars", read_bar_list)};
}

std::string error_message(int status, const std::string& body) {
  std::string m = http::body_message(body).value_or(util::first_chars(body, QUOTED_BODY_CHARS));
  if (util::unicode_lower(m).find("subscription") != std::string::npos) {
    return m + " (free plan uses ALPACA_FEED=iex)";
  }
  if (status == 401 || status == 403) {
    return "invalid Alpaca key id or secret, press s to update them (free keys: " +
           std::string(registry::ALPACA_SITE) + ")";
  }
  if (status == 429) {
    return "Alpaca rate limit hit (200 req/min on the free plan), raise --every or drop tickers";
  }
  return "Alpaca API " + net::status_line(status) + ": " + m;
}

util::Result<market::Quote> quote_from_snapshot(std::string_view symbol, const Snapshot& snapshot) {
  auto close_of = [](const std::optional<AlpacaBar>& bar) {
    return bar ? bar->c : std::nullopt;
  };
  std::optional<double> price = snapshot.latest_trade ? snapshot.latest_trade->p : std::nullopt;
  if (!price) price = close_of(snapshot.minute_bar);
  if (!price) price = close_of(snapshot.daily_bar);
  if (!price) return std::unexpected(http::unknown_symbol(symbol));
  return market::Quote{std::string(symbol), *price, close_of(snapshot.prev_daily_bar), "USD"};
}

std::vector<market::Candle> candles_from_desc(const std::vector<AlpacaBar>& bars) {
  std::vector<market::Candle> candles;
  candles.reserve(bars.size());
  for (const AlpacaBar& bar : bars) {
    if (!bar.c) continue;
    auto time = parse_rfc3339(bar.t);
    if (!time) continue;
    double close = *bar.c;
    candles.push_back(market::Candle{*time, bar.o.value_or(close), bar.h.value_or(close),
                             bar.l.value_or(close), close, bar.v});
  }
  sort_ascending(candles);
  return candles;
}

}  // namespace source::alpaca
