#pragma once
// An HTTPS client over libcurl's multi interface. One process-wide thread drives every transfer;
// a request may be started from any coroutine and completes on that coroutine's executor.
// Cancelling the awaiting coroutine aborts the transfer.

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

  // First header with this name, compared without ASCII case.
  std::optional<std::string> header(std::string_view name) const;
  // The body as UTF-8 text, invalid sequences replaced.
  std::string text() const { return to_text(body); }
  // "404 Not Found"
  std::string status_line() const;

  static std::string to_text(std::string_view bytes);
};

struct ClientOptions {
  std::string user_agent;
  Pairs default_headers;
  std::chrono::milliseconds timeout{10000};  // total time per request
  std::size_t max_body_bytes = 32u << 20;    // larger replies fail instead of exhausting memory
};

class Client {
 public:
  explicit Client(ClientOptions options) : options_(std::move(options)) {}

  // Fails with the transport error (connection, TLS, time-out, oversized body); any HTTP status
  // is a success here. Error texts never contain the URL, its query or header values.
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

}  // namespace net
