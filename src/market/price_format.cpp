/*
 * Writes prices and changes as text; the shown sign and the change text both go through
 * format_signed, so they share its rounding.
 */
#include "market/price_format.hpp"

#include <fmt/format.h>

#include <cmath>

namespace market {

std::string format_price(double price) {
  // The choice is made before rounding, so 0.99996 is written "1.0000".
  return std::fabs(price) >= 1.0 ? fmt::format("{:.2f}", price) : fmt::format("{:.4f}", price);
}

std::string format_signed(double value) {
  std::string text = fmt::format("{:+.2f}", value);
  if (text == "-0.00") text = "+0.00";  // a tiny loss that rounds to nothing is no loss
  return text;
}

int shown_sign(double value) {
  // NaN is tested first: it fails `value > 0` and would otherwise count as a fall.
  if (std::isnan(value) || format_signed(value) == "+0.00") return 0;
  return value > 0 ? 1 : -1;
}

std::string format_change(double price, std::optional<double> prev_close) {
  if (!prev_close || *prev_close == 0.0) return MISSING_VALUE;
  double diff = price - *prev_close;
  double pct = diff / *prev_close * 100.0;
  return format_signed(diff) + " (" + format_signed(pct) + "%)";
}

}  // namespace market
