#pragma once
// Turns a service answer that is not a success into one short message the user can act on.

#include <chrono>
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

// A 429's message starts with this, followed by the whole seconds to wait and "s".
inline constexpr std::string_view RATE_LIMIT_START = "Ostrel rate limit hit, retry in ";
// Any other failed status: this, the status line, ": " and the detail.
inline constexpr std::string_view STATUS_ERROR_START = "Ostrel API ";
// The wait of a 429 that names none the header's grammar allows.
inline constexpr std::chrono::seconds DEFAULT_RETRY_AFTER{60};

// None for a 2xx answer; otherwise the error for its status and body. `api_key` is blanked out
// of any text taken from the body, so a server that echoes the request cannot leak it.
// `now` dates a Retry-After given as a date.
std::optional<util::Error> answer_error(
    const net::Response& response, std::string_view api_key,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace ostrel
