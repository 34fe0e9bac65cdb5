#pragma once
// Authenticated requests to the news-scoring service. Every failure becomes one short message;
// the API key travels only in the Authorization header and never appears in an error.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "async/runtime.hpp"
#include "net/http.hpp"
#include "ostrel/model/read.hpp"
#include "ostrel/model/records.hpp"
#include "util/error.hpp"

namespace ostrel {

inline constexpr std::chrono::seconds REQUEST_TIMEOUT{15};
// A request that got no answer: the transport error is its cause.
inline constexpr std::string_view REQUEST_FAILED = "request failed";
// Client::create's error for a key that cannot travel in a header; its cause says why.
inline constexpr std::string_view INVALID_KEY_MESSAGE = "invalid Ostrel API key";

class Client {
 public:
  // The base URL comes from OSTREL_API_URL or the built-in origin. Fails when the key cannot
  // travel in a header (control characters): INVALID_KEY_MESSAGE with the problem as its cause.
  static util::Result<Client> create(std::string api_key);

  const std::string& base_url() const { return base_url_; }

  // One GET of base URL + path, decoded as T. Any status outside 2xx, a transport failure or an
  // undecodable body is an error; nothing is retried.
  template <class T>
  async::Task<util::Result<T>> get_json(std::string path, net::Pairs query) const {
    auto body = co_await get_success_body(std::move(path), std::move(query));
    if (!body) co_return std::unexpected(body.error());
    auto decoded = read_answer<T>(*body);
    if (!decoded) co_return util::fail("bad JSON from Ostrel", decoded.error());
    co_return decoded;
  }

  // A news page of one symbol, or of the whole market (stories collapsed) without symbol.
  async::Task<util::Result<NewsPage>> news(std::optional<std::string> symbol,
                                           std::optional<std::string> cursor,
                                           std::optional<unsigned> page_size,
                                           std::optional<std::uint8_t> min_score) const;
  async::Task<util::Result<NewsPage>> insider_news(std::string symbol,
                                                   std::optional<std::string> cursor,
                                                   std::optional<unsigned> page_size,
                                                   std::optional<std::uint8_t> min_score) const;
  async::Task<util::Result<SentimentSummary>> sentiment(std::string symbol) const;
  async::Task<util::Result<InsiderSummary>> insider_summary(std::string symbol) const;

 private:
  Client(std::string base_url, std::string api_key);

  // The body of a 2xx answer that arrived whole, or the error for anything else.
  async::Task<util::Result<std::string>> get_success_body(std::string path, net::Pairs query) const;

  std::string base_url_;
  std::string api_key_;
  net::Client http_;
};

}  // namespace ostrel
