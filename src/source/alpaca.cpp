/*
 * Fetches a quote and its candles for one symbol from Alpaca's stock or crypto endpoints.
 * Alpaca::create validates the credentials and builds one client, which later fetches share. Each
 * fetch copies the settings into an Endpoint, works out a Window and hands both to the stock or
 * crypto coroutine. That coroutine runs the snapshot and bars requests together, and the record
 * readers and converters turn the replies into TickerData. Failures travel as Result values, with
 * the snapshot's reported ahead of the bars'.
 */
#include "source/alpaca.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <chrono>

#include "net/headers.hpp"
#include "source/alpaca_records.hpp"
#include "source/alpaca_time.hpp"

namespace source::alpaca {

using namespace boost::asio::experimental::awaitable_operators;

namespace {

// Both the test for a crypto symbol and the cut that yields the pair name use this suffix.
constexpr std::string_view CRYPTO_SUFFIX = "-USD";
constexpr std::string_view BAR_LIMIT = "10000";

// What one fetch needs, copied into its task so that the task owns everything it uses.
struct Endpoint {
  std::string base;
  std::string feed;
  http::Client client;

  // Sends one GET and decodes the reply with `read`; transport, status and decoding failures come
  // back as the error of the Result. The coroutine reads members through `this`, so the Endpoint
  // has to outlive it; the fetch coroutines ensure that by holding it as a parameter while they
  // await.
  template <class T>
  async::Task<util::Result<T>> get(std::string path, net::Pairs query,
                                   T (*read)(const util::json::Value&)) const {
    net::Request request{base + path, std::move(query), {}};
    auto reply = co_await http::get_json(*client, std::move(request), "alpaca", error_message);
    if (!reply) co_return std::unexpected(reply.error());
    co_return http::decode_as<T>(reply->root(), "alpaca", read);
  }
};

// The part of a bars query that depends on the chart period: the candle length in Alpaca's
// spelling and the RFC 3339 time of the oldest bar wanted.
struct Window {
  std::string timeframe;
  std::string start;
};

async::Task<util::Result<market::TickerData>> fetch_stock(Endpoint endpoint, std::string symbol,
                                                          Window window) {
  const std::string path = "/v2/stocks/" + net::percent_encode(symbol);
  auto snapshot_request =
      endpoint.get<Snapshot>(path + "/snapshot", {{"feed", endpoint.feed}}, read_snapshot);
  // Only one bars request is made, so newest-first order decides what the limit cuts off: of 12000
  // bars in the window, the oldest 2000 are lost rather than the latest.
  auto bars_request = endpoint.get<StockBars>(path + "/bars",
                                              {{"timeframe", window.timeframe},
                                               {"start", window.start},
                                               {"limit", std::string(BAR_LIMIT)},
                                               {"sort", "desc"},
                                               {"adjustment", "split"},
                                               {"feed", endpoint.feed}},
                                              read_stock_bars);
  // Neither request starts until the combined task is awaited, and then both run concurrently. An
  // error held in a Result does not cancel the other request, so both replies are there to inspect
  // afterwards.
  auto both = std::move(snapshot_request) && std::move(bars_request);
  auto [snapshot, bars] = co_await std::move(both);

  // The bars error is checked last, so a symbol without a price is reported as unknown even when
  // its bars request failed too.
  if (!snapshot) co_return std::unexpected(snapshot.error());
  auto quote = quote_from_snapshot(symbol, *snapshot);
  if (!quote) co_return std::unexpected(quote.error());
  if (!bars) co_return std::unexpected(bars.error());
  co_return market::TickerData{std::move(*quote), candles_from_desc(bars->bars)};
}

async::Task<util::Result<market::TickerData>> fetch_crypto(Endpoint endpoint, std::string symbol,
                                                           Window window) {
  // Relies on is_crypto having accepted the symbol: "BTC-USD" loses four characters and becomes
  // "BTC/USD". The pair is used for the queries and as the key into both replies, while the quote
  // keeps the original symbol.
  const std::string pair = symbol.substr(0, symbol.size() - CRYPTO_SUFFIX.size()) + "/USD";
  auto snapshots_request = endpoint.get<CryptoSnapshots>(
      "/v1beta3/crypto/us/snapshots", {{"symbols", pair}}, read_crypto_snapshots);
  auto bars_request = endpoint.get<CryptoBars>("/v1beta3/crypto/us/bars",
                                               {{"symbols", pair},
                                                {"timeframe", window.timeframe},
                                                {"start", window.start},
                                                {"limit", std::string(BAR_LIMIT)},
                                                {"sort", "desc"}},
                                               read_crypto_bars);
  auto both = std::move(snapshots_request) && std::move(bars_request);
  auto [snapshots, bars] = co_await std::move(both);

  if (!snapshots) co_return std::unexpected(snapshots.error());
  auto snapshot = snapshots->snapshots.find(pair);
  if (snapshot == snapshots->snapshots.end())
    co_return std::unexpected(http::unknown_symbol(symbol));
  if (!bars) co_return std::unexpected(bars.error());
  auto quote = quote_from_snapshot(symbol, snapshot->second);
  if (!quote) co_return std::unexpected(quote.error());
  // A pair without bars is not an error: the quote is returned with an empty candle list.
  auto pair_bars = bars->bars.find(pair);
  std::vector<market::Candle> candles;
  if (pair_bars != bars->bars.end()) candles = candles_from_desc(pair_bars->second);
  co_return market::TickerData{std::move(*quote), std::move(candles)};
}

// The strict size comparison demands at least one character before the suffix, so "-USD" alone is
// treated as a stock. The match is case-sensitive.
bool is_crypto(std::string_view symbol) {
  return symbol.size() > CRYPTO_SUFFIX.size() && symbol.ends_with(CRYPTO_SUFFIX);
}

}  // namespace

util::Result<std::shared_ptr<const Alpaca>> Alpaca::create(const std::string& key_id,
                                                           const std::string& secret) {
  if (auto problem = net::header_value_problem(key_id)) {
    return util::fail("invalid Alpaca key id", *problem);
  }
  if (auto problem = net::header_value_problem(secret)) {
    return util::fail("invalid Alpaca secret", *problem);
  }
  net::Pairs headers{{"APCA-API-KEY-ID", key_id}, {"APCA-API-SECRET-KEY", secret}};
  auto client = http::client_with(std::string(net::program_user_agent()), std::move(headers));
  if (!client) return std::unexpected(client.error());
  std::string base = http::base_url_from_env("ALPACA_DATA_URL", DEFAULT_BASE_URL);
  // The feed name follows the same rule as a base URL: set and not blank, else the default.
  std::string feed = http::base_url_from_env("ALPACA_FEED", DEFAULT_FEED);
  // The constructor is private, which std::make_shared could not call, hence the direct new.
  return std::shared_ptr<const Alpaca>(
      new Alpaca(std::move(base), std::move(feed), std::move(*client)));
}

async::Task<util::Result<market::TickerData>> Alpaca::fetch(std::string symbol, market::Range range,
                                                            market::Interval interval) const {
  // The task gets copies of the members, so it does not refer back to this object once fetch has
  // returned. The window's start is fixed at this call, not when the task is awaited.
  Endpoint endpoint{base_, feed_, client_};
  Window window{std::string(timeframe(interval)),
                start_time(range, std::chrono::system_clock::now())};
  if (is_crypto(symbol))
    return fetch_crypto(std::move(endpoint), std::move(symbol), std::move(window));
  return fetch_stock(std::move(endpoint), std::move(symbol), std::move(window));
}

util::Result<SharedSource> make(std::string key_id, std::string secret) {
  auto alpaca = Alpaca::create(key_id, secret);
  if (!alpaca) return std::unexpected(alpaca.error());
  return SharedSource(std::move(*alpaca));
}

}  // namespace source::alpaca
