#pragma once
// An HTTPS client over libcurl's multi interface. One process-wide thread drives every transfer;
// a request may be started from any coroutine and completes on that coroutine's executor.
// Cancelling the awaiting coroutine aborts the transfer.
//
// Redirects are followed only within the origin of the request (same scheme, host and port), so
// the default headers, which carry API keys, never reach another host, and https never turns
// into http. A redirect elsewhere comes back as the 3xx response itself.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "async/runtime.hpp"
#include "util/error.hpp"

namespace net {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string url;  // scheme, host and path; the query is added from `query`
  Pairs query;      // percent-encoded and appended in order
  Pairs headers;    // sent in addition to the client's default headers
};

struct Response {
  int status = 0;
  Pairs headers;  // of the final response, names as sent
  std::string body;
  // Set when the status and headers arrived but the body did not arrive whole (the connection
  // closed early, the time limit passed, the body outgrew the cap); `body` holds what came.
  std::optional<util::Error> body_error;

  // First header with this name, compared without ASCII case.
  std::optional<std::string> header(std::string_view name) const;
  // The body as UTF-8 text, invalid sequences replaced; empty when it did not arrive whole.
  std::string text() const { return body_error ? std::string() : to_text(body); }
  // "404 Not Found"
  std::string status_line() const;

  static std::string to_text(std::string_view bytes);
};

struct ClientOptions {
  std::string user_agent;
  Pairs default_headers;
  std::chrono::milliseconds timeout{10000};  // total time per request
  // Larger bodies are cut off with a body error. The largest real reply of the services (10 000
  // price bars) is about 1.3 MB.
  std::size_t max_body_bytes = 4u << 20;
};

class Client {
 public:
  explicit Client(ClientOptions options) : options_(std::move(options)) {}

  // Fails with the transport error when no response arrived (connection, TLS, time-out); any
  // HTTP status is a success here, and a body that failed half-way is the response's body_error.
  // Error texts never contain the URL, its query or header values.
  async::Task<util::Result<Response>> get(Request request) const;

  const ClientOptions& options() const { return options_; }

 private:
  ClientOptions options_;
};

// The standard reason phrase of a status ("Not Found"), empty when unknown.
std::string_view reason_phrase(int status);
// "404 Not Found", or just the number when the phrase is unknown.
std::string status_line(int status);

// Percent-encodes everything but A-Z a-z 0-9 - . _ ~, so the text stays one path segment or one
// query component whatever it holds.
std::string percent_encode(std::string_view text);
// url + "?" + k=v&k=v, each part percent-encoded; the url alone when there are no pairs.
std::string with_query(std::string_view url, const Pairs& query);
// True when both absolute URLs have the same scheme, host and port (default ports filled in);
// false when either cannot be parsed.
bool same_origin(const std::string& a, const std::string& b);

}  // namespace net
