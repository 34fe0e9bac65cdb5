#pragma once
// How prices and changes are written everywhere: two decimals from 1 up, four below; changes
// with an explicit sign and two decimals; an em dash where a value is missing.

#include <optional>
#include <string>

namespace market {

inline constexpr const char* MISSING_VALUE = "—";

// 123.456 -> "123.46", 0.5 -> "0.5000"
std::string format_price(double price);
// 1.234 -> "+1.23", -0.004 -> "+0.00" (never "-0.00")
std::string format_signed(double value);
// The sign `value` shows once written by format_signed: 0 when it rounds to zero, or is NaN, so
// that what is coloured as a rise or a fall never reads "+0.00".
int shown_sign(double value);
// "{diff} ({pct}%)" against the previous close, or "—" without a usable previous close.
std::string format_change(double price, std::optional<double> prev_close);

}  // namespace market
