#pragma once
// The two lexical pieces of the JSON parser that carry most of its work: strings and numbers.
// Internal to util/json_parse.cpp; kept apart so that each can be read (and tested) on its own.

#include <cstdint>

#include "util/json_tree.hpp"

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

// Reads the number at `p` into `node`. Integers in the signed 64-bit range are Integer, larger
// positive ones up to 2^64 - 1 Unsigned, and anything else, like any number with a fraction or an
// exponent, Float (correctly rounded; tiny values round to zero, while a value too large for a
// double is refused).
//
// A Float of at most 2^53 as digits and a power of ten within +-22 is kept as those two
// (`short_decimal`): both are exact doubles, so one multiplication or division rounds it
// correctly (Clinger's fast path), and that is left to whoever reads the value, since readers
// skip many numbers of some replies. Most prices are such a decimal.
Scanned scan_number(const char* p, const char* end, Node& node);

// The value of a `short_decimal` node.
double short_decimal_value(const Node& node);

}  // namespace util::json::detail
