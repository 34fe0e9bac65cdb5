#pragma once
// The keyless Yahoo chart source: one request per symbol yields the quote and the candles.

#include <optional>
#include <string>
#include <vector>

#include "source/http.hpp"
#include "source/source.hpp"

namespace source::yahoo {

inline constexpr std::string_view BASE_URL = "https://query1.finance.yahoo.com";
inline constexpr std::string_view BASE_URL_VARIABLE = "YAHOO_API_URL";
inline constexpr std::string_view USER_AGENT =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/124.0 Safari/537.36";

// The reply, as far as it is read.
struct Meta {
  std::string symbol;
  std::optional<double> regular_market_price;
  std::optional<double> previous_close;
  std::optional<double> chart_previous_close;
  std::optional<std::string> currency;
};
using Series = std::optional<std::vector<std::optional<double>>>;
struct QuoteBlock {
  Series open, high, low, close, volume;
};
struct ChartResult {
  Meta meta;
  std::optional<std::vector<std::int64_t>> timestamp;
  std::vector<QuoteBlock> quote;  // "indicators"."quote"
};
struct ApiError {
  std::optional<std::string> code;
  std::optional<std::string> description;
};
struct ChartResponse {
  std::optional<std::vector<ChartResult>> result;
  std::optional<ApiError> error;
};

// Reads the JSON reply; throws util::json::DecodeError on a reply of the wrong shape.
ChartResponse read_chart_response(const util::json::Value& value);

// Maps a decoded reply; `interval` decides the previous-close fallback for daily candles.
util::Result<market::TickerData> to_ticker_data(const ChartResponse& response,
                                                market::Interval interval);

// "yahoo API {status}: {message}" or "yahoo API {status}".
std::string error_message(int status, const std::string& body);

class Yahoo final : public DataSource {
 public:
  explicit Yahoo(http::Client client);
  std::string_view name() const override { return "yahoo"; }
  async::Task<util::Result<market::TickerData>> fetch(std::string symbol, market::Range range,
                                                      market::Interval interval) const override;

 private:
  http::Client client_;
  std::string base_;
};

util::Result<SharedSource> make();

}  // namespace source::yahoo
