#pragma once
// Publication times as the service writes them: RFC 3339 ("2024-07-31T20:05:00Z",
// "2024-07-31T16:05:00.123-04:00").

#include <optional>
#include <string_view>

#include "util/time.hpp"

namespace ostrel {

using PublishedTime = util::Instant;

// The instant in UTC, or none when the text is not a valid RFC 3339 date-time.
inline std::optional<PublishedTime> parse_published_time(std::string_view text) {
  return util::parse_rfc3339(text);
}

}  // namespace ostrel
