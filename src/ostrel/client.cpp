/*
 * Turns each kind of question about news into a path and query pairs, and gets the decoded record
 * back. The public coroutines build the query and hand it to get_json, which awaits
 * get_success_body for the raw text and then picks the reader by the record type. A client comes
 * only from create, which checks the key before the constructor puts it into the default headers.
 */
#include "ostrel/client.hpp"

#include "net/headers.hpp"
#include "ostrel/answer_error.hpp"
#include "ostrel/model/endpoints.hpp"

namespace ostrel {

namespace {

net::ClientOptions http_options(const std::string& api_key) {
  net::ClientOptions options;
  options.user_agent = net::program_user_agent();
  options.default_headers = {{"Authorization", "Bearer " + api_key}};
  options.timeout = REQUEST_TIMEOUT;
  return options;
}

// The optional tail shared by both page requests, in the order the service documents.
void add_paging(net::Pairs& query, const std::optional<std::string>& cursor,
                std::optional<unsigned> page_size, std::optional<std::uint8_t> min_score) {
  if (cursor) query.emplace_back("cursor", *cursor);
  if (page_size) query.emplace_back("page_size", std::to_string(*page_size));
  if (min_score) query.emplace_back("min_relevance", std::to_string(unsigned{*min_score}));
}

}  // namespace

util::Result<Client> Client::create(std::string api_key) {
  // The key travels in a header; the message says what is wrong with it, never what it is.
  if (auto problem = net::header_value_problem(api_key)) {
    return util::fail(std::string(INVALID_KEY_MESSAGE), *problem);
  }
  return Client(api_base_url(), std::move(api_key));
}

// The options are built from the member api_key_, as the parameter has been moved from by then.
// Members are initialised in declaration order, so api_key_ must stay declared before http_.
Client::Client(std::string base_url, std::string api_key)
    : base_url_(std::move(base_url)), api_key_(std::move(api_key)), http_(http_options(api_key_)) {}

async::Task<util::Result<std::string>> Client::get_success_body(std::string path,
                                                                net::Pairs query) const {
  net::Request request;
  request.url = base_url_ + path;
  request.query = std::move(query);
  auto response = co_await http_.get(std::move(request));
  if (!response) co_return util::fail(std::string(REQUEST_FAILED), response.error());
  // Asked before body_error, so an error drawn from the answer wins over a body that broke off.
  if (auto error = answer_error(*response, api_key_)) co_return std::unexpected(std::move(*error));
  if (response->body_error) co_return util::fail("bad JSON from Ostrel", *response->body_error);
  co_return std::move(response->body);
}

async::Task<util::Result<NewsPage>> Client::news(std::optional<std::string> symbol,
                                                 std::optional<std::string> cursor,
                                                 std::optional<unsigned> page_size,
                                                 std::optional<std::uint8_t> min_score) const {
  net::Pairs query;
  // Presence decides, not content: an empty string still counts as a symbol.
  if (symbol)
    query.emplace_back("symbol", *symbol);
  else
    query.emplace_back("collapse", "story");
  add_paging(query, cursor, page_size, min_score);
  co_return co_await get_json<NewsPage>(std::string(NEWS_PATH), std::move(query));
}

async::Task<util::Result<NewsPage>> Client::insider_news(
    std::string symbol, std::optional<std::string> cursor, std::optional<unsigned> page_size,
    std::optional<std::uint8_t> min_score) const {
  net::Pairs query;
  query.emplace_back("symbol", std::move(symbol));
  add_paging(query, cursor, page_size, min_score);
  co_return co_await get_json<NewsPage>(std::string(INSIDER_NEWS_PATH), std::move(query));
}

async::Task<util::Result<SentimentSummary>> Client::sentiment(std::string symbol) const {
  net::Pairs no_query;
  // The path function encodes the symbol into one segment, so "BRK/B" cannot change the route.
  co_return co_await get_json<SentimentSummary>(sentiment_summary_path(symbol),
                                                std::move(no_query));
}

async::Task<util::Result<InsiderSummary>> Client::insider_summary(std::string symbol) const {
  net::Pairs no_query;
  co_return co_await get_json<InsiderSummary>(insider_summary_path(symbol), std::move(no_query));
}

}  // namespace ostrel
