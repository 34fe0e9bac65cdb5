#pragma once
// The two lexical pieces of the JSON parser that carry most of its work: strings and numbers.
// Internal to util/json_parse.cpp; kept apart so that each can be read (and tested) on its own.

#include <cstdint>

#include "util/json_tree.hpp"

namespace util::json::detail {

// Both readers below take a text that is followed by a NUL byte (`*end == 0`, as in every
// std::string), which ends their loops without a test for the end at every byte.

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
inline Scanned scan_string(const char* p, const char* end, char*& out);

// Reads the number at `p` into `node`. Integers in the signed 64-bit range are Integer, larger
// positive ones up to 2^64 - 1 Unsigned, and anything else, like any number with a fraction or an
// exponent, Float (correctly rounded; tiny values round to zero, while a value too large for a
// double is refused).
//
// A Float of at most 2^53 as digits and a power of ten within +-22 is kept as those two
// (`short_decimal`): both are exact doubles, so one multiplication or division rounds it
// correctly (Clinger's fast path), and that is left to whoever reads the value, since readers
// skip many numbers of some replies. Most prices are such a decimal.
inline Scanned scan_number(const char* p, const char* end, Node& node);

// The complete readers behind the two above, for any text. The inline fronts below take the
// tokens of a typical reply (plain ASCII names, short prices and counts) without a call, and
// hand everything else here: a reply is mostly such small tokens, so a call apiece would cost
// more than reading them.
Scanned scan_string_rest(const char* p, const char* end, char*& out);
Scanned scan_number_in_full(const char* p, const char* end, Node& node);
// The well-formed number from `start` to `end` as a Float that holds a double.
Scanned read_double(const char* start, const char* end, Node& node);

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `p` onto `value` (which wraps when they are too many: callers count
// them) and moves `p` past them; the NUL after the text ends any run.
inline void read_digits(const char*& p, std::uint64_t& value) {
  for (;; ++p) {
    // One unsigned comparison tests the byte, and what it compared is the digit's value.
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    value = value * 10 + digit;
  }
}

inline Scanned scan_string(const char* p, const char* end, char*& out) {
  // A name or a short value ends within a few bytes. Taken a byte at a time, with a test per
  // byte that the processor predicts, the cursor does not wait on a computation over a word,
  // and the parser runs ahead. Plain ASCII goes on so to the closing quote; the NUL after the
  // text stops it at the latest.
  for (;; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '"') return {p + 1, nullptr};
    // Anything but ASCII from space to DEL, or a backslash, needs the complete reader.
    if (byte - unsigned{0x20} >= 0x60 || byte == '\\') break;
    *out++ = static_cast<char>(byte);
  }
  return scan_string_rest(p, end, out);
}

inline Scanned scan_number(const char* p, const char* end, Node& node) {
  // Takes an integer of up to 18 digits and a decimal of up to 19 digits that fits a
  // `short_decimal`; a longer decimal goes straight to the conversion to a double, and anything
  // else (an exponent, a longer integer, an error) is read again in full.
  const char* start = p;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  std::uint64_t mantissa = 0;
  if (*p == '0') {
    ++p;
  } else {
    read_digits(p, mantissa);
  }
  const auto integer_digits = p - digits;
  if (integer_digits == 0) return scan_number_in_full(start, end, node);
  if (*p != '.' && *p != 'e' && *p != 'E') {
    if (integer_digits > 18) return scan_number_in_full(start, end, node);
    node.kind = Kind::Integer;
    node.data.integer =
        negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
    return {p, nullptr};
  }
  if (*p != '.') return scan_number_in_full(start, end, node);
  const char* fraction = ++p;
  read_digits(p, mantissa);
  const auto fraction_digits = p - fraction;
  if (fraction_digits == 0 || *p == 'e' || *p == 'E') {
    return scan_number_in_full(start, end, node);
  }
  // More digits than a short decimal holds, like many prices stored as doubles.
  if (integer_digits + fraction_digits > 19 || mantissa > (std::uint64_t{1} << 53)) {
    return read_double(start, p, node);
  }
  node.kind = Kind::Float;
  node.short_decimal = true;
  node.scale = static_cast<std::int8_t>(-fraction_digits);
  node.negative = negative;
  node.data.decimal = mantissa;
  return {p, nullptr};
}

}  // namespace util::json::detail
