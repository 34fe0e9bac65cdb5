#pragma once
// The chart's indicators over candle closes (oldest first). Each returns one optional value per
// input element: absent while the indicator is still warming up.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace indicators {

// Simple moving average over `period` values, kept as a running sum (one pass).
std::vector<std::optional<double>> sma(std::span<const double> values, std::size_t period);

// Relative strength index (0 to 100) with Wilder's smoothing; the first value is at index
// `period`, so at least period + 1 closes are needed.
std::vector<std::optional<double>> rsi(std::span<const double> closes, std::size_t period);

}  // namespace indicators
