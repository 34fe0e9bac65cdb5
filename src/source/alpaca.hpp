#pragma once
// The Alpaca market data source: a snapshot for the quote and a bar history for the candles,
// both requested at once for every fetch. Symbols ending in "-USD" are crypto pairs.

#include <memory>
#include <string>
#include <string_view>

#include "source/http.hpp"
#include "source/source.hpp"

namespace source::alpaca {

inline constexpr std::string_view DEFAULT_BASE_URL = "https://data.alpaca.markets";
inline constexpr std::string_view DEFAULT_FEED = "iex";

class Alpaca final : public DataSource {
 public:
  // Checks both keys as header values, builds the client that sends them on every request and
  // reads ALPACA_DATA_URL and ALPACA_FEED.
  static util::Result<std::shared_ptr<const Alpaca>> create(const std::string& key_id,
                                                            const std::string& secret);

  std::string_view name() const override { return "alpaca"; }
  async::Task<util::Result<market::TickerData>> fetch(std::string symbol, market::Range range,
                                                      market::Interval interval) const override;

  const std::string& base() const { return base_; }
  const std::string& feed() const { return feed_; }

 private:
  Alpaca(std::string base, std::string feed, http::Client client)
      : base_(std::move(base)), feed_(std::move(feed)), client_(std::move(client)) {}

  std::string base_;  // no trailing slash
  std::string feed_;  // sent with every stock request
  http::Client client_;
};

// Builds the Alpaca source from the key id and the secret.
util::Result<SharedSource> make(std::string key_id, std::string secret);

}  // namespace source::alpaca
