#pragma once
// Publication times as the service writes them: RFC 3339 ("2024-07-31T20:05:00Z",
// "2024-07-31T16:05:00.123-04:00").

#include <chrono>
#include <optional>
#include <string_view>

namespace ostrel {

using PublishedTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// The instant in UTC, or none when the text is not a valid RFC 3339 date-time.
std::optional<PublishedTime> parse_published_time(std::string_view text);

}  // namespace ostrel
