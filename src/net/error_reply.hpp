#pragma once
// What an error reply of a service says about itself. Services name their message with one of
// the members "message", "detail" and "error"; a reply without one (an HTML error page, plain
// text) is quoted by its start instead.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The members that may hold the message, in the order they are looked at.
inline constexpr std::array<std::string_view, 3> MESSAGE_MEMBERS{"message", "detail", "error"};

// How much of a body is quoted when it names no message.
inline constexpr std::size_t QUOTED_BODY_CHARS = 120;

// The first of MESSAGE_MEMBERS that is a JSON string in the object `body`; members of another
// type are passed over. None for a body that is not a JSON object, an empty object, or when the
// chosen string is empty (an empty "message" does not fall through to "detail").
std::optional<std::string> body_message(std::string_view body);

// `message` when there is one, else the first QUOTED_BODY_CHARS characters of `body` (characters,
// not bytes: a cut never splits one).
std::string message_or_body_start(std::optional<std::string> message, std::string_view body);

}  // namespace net
