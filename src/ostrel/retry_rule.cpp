/*
 * Picks a retry kind by matching the text of the error's outermost message, so rewording those
 * messages changes which failures are retried.
 */
#include "ostrel/retry_rule.hpp"

#include <charconv>
#include <string_view>

#include "ostrel/answer_error.hpp"
#include "ostrel/client.hpp"

namespace ostrel {

namespace {

// The seconds that answer_error wrote right after RATE_LIMIT_START.
std::chrono::seconds rate_limit_wait(std::string_view message) {
  message.remove_prefix(RATE_LIMIT_START.size());
  long long seconds = 0;
  const auto [end, problem] =
      std::from_chars(message.data(), message.data() + message.size(), seconds);
  // Parsing stops at the first non-digit, so "30 s" gives 30; no leading number, or one too big
  // for long long, gives the default.
  if (problem != std::errc() || end == message.data()) return DEFAULT_RETRY_AFTER;
  return std::chrono::seconds{seconds};
}

bool is_server_error(std::string_view message) {
  // Only the first status digit counts: 503 matches, 404 does not.
  return message.starts_with(STATUS_ERROR_START) &&
         message.substr(STATUS_ERROR_START.size()).starts_with('5');
}

}  // namespace

poller::Retry retry_rule(const util::Error& error) {
  const std::string_view message = error.message();
  using Kind = poller::Retry::Kind;
  if (message.starts_with(RATE_LIMIT_START)) return {Kind::After, rate_limit_wait(message)};
  if (message == REQUEST_FAILED || is_server_error(message)) return {Kind::Backoff, {}};
  // A default Retry is Manual.
  return {};
}

}  // namespace ostrel
