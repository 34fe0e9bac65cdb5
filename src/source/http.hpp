#pragma once
// HTTP helpers shared by the data sources: the client factory, the JSON request helper and the
// readers of error replies.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/error_reply.hpp"
#include "net/http.hpp"
#include "util/error.hpp"
#include "util/json_read.hpp"

namespace source::http {

using Client = std::shared_ptr<const net::Client>;

// Every request of the client sends `user_agent` and the default `headers`, and is limited to
// 10 seconds in total. Header values with control characters are refused ("invalid user agent",
// "invalid header value", with what is wrong as the cause).
util::Result<Client> client_with(std::string user_agent, std::optional<net::Pairs> headers);

// Turns a non-success reply (status, body text) into the message the user sees.
using OnError = std::function<std::string(int status, const std::string& body)>;

// Sends the request and parses the reply as JSON:
//   transport failure       -> "request failed" with the transport error as cause
//   status outside 200-299  -> on_error(status, body text), no cause; a body that could not be
//                              read whole counts as empty
//   body unreadable or not JSON -> "bad JSON from {name}" with the reader's or parser's message
//                              as cause
async::Task<util::Result<util::json::Document>> get_json(const net::Client& client,
                                                         net::Request request, std::string name,
                                                         OnError on_error);

// Decodes a JSON value with a record reader; failures become "bad JSON from {name}" with the
// reader's message as cause.
template <class T>
util::Result<T> decode_as(const util::json::Value& value, std::string_view name,
                          const std::function<T(const util::json::Value&)>& read) {
  auto decoded = util::json::decode<T>(value, read);
  if (!decoded) return util::fail("bad JSON from " + std::string(name), decoded.error());
  return decoded;
}

// The human-readable message of an error body: the first of "message", "detail", "error" that is
// a JSON string; none for non-JSON, non-objects, empty objects or an empty chosen string.
using net::body_message;

// "no data for '{symbol}' (unknown symbol?)" or "no data for '{symbol}' (unknown symbol? {hint})"
util::Error unknown_symbol(std::string_view symbol,
                           std::optional<std::string_view> hint = std::nullopt);

// The base URL from the environment variable when it is set and not blank after trimming (the
// untrimmed value is used), else the built-in one.
std::string base_url_from_env(const char* variable, std::string_view built_in);

}  // namespace source::http
