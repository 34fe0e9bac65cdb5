#pragma once
// One --once result as named fields for the machine-readable formats: what the text line shows,
// plus the previous close and the time of the last candle. Every value is final text: numbers
// in plain notation, text from outside already made one safe line.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "market/domain.hpp"
#include "util/error.hpp"

namespace once {

enum class Field : std::uint8_t {
  Symbol,
  Price,
  Currency,
  Change,
  ChangePct,
  PrevClose,
  Candles,
  Time,
  Error,
};

inline constexpr std::size_t FIELD_COUNT = 9;

// The field names in output order (the CSV header, the JSON members).
inline constexpr std::array<std::string_view, FIELD_COUNT> FIELD_NAMES{
    "symbol",     "price",   "currency", "change", "change_pct",
    "prev_close", "candles", "time",     "error"};

struct Value {
  bool is_number = false;
  std::optional<std::string> text;  // none: the fact is missing (null in JSON, empty in CSV)
};

using Record = std::array<Value, FIELD_COUNT>;

// A success fills everything it knows, with the symbol as the source reports it; a failure
// fills the requested symbol and the error. change and change_pct need a previous close that is
// not 0; time needs a candle.
Record record_of(const std::string& requested, const util::Result<market::TickerData>& result);

}  // namespace once
