#include "ostrel/answer_error.hpp"

#include <fmt/format.h>

#include <string>

#include "net/error_reply.hpp"
#include "net/retry_after.hpp"
#include "ostrel/model/endpoints.hpp"
#include "ostrel/model/read.hpp"
#include "util/text.hpp"

namespace ostrel {

namespace {

// Servers that name no wait, or one in neither form the header has, get the service's
// documented one-minute window.
std::chrono::seconds retry_after(const net::Response& response,
                                 std::chrono::system_clock::time_point now) {
  const auto value = response.header("retry-after");
  if (!value) return DEFAULT_RETRY_AFTER;
  return net::parse_retry_after(*value, now).value_or(DEFAULT_RETRY_AFTER);
}

std::string without_key(std::string text, std::string_view api_key) {
  constexpr std::string_view blank = "***";
  if (api_key.empty()) return text;
  // The search goes on after the blank: a key the blank itself spells would be found again.
  for (auto at = text.find(api_key); at != std::string::npos;
       at = text.find(api_key, at + blank.size())) {
    text.replace(at, api_key.size(), blank);
  }
  return text;
}

util::Error error_for(const net::Response& response, std::string_view api_key,
                      std::chrono::system_clock::time_point now) {
  const int status = response.status;
  if (status == 401) return util::Error(rejected_key_text(std::nullopt));
  if (status == 429) {
    return util::Error(fmt::format("{}{}s (Free tier: 20/min, 100/day)", RATE_LIMIT_START,
                                   retry_after(response, now).count()));
  }

  // Empty when the body could not be read whole.
  const std::string body = response.text();
  std::optional<std::string> named;
  if (auto parsed = read_error_body(body)) {
    if (parsed->extra && parsed->extra->reason == "archive_horizon") {
      return util::Error(fmt::format("plan archive limit · upgrade: {}/pricing", SITE_HOST));
    }
    // The members in net::MESSAGE_MEMBERS order; a present one counts even when empty.
    if (parsed->message)
      named = parsed->message;
    else if (parsed->detail)
      named = parsed->detail;
    else if (parsed->error)
      named = parsed->error;
  }
  std::string detail = net::message_or_body_start(std::move(named), body);
  return util::Error(fmt::format("{}{}: {}", STATUS_ERROR_START, response.status_line(),
                                 without_key(std::move(detail), api_key)));
}

}  // namespace

std::string rejected_key_text(std::optional<std::string_view> env_variable) {
  // Settings cannot replace a key that an environment variable supplies: that one wins.
  if (env_variable) {
    // Short enough for the news panel of an 80-column screen.
    return fmt::format("invalid {}: export a valid one, restart (free keys: {})", *env_variable,
                       SITE_HOST);
  }
  return fmt::format("invalid Ostrel API key, press s to update it (free keys: {})", SITE_HOST);
}

bool is_key_rejection(const util::Error& error) {
  const std::string rejected = rejected_key_text(std::nullopt);
  for (const util::Error* e = &error; e != nullptr; e = e->cause()) {
    if (e->message() == rejected) return true;
  }
  return false;
}

std::optional<util::Error> answer_error(const net::Response& response, std::string_view api_key,
                                        std::chrono::system_clock::time_point now) {
  if (response.status >= 200 && response.status <= 299) return std::nullopt;
  return error_for(response, api_key, now);
}

}  // namespace ostrel
