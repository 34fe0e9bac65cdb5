#include "source/http.hpp"

#include <cstdlib>

#include "util/text.hpp"

namespace source::http {

namespace {
constexpr std::chrono::milliseconds REQUEST_LIMIT{10000};

// Header values travel verbatim on the wire: a control character could end the header early.
bool valid_header_value(std::string_view value) {
  for (unsigned char c : value) {
    if ((c < 32 && c != '\t') || c == 127) return false;
  }
  return true;
}
}  // namespace

util::Result<Client> client_with(std::string user_agent, std::optional<net::Pairs> headers) {
  if (!valid_header_value(user_agent)) return util::fail("invalid user agent");
  net::ClientOptions options;
  options.user_agent = std::move(user_agent);
  options.timeout = REQUEST_LIMIT;
  if (headers) {
    for (const auto& [name, value] : *headers) {
      if (!valid_header_value(value)) {
        return util::fail("invalid header value", util::Error("failed to parse header value"));
      }
    }
    options.default_headers = std::move(*headers);
  }
  return std::make_shared<const net::Client>(std::move(options));
}

async::Task<util::Result<util::json::Json>> get_json(const net::Client& client, net::Request request,
                                                     std::string name, OnError on_error) {
  auto response = co_await client.get(std::move(request));
  if (!response) co_return util::fail("request failed", response.error());
  if (response->status < 200 || response->status > 299) {
    co_return util::fail(on_error(response->status, response->text()));
  }
  auto value = util::json::parse(response->body);
  if (!value) co_return util::fail("bad JSON from " + name, value.error());
  co_return std::move(*value);
}

std::optional<std::string> body_message(std::string_view body) {
  auto value = util::json::Json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object() || value.empty()) return std::nullopt;
  for (const char* key : {"message", "detail", "error"}) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_string()) continue;
    auto text = it->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
  }
  return std::nullopt;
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
  const char* value = std::getenv(variable);
  if (value != nullptr && !util::is_blank(value)) return value;
  return std::string(built_in);
}

}  // namespace source::http
