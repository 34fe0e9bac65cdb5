#pragma once
// Time values as the Alpaca market data API writes them: RFC 3339 timestamps, and the bar widths
// it calls time frames.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "market/domain.hpp"
#include "util/time.hpp"

namespace source::alpaca {

// "1Min", "2Min", "5Min", "15Min", "30Min", "1Hour", "1Day"
std::string_view timeframe(market::Interval interval);

// Unix seconds of an RFC 3339 timestamp ("2024-05-01T13:30:00Z", "2022-03-18T14:33:58.448Z",
// "2024-03-04T00:00:00+01:00"); fractions of a second are dropped. None when the text is not one.
std::optional<std::int64_t> parse_rfc3339(std::string_view text);

// Whole seconds in UTC with the letter Z: "2024-05-01T13:45:07Z".
using util::format_rfc3339;

// The first bar time to ask for: `now` minus the span of the range.
std::string start_time(market::Range range, std::chrono::system_clock::time_point now);

}  // namespace source::alpaca
