#pragma once
// RFC 3339 date-times as the outside services write them ("2024-05-01T13:30:00Z",
// "2024-07-31T16:05:00.123-04:00").

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util {

using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

// The instant in UTC, fractions of a second kept; none when the text is not a valid RFC 3339
// date-time or lies outside what an Instant holds (1677 to 2262). Second 60 (a leap second)
// counts as the first second of the next minute.
std::optional<Instant> parse_rfc3339(std::string_view text);

// Whole seconds in UTC with the letter Z: "2024-05-01T13:45:07Z".
std::string format_rfc3339(std::int64_t unix_seconds);

}  // namespace util
