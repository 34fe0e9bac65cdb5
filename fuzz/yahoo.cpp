// The Yahoo chart reply, from the body's bytes to the quote and candles, and the error reply.

#include "source/yahoo.hpp"

#include "check.hpp"
#include "source/http.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzz::text_of(data, size));
  FUZZ_CHECK(source::yahoo::error_message(502, body).starts_with("yahoo API 502"));

  auto document = util::json::parse(body);
  if (!document) return 0;
  const std::function<source::yahoo::ChartResponse(const util::json::Value&)> read =
      source::yahoo::read_chart_response;
  auto response = source::http::decode_as(document->root(), "yahoo", read);
  if (!response) return 0;
  for (const market::Interval interval : {market::Interval::M5, market::Interval::D1}) {
    auto ticker = source::yahoo::to_ticker_data(*response, interval);
    if (!ticker) continue;
    // One candle at most per timestamp: bars without a close are dropped, never invented.
    const auto& timestamps = response->result->front().timestamp;
    FUZZ_CHECK(ticker->candles.size() <= (timestamps ? timestamps->size() : 0));
  }
  return 0;
}
