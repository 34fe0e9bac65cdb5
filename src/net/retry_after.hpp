#pragma once
// How long a server asked us to wait before the next request (the Retry-After header).

#include <chrono>
#include <optional>
#include <string_view>

namespace net {

// Waits longer than this are cut to it: a server's typo must not park a feed for years, and
// the sum with a clock reading has to stay inside the clock's range.
inline constexpr std::chrono::seconds MAX_RETRY_AFTER{86400};

// The wait a Retry-After value names, counted from `now`: either a number of seconds or an
// HTTP date (the preferred form "Wed, 21 Oct 2015 07:28:00 GMT" and the two obsolete forms
// servers still send). A date already past is no wait at all. None for a value that is neither.
std::optional<std::chrono::seconds> parse_retry_after(std::string_view value,
                                                      std::chrono::system_clock::time_point now);

}  // namespace net
