#include "ostrel/model/money.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace ostrel {

namespace {

// The whole text as a finite decimal number; a leading "+" is allowed.
std::optional<double> parse_number(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Inserts "," between groups of three digits, counted from the end.
std::string group_thousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    std::size_t from_end = digits.size() - i;
    if (i > 0 && from_end % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string fmt_usd(std::string_view text) {
  auto value = parse_number(text);
  if (!value) return std::string(text);
  const char* sign = *value < 0 ? "-" : "";
  const double a = std::fabs(*value);
  if (a >= 1e9) return fmt::format("{}${:.1f}B", sign, a / 1e9);
  if (a >= 1e6) return fmt::format("{}${:.1f}M", sign, a / 1e6);
  if (a >= 1e3) return fmt::format("{}${:.1f}K", sign, a / 1e3);
  return fmt::format("{}${}", sign, a);
}

std::string fmt_shares(std::string_view text) {
  auto value = parse_number(text);
  if (!value) return std::string(text);
  const char* sign = *value < 0 ? "-" : "";
  const double a = std::fabs(*value);
  // Whole counts are the rule; a fraction, if one ever comes, is kept after the grouped digits.
  std::string plain = a == std::trunc(a) ? fmt::format("{:.0f}", a) : fmt::format("{:f}", a);
  if (auto dot = plain.find('.'); dot != std::string::npos) {
    while (plain.back() == '0') plain.pop_back();
    // A fraction too small for six decimals leaves no digit after the point, and then nothing
    // to carry a sign either.
    if (plain.back() == '.') plain.pop_back();
  }
  if (plain == "0") sign = "";
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary.
  std::string out = sign;
  const std::size_t dot = std::min(plain.find('.'), plain.size());
  out += group_thousands(std::string_view(plain).substr(0, dot));
  out += plain.substr(dot);
  return out;
}

}  // namespace ostrel
