#pragma once
// The two lexical pieces of the JSON parser that carry most of its work: strings and numbers.
// Internal to util/json_parse.cpp; kept apart so that each can be read (and tested) on its own.

#include <bit>
#include <cstdint>
#include <cstring>

#include "util/json_tree.hpp"

namespace util::json::detail {

// Where scanning stopped (just past the token, or on the offending byte) and, on failure, what
// was wrong.
struct Scanned {
  const char* at = nullptr;
  const char* problem = nullptr;
};

// Reads a string's content from `p` (just past its opening quote) up to and past its closing
// quote, writing the unescaped text at `out` and advancing it. Its writes (the text, and
// scratch bytes after it) never run ahead of what it has read, so a store as large as the
// document holds all its strings. Refuses raw control characters, malformed UTF-8, unknown escapes
// and unpaired surrogate escapes.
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

// The value of a `short_decimal` node.
double short_decimal_value(const Node& node);

// The complete readers behind the two above, for any text. The inline fronts below take the
// tokens of a typical reply (plain ASCII names, short prices and counts) without a call, and
// hand everything else here: a reply is mostly such small tokens, so a call apiece would cost
// more than reading them.
Scanned scan_string_rest(const char* p, const char* end, char*& out);
Scanned scan_number_in_full(const char* p, const char* end, Node& node);

inline constexpr std::uint64_t ONES = 0x0101010101010101;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080;

// Bit 7 of each byte of `word` that is zero. Only the lowest flag is sure to be exact: a borrow
// can flag a byte above a zero byte, never one below it.
constexpr std::uint64_t any_zero_byte(std::uint64_t word) { return (word - ONES) & ~word & HIGHS; }

// Flags the bytes that need more than a copy: a quote, a backslash, a control character or the
// start or middle of a multi-byte sequence. As with any_zero_byte, the lowest flag is exact.
constexpr std::uint64_t needs_care(std::uint64_t word) {
  return any_zero_byte(word ^ (ONES * '"')) | any_zero_byte(word ^ (ONES * '\\')) |
         ((word - ONES * 0x20) & ~word & HIGHS) | (word & HIGHS);
}

// Eight bytes of text as a word whose lowest byte is the first.
inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
  return word;
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// How many of the bytes of `word`, lowest first, are digits before the first that is not: 0 to 8.
inline int leading_digits(std::uint64_t word) {
  // A digit is 0x30 to 0x39: high half 3, and still 3 once 6 is added. An addition carries into
  // the byte above only from a byte of 0xFA or more, which is not a digit, so the lowest flag
  // is exact.
  constexpr std::uint64_t HIGH_HALVES = ONES * 0xF0;
  const std::uint64_t not_digit =
      ((word & HIGH_HALVES) ^ (ONES * '0')) | (((word + ONES * 6) & HIGH_HALVES) ^ (ONES * '0'));
  return std::countr_zero(not_digit) / 8;
}

// The value of the first `count` (1 to 8) bytes of `word`, all digits, the first the most
// significant: the digits are moved to the top, under zeros, and combined in pairs, fours and
// then all eight.
inline std::uint64_t digits_value(std::uint64_t word, int count) {
  std::uint64_t value = (word - ONES * '0') << (8 * (8 - count));
  value = value * 10 + (value >> 8);
  constexpr std::uint64_t PAIRS = 0x000000FF000000FF;
  return ((value & PAIRS) * (100 + (std::uint64_t{1000000} << 32)) +
          ((value >> 16) & PAIRS) * (1 + (std::uint64_t{10000} << 32))) >>
         32;
}

// Reads the digits at `p` onto `value` (which wraps when they are too many: callers count
// them) and moves `p` past them.
inline void read_digits(const char*& p, const char* end, std::uint64_t& value) {
  static constexpr std::uint64_t POWERS[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  while (end - p >= 8) {
    const std::uint64_t word = load_word(p);
    const int count = leading_digits(word);
    if (count == 8) {
      value = value * 100000000 + digits_value(word, 8);
      p += 8;
      continue;
    }
    if (count > 0) value = value * POWERS[count] + digits_value(word, count);
    p += count;
    return;
  }
  for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
}

inline Scanned scan_string(const char* p, const char* end, char*& out) {
  // Eight bytes a step up to the first that needs care: in most strings, the closing quote.
  // The whole word is copied even when only its start is text: those eight bytes were read.
  while (end - p >= 8) {
    const std::uint64_t word = load_word(p);
    std::memcpy(out, p, 8);
    const std::uint64_t care = needs_care(word);
    if (care == 0) {
      out += 8;
      p += 8;
      continue;
    }
    const int plain = std::countr_zero(care) / 8;
    out += plain;
    p += plain;
    if (*p == '"') return {p + 1, nullptr};
    break;
  }
  return scan_string_rest(p, end, out);
}

inline Scanned scan_number(const char* p, const char* end, Node& node) {
  // Takes an integer of up to 18 digits and a decimal of up to 19 digits that fits a
  // `short_decimal`; anything else (an exponent, longer digits, an error) is read again in full.
  const char* start = p;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  std::uint64_t mantissa = 0;
  if (p != end && *p == '0') {
    ++p;
  } else {
    read_digits(p, end, mantissa);
  }
  const auto integer_digits = p - digits;
  if (integer_digits == 0) return scan_number_in_full(start, end, node);
  if (p == end || (*p != '.' && *p != 'e' && *p != 'E')) {
    if (integer_digits > 18) return scan_number_in_full(start, end, node);
    node.kind = Value::Kind::Integer;
    node.data.integer =
        negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
    return {p, nullptr};
  }
  if (*p != '.') return scan_number_in_full(start, end, node);
  const char* fraction = ++p;
  read_digits(p, end, mantissa);
  const auto fraction_digits = p - fraction;
  if (fraction_digits == 0 || integer_digits + fraction_digits > 19 ||
      mantissa > (std::uint64_t{1} << 53) || (p != end && (*p == 'e' || *p == 'E'))) {
    return scan_number_in_full(start, end, node);
  }
  node.kind = Value::Kind::Float;
  node.short_decimal = true;
  node.scale = static_cast<std::int8_t>(-fraction_digits);
  node.negative = negative;
  node.data.decimal = mantissa;
  return {p, nullptr};
}

}  // namespace util::json::detail
