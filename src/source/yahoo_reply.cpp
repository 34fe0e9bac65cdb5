// Readers of the Yahoo chart reply.
#include "source/yahoo.hpp"

namespace source::yahoo {

namespace j = util::json;
using j::Value;

namespace {

// A series may be absent as a whole or have null entries. [1.5, null, 2] keeps three slots with an
// empty middle one, because positions must go on matching the timestamps.
Series read_series(const Value& block, std::string_view key) {
  return j::optional<std::vector<std::optional<double>>>(
      block, key, [](const Value& v, std::string_view what) {
        return j::list_of<std::optional<double>>(v, what, [](const Value& e, std::string_view w) {
          // Null has to be caught first, since as_f64 accepts numbers and would reject the reply.
          return e.is_null() ? std::nullopt : std::optional<double>(j::as_f64(e, w));
        });
      });
}

QuoteBlock read_quote_block(const Value& v, std::string_view what) {
  // Called for its check; the returned value is not needed.
  j::as_object(v, what);
  // The order must follow the members of QuoteBlock: all five have the same type, so a swap would
  // still compile.
  return {read_series(v, "open"), read_series(v, "high"), read_series(v, "low"),
          read_series(v, "close"), read_series(v, "volume")};
}

// The symbol is the one required member. Absent prices stay empty, which lets to_ticker_data tell
// them from a real 0 and use its fallbacks.
Meta read_meta(const Value& v, std::string_view what) {
  j::as_object(v, what);
  Meta meta;
  meta.symbol = j::required<std::string>(v, "symbol", j::as_str);
  meta.regular_market_price = j::optional<double>(v, "regularMarketPrice", j::as_f64);
  meta.previous_close = j::optional<double>(v, "previousClose", j::as_f64);
  meta.chart_previous_close = j::optional<double>(v, "chartPreviousClose", j::as_f64);
  meta.currency = j::optional<std::string>(v, "currency", j::as_str);
  return meta;
}

// "meta" and "indicators" with its "quote" list are required, but the timestamps are not: a result
// without them still decodes and can give a quote with no candles.
ChartResult read_result(const Value& v, std::string_view what) {
  j::as_object(v, what);
  ChartResult result;
  result.meta = j::required<Meta>(v, "meta", read_meta);
  result.timestamp = j::optional<std::vector<std::int64_t>>(
      v, "timestamp", [](const Value& list, std::string_view w) {
        return j::list_of<std::int64_t>(list, w, j::as_i64);
      });
  const Value indicators = j::as_object(j::required_member(v, "indicators"), "indicators");
  result.quote = j::required<std::vector<QuoteBlock>>(
      indicators, "quote", [](const Value& list, std::string_view w) {
        return j::list_of<QuoteBlock>(list, w, read_quote_block);
      });
  return result;
}

ApiError read_error(const Value& v, std::string_view what) {
  j::as_object(v, what);
  return {j::optional<std::string>(v, "code", j::as_str),
          j::optional<std::string>(v, "description", j::as_str)};
}

}  // namespace

// Both "result" and "error" are optional, so a reply with neither passes here and is turned down
// by to_ticker_data. A wrong shape leaves as an exception, which http::decode_as turns into an
// error result.
ChartResponse read_chart_response(const Value& value) {
  j::as_object(value, "reply");
  const Value chart = j::as_object(j::required_member(value, "chart"), "chart");
  ChartResponse response;
  // The whole list is decoded although to_ticker_data uses the first result, so a malformed later
  // one also rejects the reply.
  response.result = j::optional<std::vector<ChartResult>>(
      chart, "result", [](const Value& list, std::string_view w) {
        return j::list_of<ChartResult>(list, w, read_result);
      });
  response.error = j::optional<ApiError>(chart, "error", read_error);
  return response;
}

}  // namespace source::yahoo
