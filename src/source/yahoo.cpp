/*
 * Fetches one chart reply per symbol and maps it to a quote and candles. The request goes through
 * http::get_json, read_reply decodes the JSON tree into plain records, and to_ticker_data takes
 * price, previous close and candles from the first result. A failure along the way comes back as
 * an error result, so ticker data that is returned has a price, while its previous close may be
 * empty.
 */
#include "source/yahoo.hpp"

namespace source::yahoo {

namespace {

// A missing series, one shorter than the timestamps and a null entry all come out as nullopt, so
// callers need no bounds checks of their own.
std::optional<double> element(const Series& series, std::size_t i) {
  if (!series || i >= series->size()) return std::nullopt;
  return (*series)[i];
}

// Walks the timestamps and reads the parallel series at the same index. Skipped bars make the
// result shorter than the timestamps, so a candle's position need not match its index in the
// reply.
std::vector<market::Candle> candles_of(const ChartResult& result) {
  std::vector<market::Candle> candles;
  if (!result.timestamp || result.quote.empty()) return candles;
  const QuoteBlock& q = result.quote.front();
  const auto& times = *result.timestamp;
  candles.reserve(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    auto close = element(q.close, i);
    if (!close) continue;  // a bar without a close is no bar
    if (!market::is_bar_time(times[i])) continue;
    // Gaps in open, high or low take the close: a bar with close 10 and nothing else becomes flat
    // at 10. A missing volume stays empty.
    candles.push_back(market::Candle{
        times[i], element(q.open, i).value_or(*close), element(q.high, i).value_or(*close),
        element(q.low, i).value_or(*close), *close, element(q.volume, i)});
  }
  return candles;
}

// Takes the tree, so that it is freed once the records are read, before the candles are built.
util::Result<ChartResponse> read_reply(util::json::Document document) {
  std::function<ChartResponse(const util::json::Value&)> reader = read_chart_response;
  return http::decode_as<ChartResponse>(document.root(), "yahoo", reader);
}

}  // namespace

util::Result<market::TickerData> to_ticker_data(const ChartResponse& response,
                                                market::Interval interval) {
  // Tested before the result, so the service's own message wins over "empty chart result".
  if (response.error) {
    return util::fail(response.error->code.value_or("") + ": " +
                      response.error->description.value_or(""));
  }
  if (!response.result || response.result->empty()) return util::fail("empty chart result");
  const ChartResult& result = response.result->front();
  std::vector<market::Candle> candles = candles_of(result);

  std::optional<double> price = result.meta.regular_market_price;
  // The market price has priority; the last candle's close stands in when it is absent, so a reply
  // without candles can still succeed.
  if (!price && !candles.empty()) price = candles.back().close;
  if (!price) return util::fail("no price data");

  std::optional<double> prev_close = result.meta.previous_close;
  // With daily closes 10, 11 and 12 the previous close is 11, the bar before the last. At other
  // intervals neighbouring bars are not a day apart, so this step is skipped; those, and a list
  // with fewer than two daily candles, fall through to the chart's own value.
  if (!prev_close && interval == market::Interval::D1 && candles.size() >= 2) {
    prev_close = candles[candles.size() - 2].close;
  }
  if (!prev_close) prev_close = result.meta.chart_previous_close;

  return market::TickerData{
      market::Quote{result.meta.symbol, *price, prev_close, result.meta.currency},
      std::move(candles)};
}

std::string error_message(int status, const std::string& body) {
  std::string text = "yahoo API " + net::status_line(status);
  if (auto message = http::body_message(body)) text += ": " + *message;
  return text;
}

// The base URL is read once, here, so a later change of the variable does not affect this object.
// Passing data() as a C string works because the view covers a whole string literal, which ends in
// a null character.
Yahoo::Yahoo(http::Client client)
    : client_(std::move(client)),
      base_(http::base_url_from_env(BASE_URL_VARIABLE.data(), BASE_URL)) {}

async::Task<util::Result<market::TickerData>> Yahoo::fetch(std::string symbol, market::Range range,
                                                           market::Interval interval) const {
  // Keep the client alive even if this source is replaced while the request runs.
  http::Client client = client_;
  net::Request request;
  // One path segment whatever the symbol holds: "^GSPC" works and "?", "#" or "/" cannot
  // change the request.
  request.url = base_ + "/v8/finance/chart/" + net::percent_encode(symbol);
  request.query = {{"range", std::string(market::name(range))},
                   {"interval", std::string(market::name(interval))}};
  http::OnError on_error = error_message;
  // No member is read after this co_await; the rest works on locals and parameters.
  auto document =
      co_await http::get_json(*client, std::move(request), "yahoo", std::move(on_error));
  if (!document) co_return std::unexpected(document.error());
  auto response = read_reply(std::move(*document));
  if (!response) co_return std::unexpected(response.error());
  co_return to_ticker_data(*response, interval);
}

util::Result<SharedSource> make() {
  auto client = http::client_with(std::string(USER_AGENT), std::nullopt);
  if (!client) return std::unexpected(client.error());
  return std::make_shared<const Yahoo>(std::move(*client));
}

}  // namespace source::yahoo
