#include "plain_number.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace plain_number {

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
  Buffer buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          without_negative_zero(value), std::chars_format::fixed);
  if (error != std::errc()) return std::nullopt;
  return std::string(buffer.data(), end);
}

std::optional<std::string> rounded(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  Buffer buffer;
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), without_negative_zero(value),
                    std::chars_format::fixed, decimals);
  if (error != std::errc()) return std::nullopt;
  return without_trailing_zeros(std::string(buffer.data(), end));
}

int decimals(double value) {
  const auto text = exact(value);
  if (!text) return 0;
  const auto point = text->find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text->size() - point - 1);
}

}  // namespace plain_number
