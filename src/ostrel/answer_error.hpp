#pragma once
// Turns a service answer that is not a success into one short message the user can act on.

#include <optional>
#include <string_view>

#include "net/http.hpp"
#include "util/error.hpp"

namespace ostrel {

// None for a 2xx answer; otherwise the error for its status and body. `api_key` is blanked out
// of any text taken from the body, so a server that echoes the request cannot leak it.
std::optional<util::Error> answer_error(const net::Response& response, std::string_view api_key);

}  // namespace ostrel
