/*
 * Decodes Alpaca's JSON replies into records and converts those into quotes, candles and error
 * texts. The readers check that each level is an object, treat absent members as empty optionals
 * or containers, and throw on a wrong type. The converters then decide which gaps matter: a quote
 * needs some price, a candle needs a close and a time, and other gaps are filled or passed on.
 */
#include "source/alpaca_records.hpp"

#include "net/error_reply.hpp"
#include "net/http.hpp"
#include "source/alpaca_time.hpp"
#include "source/http.hpp"
#include "source/registry.hpp"
#include "source/source.hpp"
#include "util/text.hpp"

namespace source::alpaca {

namespace json = util::json;
using json::Value;

namespace {

std::optional<double> number(const Value& object, std::string_view key) {
  return json::optional<double>(object, key, json::as_f64);
}

// The as_object call serves only as a type check; its result is not used. Absent prices stay empty
// here, so that candles_from_desc can choose between dropping the bar and filling the gap.
AlpacaBar read_bar(const Value& value, std::string_view what) {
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

Trade read_trade(const Value& value, std::string_view what) {
  json::as_object(value, what);
  return Trade{number(value, "p")};
}

Snapshot read_snapshot_member(const Value& value, std::string_view what) {
  json::as_object(value, what);
  Snapshot snapshot;
  snapshot.latest_trade = json::optional<Trade>(value, "latestTrade", read_trade);
  snapshot.minute_bar = json::optional<AlpacaBar>(value, "minuteBar", read_bar);
  snapshot.daily_bar = json::optional<AlpacaBar>(value, "dailyBar", read_bar);
  snapshot.prev_daily_bar = json::optional<AlpacaBar>(value, "prevDailyBar", read_bar);
  return snapshot;
}

std::vector<AlpacaBar> read_bar_list(const Value& value, std::string_view what) {
  return json::list_of<AlpacaBar>(value, what, read_bar);
}

// An object member mapping names to records; null entries are left out. When a name repeats,
// the last entry wins.
template <class T, class Read>
std::map<std::string, T> read_keyed(const Value& object, std::string_view key, const Read& read) {
  std::map<std::string, T> out;
  std::optional<Value> entries = json::member(object, key);
  if (!entries || entries->is_null()) return out;
  for (const auto& [name, value] : json::as_object(*entries, key).members()) {
    // Skipping happens before the insert, so a null repeating an earlier name leaves the earlier
    // record in place.
    if (value.is_null()) continue;
    // A map entry: the name, the record and the tree node around them.
    value.charge(sizeof(std::pair<const std::string, T>) + 4 * sizeof(void*) + name.size());
    out.insert_or_assign(std::string(name), read(value, name));
  }
  return out;
}

}  // namespace

// Supplies the one-argument signature that Endpoint::get expects, while read_snapshot_member has
// the two-argument form needed for nested values.
Snapshot read_snapshot(const Value& value) { return read_snapshot_member(value, "snapshot"); }

// A reply whose bars are missing or null gives an empty list, so the stock still gets its quote,
// just without candles.
StockBars read_stock_bars(const Value& value) {
  json::as_object(value, "bars reply");
  return StockBars{json::optional<std::vector<AlpacaBar>>(value, "bars", read_bar_list)
                       .value_or(std::vector<AlpacaBar>{})};
}

CryptoSnapshots read_crypto_snapshots(const Value& value) {
  json::as_object(value, "snapshots reply");
  return CryptoSnapshots{read_keyed<Snapshot>(value, "snapshots", read_snapshot_member)};
}

CryptoBars read_crypto_bars(const Value& value) {
  json::as_object(value, "bars reply");
  return CryptoBars{read_keyed<std::vector<AlpacaBar>>(value, "bars", read_bar_list)};
}

std::string error_message(int status, const std::string& body) {
  std::string m = net::message_or_body_start(net::body_message(body), body);
  // This test must precede the status checks: a 403 that mentions a subscription concerns the data
  // plan, and the next branch would blame the keys. Lowering is only for the search; the message
  // keeps its original case.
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

// An absent price inside a present record also moves on to the next source: a trade without `p`
// and a minute bar closing at 101.5 give 101.5. Only when all three fail is the symbol reported as
// unknown; a missing previous close is passed on as absent.
util::Result<market::Quote> quote_from_snapshot(std::string_view symbol, const Snapshot& snapshot) {
  auto close_of = [](const std::optional<AlpacaBar>& bar) { return bar ? bar->c : std::nullopt; };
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
    // A missing open, high or low takes the close: a bar with only c = 10 and h = 11 becomes open
    // 10, high 11, low 10. Volume stays optional, so absent is not confused with zero.
    candles.push_back(market::Candle{*time, bar.o.value_or(close), bar.h.value_or(close),
                                     bar.l.value_or(close), close, bar.v});
  }
  // The replies were requested newest first, whereas callers are promised oldest first.
  sort_ascending(candles);
  return candles;
}

}  // namespace source::alpaca
