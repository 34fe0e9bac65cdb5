#pragma once
// The checks every resolved setting goes through, and the wording of their warnings: a value
// outside its bounds, or a name that is not one of the choices. A failed check keeps the field's
// current value, which is its default, so no default is written at the call.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/resolved/resolved.hpp"
#include "util/text.hpp"

namespace config::checks {

using Warnings = std::vector<std::string>;

template <class T>
std::string outside(std::string_view table_key, T value, T low, T high, T kept) {
  return std::string(table_key) + ": " + std::to_string(value) + " is outside " +
         std::to_string(low) + "..=" + std::to_string(high) + ", keeping " + std::to_string(kept);
}

inline std::string unknown(std::string_view table_key, std::string_view value,
                           std::string_view choices, std::string_view kept) {
  return std::string(table_key) + ": " + "unknown \"" + std::string(value) + "\" (" +
         std::string(choices) + "), keeping " + std::string(kept);
}

// Takes `value` into `target` when it lies in low..=high; otherwise warns and keeps `target`.
template <class Value, class Target>
void bounded(std::optional<Value> value, Value low, Value high, std::string_view table_key,
             Target& target, Warnings& warnings) {
  if (!value) return;
  if (*value >= low && *value <= high) {
    target = static_cast<Target>(*value);
  } else {
    warnings.push_back(outside(table_key, *value, low, high, static_cast<Value>(target)));
  }
}

template <class T, std::size_t N>
using Choices = std::array<std::pair<std::string_view, T>, N>;

// Looks the lower-cased value up among the choices; an unknown name warns and keeps `target`,
// which must be one of the choices.
template <class T, std::size_t N>
void choose(const std::optional<std::string>& value, const Choices<T, N>& choices,
            std::string_view table_key, std::string_view described, T& target, Warnings& warnings) {
  if (!value) return;
  const std::string lowered = util::unicode_lower(*value);
  std::string_view kept;
  for (const auto& [name, choice] : choices) {
    if (name == lowered) {
      target = choice;
      return;
    }
    if (choice == target) kept = name;
  }
  warnings.push_back(unknown(table_key, lowered, described, kept));
}

// The [chart] and [ui] parts of resolve.
void resolve_chart(const ChartConfig& chart, ChartSettings& settings, Warnings& warnings);

}  // namespace config::checks
