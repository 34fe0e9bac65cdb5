#pragma once
// Turns a service answer that is not a success into one short message the user can act on.

#include <optional>
#include <string>
#include <string_view>

#include "net/http.hpp"
#include "util/error.hpp"

namespace ostrel {

// What a 401 tells the user: where to put a valid key. `env_variable` names the variable the
// rejected key came from, when it did.
std::string rejected_key_text(std::optional<std::string_view> env_variable);

// Whether the error, or one of its causes, is the service's 401: the key in use was refused.
bool is_key_rejection(const util::Error& error);

// None for a 2xx answer; otherwise the error for its status and body.
// `api_key` is blanked out of any text taken from the body, so a server that echoes the request
// cannot leak it.
std::optional<util::Error> answer_error(const net::Response& response, std::string_view api_key);

}  // namespace ostrel
