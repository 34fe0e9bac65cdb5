#pragma once
// The two lexical pieces of the JSON parser that carry most of its work: strings and numbers.
// Internal to util/json_parse.cpp; kept apart so that each can be read (and tested) on its own.

#include <cstdint>
#include <optional>

#include "util/json_read.hpp"

namespace util::json::detail {

// Where scanning stopped (just past the token, or on the offending byte) and, on failure, what
// was wrong.
struct Scanned {
  const char* at = nullptr;
  const char* problem = nullptr;
};

// Reads a string's content from `p` (just past its opening quote) up to and past its closing
// quote, writing the unescaped text at `out` and advancing it. Writes no more bytes than it
// reads. Refuses raw control characters, malformed UTF-8, unknown escapes and unpaired
// surrogate escapes.
Scanned scan_string(const char* p, const char* end, char*& out);

// A decimal of at most 2^53 as digits and a power of ten within +-22: both are exact doubles,
// so one multiplication or division rounds it correctly (Clinger's fast path). Most prices are
// one. Its conversion is left to whoever reads the value: readers skip many numbers of a reply.
struct ShortDecimal {
  std::uint64_t digits = 0;
  std::int8_t scale = 0;
  bool negative = false;
};

double to_double(ShortDecimal decimal);

struct ScannedNumber : Scanned {
  Value::Kind kind = Value::Kind::Integer;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  double number = 0;
  // For a Float that is one, instead of `number`.
  std::optional<ShortDecimal> short_decimal;
};

// Reads the number at `p`. Integers in the signed 64-bit range are Integer, larger positive ones
// up to 2^64 - 1 Unsigned, and anything else, like any number with a fraction or an exponent,
// Float (correctly rounded; tiny values round to zero, while a value too large for a double is
// refused). A Float comes as a ShortDecimal where it is one.
ScannedNumber scan_number(const char* p, const char* end);

}  // namespace util::json::detail
