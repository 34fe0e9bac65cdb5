/*
 * Finds the text to show for an error reply: body_message looks for a message in the JSON, and
 * message_or_body_start falls back to quoting the body.
 */
#include "net/error_reply.hpp"

#include "util/json_read.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace net {

std::optional<std::string> body_message(std::string_view body) {
  auto document = util::json::parse(body);
  if (!document) return std::nullopt;
  const util::json::Value root = document->root();
  if (!root.is_object() || root.size() == 0) return std::nullopt;
  for (std::string_view name : MESSAGE_MEMBERS) {
    auto member = root.find(name);
    // {"message": 5, "detail": "x"} gives "x".
    if (!member || !member->is_string()) continue;
    if (member->text().empty()) return std::nullopt;
    // Copied into an owned string because the parsed document ends with this call.
    return std::string(member->text());
  }
  return std::nullopt;
}

std::string message_or_body_start(std::optional<std::string> message, std::string_view body) {
  if (message) return std::move(*message);
  return std::string(util::first_chars(body, QUOTED_BODY_CHARS));
}

}  // namespace net
