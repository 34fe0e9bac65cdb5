#pragma once
// Numbers for machine-readable output: plain decimal notation a script reads without surprises
// (no exponent, no padding, no '+' sign, never "-0"), valid both as a JSON number and as a CSV
// field. Nothing for a value that is not finite, as neither format can carry one.

#include <optional>
#include <string>

namespace once::plain_number {

// The shortest text that reads back as exactly this value: 227.55, 0.00001234, 1000000.
std::optional<std::string> exact(double value);

// The value rounded to `decimals` places, as exact() writes it: (-0.23999999999998067, 2) -> -0.24.
std::optional<std::string> rounded(double value, int decimals);

// The places after the decimal point in exact(value): 227.55 -> 2, 12 -> 0.
int decimals(double value);

}  // namespace once::plain_number
