#pragma once
// What the program's requests say about themselves, and what may travel in a header.

#include <optional>
#include <string_view>

#include "util/error.hpp"

namespace net {

// The User-Agent of the program's own requests: "ostrel-tui/{version}".
std::string_view program_user_agent();

// Header values travel verbatim on the wire, so a control byte other than tab could end the
// header early and start another one. None when `value` may be sent; otherwise what is wrong with
// it ("header value contains the control byte 0x0A"), never the value itself: it may be a key.
std::optional<util::Error> header_value_problem(std::string_view value);

}  // namespace net
