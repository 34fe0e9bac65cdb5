#pragma once
// Publication times as the service writes them: RFC 3339 ("2024-07-31T20:05:00Z",
// "2024-07-31T16:05:00.123-04:00").

#include <optional>
#include <string_view>

#include "util/time.hpp"

namespace ostrel {

using PublishedTime = util::Instant;

// Publication times a view can subtract from the clock: an Instant spans only 292 years either
// side of 1970, so an age or freshness taken of a time near its ends would overflow.
inline constexpr PublishedTime EARLIEST_PUBLISHED{
    std::chrono::sys_days{std::chrono::year{1900} / 1 / 1}};
inline constexpr PublishedTime LATEST_PUBLISHED{
    std::chrono::sys_days{std::chrono::year{2200} / 1 / 1}};

// The instant in UTC, or none when the text is not a valid RFC 3339 date-time or lies outside
// 1900 to 2199.
inline std::optional<PublishedTime> parse_published_time(std::string_view text) {
  auto time = util::parse_rfc3339(text);
  if (!time || *time < EARLIEST_PUBLISHED || *time >= LATEST_PUBLISHED) return std::nullopt;
  return time;
}

}  // namespace ostrel
