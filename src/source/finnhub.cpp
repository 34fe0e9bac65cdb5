/*
 * Turns one HTTP quote request into ticker data and builds up a candle list out of successive
 * quotes. A fetch copies what it needs into a coroutine task, which checks transport, status, body
 * and JSON in that order, so the first stage that fails decides the error. A good quote is
 * recorded in the history, and the reply holds the quote plus a copy of that symbol's candles. The
 * history is shared by the fetches of one source object, which is why the candles grow from poll
 * to poll.
 */
#include "source/finnhub.hpp"

#include "net/headers.hpp"
#include "net/http.hpp"

namespace source::finnhub {

namespace json = util::json;

namespace {

constexpr std::string_view QUOTE_PATH = "/api/v1/quote";
constexpr std::string_view UNKNOWN_SYMBOL_HINT = "crypto needs EXCHANGE:PAIR, e.g. BINANCE:BTCUSDT";

// What one fetch needs, copied into its task so that the task owns everything it uses.
struct Endpoint {
  std::string url;
  std::string key;
  http::Client client;
  // Shared rather than copied: tasks of one source add to the same lists, and the pointer keeps
  // the lists alive if the source goes away first.
  std::shared_ptr<QuoteHistory> history;
};

std::string status_message(int status) {
  if (status == 429) {
    return "finnhub rate limit hit (60 req/min free tier), raise --every or drop tickers";
  }
  return "finnhub API " + net::status_line(status);
}

// Both parameters are taken by value because the coroutine frame then owns them across the
// co_await; a reference could dangle by the time the reply arrives.
async::Task<util::Result<market::TickerData>> fetch_quote(Endpoint endpoint, std::string symbol) {
  net::Request request{endpoint.url, {{"symbol", symbol}, {"token", endpoint.key}}, {}};
  auto response = co_await endpoint.client->get(std::move(request));
  if (!response) co_return util::fail("request failed", response.error());
  if (response->status < 200 || response->status > 299) {
    // The body of an error reply is never shown.
    co_return util::fail(status_message(response->status));
  }
  if (response->body_error) co_return util::fail("bad JSON from finnhub", *response->body_error);
  auto document = json::parse(response->body);
  if (!document) co_return util::fail("bad JSON from finnhub", document.error());
  // Missing members decode to 0, so an empty object passes here and ends in the unknown-symbol
  // branch below.
  auto quote = http::decode_as<FhQuote>(document->root(), "finnhub", read_quote);
  if (!quote) co_return std::unexpected(quote.error());
  // All zero is the service's answer for a symbol it does not know.
  if (quote->c == 0 && quote->pc == 0 && quote->t == 0) {
    co_return std::unexpected(http::unknown_symbol(symbol, UNKNOWN_SYMBOL_HINT));
  }
  // Recording comes after the all-zero check, so an unknown symbol gets no list in the history.
  std::vector<market::Candle> candles = endpoint.history->record(symbol, quote->t, quote->c);
  co_return market::TickerData{market::Quote{symbol, quote->c, quote->pc, std::nullopt},
                               std::move(candles)};
}

}  // namespace

FhQuote read_quote(const json::Value& value) {
  json::as_object(value, "quote");
  FhQuote quote;
  quote.c = json::or_default<double>(value, "c", 0.0, json::as_f64);
  quote.pc = json::or_default<double>(value, "pc", 0.0, json::as_f64);
  quote.t = json::or_default<std::int64_t>(value, "t", 0, json::as_i64);
  return quote;
}

util::Result<std::shared_ptr<const Finnhub>> Finnhub::create(std::string key) {
  auto client = http::client_with(std::string(net::program_user_agent()), std::nullopt);
  if (!client) return std::unexpected(client.error());
  std::string base = http::base_url_from_env("FINNHUB_API_URL", DEFAULT_BASE_URL);
  // The constructor is private, so std::make_shared could not call it; the plain new works because
  // this is a member.
  return std::shared_ptr<const Finnhub>(
      new Finnhub(std::move(base), std::move(key), std::move(*client)));
}

// Not a coroutine itself: the members are copied during the call, and the returned task no longer
// touches this object.
async::Task<util::Result<market::TickerData>> Finnhub::fetch(std::string symbol, market::Range,
                                                             market::Interval) const {
  Endpoint endpoint{base_ + std::string(QUOTE_PATH), key_, client_, history_};
  return fetch_quote(std::move(endpoint), std::move(symbol));
}

util::Result<SharedSource> make(std::string key) {
  auto finnhub = Finnhub::create(std::move(key));
  if (!finnhub) return std::unexpected(finnhub.error());
  return SharedSource(std::move(*finnhub));
}

}  // namespace source::finnhub
