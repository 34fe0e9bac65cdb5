/*
 * Builds HTTP clients with checked headers and turns a request into a parsed JSON document or a
 * readable error. A source creates its client through client_with and can pass it to get_json with
 * its own handler for error statuses.
 */
#include "source/http.hpp"

#include "config/env.hpp"
#include "net/headers.hpp"
#include "util/text.hpp"

namespace source::http {

namespace {
constexpr std::chrono::milliseconds REQUEST_LIMIT{10000};
}  // namespace

util::Result<Client> client_with(std::string user_agent, std::optional<net::Pairs> headers) {
  // The checks run before the client is built, so a refused value yields no client at all.
  if (auto problem = net::header_value_problem(user_agent)) {
    return util::fail("invalid user agent", *problem);
  }
  net::ClientOptions options;
  options.user_agent = std::move(user_agent);
  options.timeout = REQUEST_LIMIT;
  if (headers) {
    for (const auto& [name, value] : *headers) {
      if (auto problem = net::header_value_problem(value)) {
        return util::fail("invalid header value", *problem);
      }
    }
    options.default_headers = std::move(*headers);
  }
  return std::make_shared<const net::Client>(std::move(options));
}

// The client is held by reference across the co_await, so the caller must keep it alive until the
// task has finished.
async::Task<util::Result<util::json::Document>> get_json(const net::Client& client,
                                                         net::Request request, std::string name,
                                                         OnError on_error) {
  auto response = co_await client.get(std::move(request));
  if (!response) co_return util::fail("request failed", response.error());
  // The status is tested before body_error: a 500 whose body broke off is reported through
  // on_error, not as bad JSON.
  if (response->status < 200 || response->status > 299) {
    co_return util::fail(on_error(response->status, response->text()));
  }
  if (response->body_error) co_return util::fail("bad JSON from " + name, *response->body_error);
  auto document = util::json::parse(response->body);
  if (!document) co_return util::fail("bad JSON from " + name, document.error());
  co_return std::move(*document);
}

util::Error unknown_symbol(std::string_view symbol, std::optional<std::string_view> hint) {
  std::string text = "no data for '" + std::string(symbol) + "' (unknown symbol?";
  if (hint) {
    text += ' ';
    text += *hint;
  }
  text += ')';
  return util::Error(std::move(text));
}

std::string base_url_from_env(const char* variable, std::string_view built_in) {
  return config::env_setting(variable).value_or(std::string(built_in));
}

}  // namespace source::http
