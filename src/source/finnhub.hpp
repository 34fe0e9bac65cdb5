#pragma once
// The Finnhub source: one quote request per fetch; the candles are the quotes this object has
// seen so far for the symbol (the requested range and interval are not used).

#include <memory>
#include <string>
#include <string_view>

#include "source/finnhub_history.hpp"
#include "source/http.hpp"
#include "source/source.hpp"
#include "util/json_read.hpp"

namespace source::finnhub {

inline constexpr std::string_view DEFAULT_BASE_URL = "https://finnhub.io";

// The quote reply; a missing member is 0, a null or non-numeric one makes the reply invalid.
struct FhQuote {
  double c = 0;        // current price
  double pc = 0;       // previous close
  std::int64_t t = 0;  // time of the quote, Unix seconds
};

FhQuote read_quote(const util::json::Value& value);

class Finnhub final : public DataSource {
 public:
  // The key is not checked; it travels in the query string, so no error text may hold the URL.
  // FINNHUB_API_URL replaces the base URL (tests, mirrors).
  static util::Result<std::shared_ptr<const Finnhub>> create(std::string key);

  std::string_view name() const override { return "finnhub"; }
  async::Task<util::Result<market::TickerData>> fetch(std::string symbol, market::Range range,
                                                      market::Interval interval) const override;

  const std::string& base() const { return base_; }
  const QuoteHistory& history() const { return *history_; }

 private:
  Finnhub(std::string base, std::string key, http::Client client)
      : base_(std::move(base)), key_(std::move(key)), client_(std::move(client)) {}

  std::string base_;
  std::string key_;
  http::Client client_;
  std::shared_ptr<QuoteHistory> history_ = std::make_shared<QuoteHistory>();
};

// Builds the Finnhub source from its API key.
util::Result<SharedSource> make(std::string key);

}  // namespace source::finnhub
