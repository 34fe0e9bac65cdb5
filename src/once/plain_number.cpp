#include "once/plain_number.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace once::plain_number {

namespace {

// Room for the widest fixed-notation double: 309 integer digits, or 324 places after the point
// for the smallest subnormal, plus sign and point.
using Buffer = std::array<char, 1100>;

// -0 would print as "-0": a loss that rounds to nothing is no loss.
double without_negative_zero(double value) { return value == 0.0 ? 0.0 : value; }

std::string without_trailing_zeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

}  // namespace

std::optional<std::string> exact(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // The shortest digits come from the scientific form; fixed notation alone would spell out
  // the whole binary expansion of a large value (1e300 as 1000000000000000052504760255...).
  Buffer buffer;
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), without_negative_zero(value),
                    std::chars_format::scientific);
  if (error != std::errc()) return std::nullopt;
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);

  std::string out = text.starts_with('-') ? "-" : "";
  std::string digits;  // the significant digits, the first one before the point
  for (char c : text.substr(out.size(), e - out.size())) {
    if (c != '.') digits += c;
  }
  const int whole = exponent + 1;  // digits before the point
  if (whole <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  } else if (static_cast<std::size_t>(whole) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(whole) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(whole)) + "." +
           digits.substr(static_cast<std::size_t>(whole));
  }
  return out;
}

std::optional<std::string> rounded(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  Buffer buffer;
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), without_negative_zero(value),
                    std::chars_format::fixed, decimals);
  if (error != std::errc()) return std::nullopt;
  // The rounded decimal is written as the shortest text of the double nearest to it: fixed
  // precision alone would spell out the binary expansion of a large value digit by digit.
  double nearest = 0;
  if (std::from_chars(buffer.data(), end, nearest).ec == std::errc()) return exact(nearest);
  return without_trailing_zeros(std::string(buffer.data(), end));
}

int decimals(double value) {
  const auto text = exact(value);
  if (!text) return 0;
  const auto point = text->find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text->size() - point - 1);
}

}  // namespace once::plain_number
