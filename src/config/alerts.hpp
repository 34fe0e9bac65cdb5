#pragma once
// The [alerts] table as written: one entry per symbol, each an inline table of limits
// (`AAPL = { above = 200, below = 150 }`). Read leniently, unlike the rest of the file: a limit
// that is not a number is noted and later warned about, so one mistyped alert does not cost the
// user every other setting.

#include <map>
#include <optional>
#include <string>

namespace config {

// The limits of one entry that are numbers, by key; what a save writes for the symbol.
using AlertValues = std::map<std::string, double>;

struct AlertEntry {
  // Every key of the entry; none where the value is not a number.
  std::map<std::string, std::optional<double>> values;
  bool table = true;  // false: the symbol's value is not a table at all

  // The keys whose values are numbers.
  AlertValues numbers() const {
    AlertValues out;
    for (const auto& [key, value] : values) {
      if (value) out.emplace(key, *value);
    }
    return out;
  }

  bool operator==(const AlertEntry&) const = default;
};

}  // namespace config
