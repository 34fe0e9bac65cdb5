#include "util/json_scan.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace util::json::detail {

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101;
constexpr std::uint64_t HIGHS = 0x8080808080808080;

// Nonzero when some byte of `word` is zero. Exact as a yes/no answer; which bytes are flagged
// is not, and does not matter here.
constexpr std::uint64_t any_zero_byte(std::uint64_t word) { return (word - ONES) & ~word & HIGHS; }

// Nonzero when some byte of the eight needs more than a copy: a quote, a backslash, a control
// character or the start or middle of a multi-byte sequence. Plain text goes eight bytes a step.
constexpr std::uint64_t needs_care(std::uint64_t word) {
  return any_zero_byte(word ^ (ONES * '"')) | any_zero_byte(word ^ (ONES * '\\')) |
         ((word - ONES * 0x20) & ~word & HIGHS) | (word & HIGHS);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p, or -1.
long read_hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void put_utf8(char*& out, std::uint32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The escape at p (on its backslash); `p` ends past it. Returns the problem, or null.
const char* unescape(const char*& p, const char* end, char*& out) {
  ++p;
  if (p == end) return "unexpected end of input in a string";
  const char c = *p;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      *out++ = c;
      ++p;
      return nullptr;
    case 'b':
      *out++ = '\b';
      ++p;
      return nullptr;
    case 'f':
      *out++ = '\f';
      ++p;
      return nullptr;
    case 'n':
      *out++ = '\n';
      ++p;
      return nullptr;
    case 'r':
      *out++ = '\r';
      ++p;
      return nullptr;
    case 't':
      *out++ = '\t';
      ++p;
      return nullptr;
    case 'u':
      break;
    default:
      return "invalid escape in a string";
  }
  long cp = read_hex4(p + 1, end);
  if (cp < 0) return "'\\u' must be followed by four hex digits";
  p += 5;
  if (cp >= 0xDC00 && cp <= 0xDFFF) return "a low surrogate escape must follow a high one";
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    const long low = end - p >= 2 && p[0] == '\\' && p[1] == 'u' ? read_hex4(p + 2, end) : -1;
    if (low < 0xDC00 || low > 0xDFFF)
      return "a high surrogate escape must be followed by a low one";
    p += 6;
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  put_utf8(out, static_cast<std::uint32_t>(cp));
  return nullptr;
}

bool continuation(const char* p, unsigned char low = 0x80, unsigned char high = 0xBF) {
  const auto byte = static_cast<unsigned char>(*p);
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at p (its first byte is not ASCII), or 0.
int utf8_length(const char* p, const char* end) {
  const auto lead = static_cast<unsigned char>(*p);
  const auto left = end - p;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(p + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return left >= 3 && continuation(p + 1, low, high) && continuation(p + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..).
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return left >= 4 && continuation(p + 1, low, high) && continuation(p + 2) && continuation(p + 3)
               ? 4
               : 0;
  }
  return 0;
}

}  // namespace

Scanned scan_string_rest(const char* p, const char* end, char*& out) {
  for (;;) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (needs_care(word)) break;
      std::memcpy(out, p, 8);
      out += 8;
      p += 8;
    }
    if (p == end) return {end, "unexpected end of input in a string"};
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '"') return {p + 1, nullptr};
    if (byte == '\\') {
      if (const char* problem = unescape(p, end, out)) return {p, problem};
    } else if (byte < 0x20) {
      return {p, "control character in a string (it must be escaped)"};
    } else if (byte < 0x80) {
      *out++ = static_cast<char>(byte);
      ++p;
    } else {
      const int length = utf8_length(p, end);
      if (length == 0) return {p, "invalid UTF-8 in a string"};
      std::memcpy(out, p, static_cast<std::size_t>(length));
      out += length;
      p += length;
    }
  }
}

namespace {

// A decimal exponent saturated far beyond any double's range.
long long read_exponent(const char* p, const char* end) {
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; p != end && is_digit(*p); ++p) {
    if (value < 1'000'000'000) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

// Whether a number that std::from_chars found out of range is too large (rather than too small)
// for a double: its magnitude's power of ten, read from where its first nonzero digit stands and
// its exponent, is positive.
bool too_large(const char* digits, const char* end) {
  const char* p = digits;
  long long order = 0;
  if (*p != '0') {
    while (p != end && is_digit(*p)) ++p;
    order = p - digits - 1;
  } else {
    ++p;
    if (p != end && *p == '.') {
      ++p;
      const char* first = p;
      while (p != end && *p == '0') ++p;
      order = -(p - first) - 1;
    }
  }
  while (p != end && (is_digit(*p) || *p == '.')) ++p;
  if (p != end && (*p == 'e' || *p == 'E')) order += read_exponent(p + 1, end);
  return order >= 0;
}

}  // namespace

Scanned scan_number_in_full(const char* p, const char* end, Node& node) {
  const char* start = p;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (p == end || !is_digit(*p)) {
    return {p, negative ? "invalid number: expected a digit after '-'"
                        : "unexpected character; expected a value"};
  }
  const char* digits = p;
  std::uint64_t mantissa = 0;
  if (*p == '0') {
    ++p;
  } else {
    // Up to 19 digits cannot overflow; longer ones are read again below.
    for (; p != end && is_digit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  // The digits as one integer and a power of ten, as long as they fit: what a ShortDecimal
  // needs.
  int digit_count = static_cast<int>(p - digits);
  int scale = 0;
  bool integral = true;
  if (p != end && *p == '.') {
    ++p;
    if (p == end || !is_digit(*p)) return {p, "invalid number: expected a digit after '.'"};
    for (; p != end && is_digit(*p); ++p) {
      if (digit_count < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        --scale;
      }
      ++digit_count;
    }
    integral = false;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const char* exponent = p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !is_digit(*p)) return {p, "invalid number: expected a digit in the exponent"};
    while (p != end && is_digit(*p)) ++p;
    scale += static_cast<int>(std::max(-1000LL, std::min(1000LL, read_exponent(exponent, p))));
    integral = false;
  }

  if (integral) {
    if (p - digits <= 18) {
      node.kind = Kind::Integer;
      node.data.integer =
          negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
      return {p, nullptr};
    }
    if (negative) {
      if (std::from_chars(start, p, node.data.integer).ec == std::errc{}) {
        node.kind = Kind::Integer;
        return {p, nullptr};
      }
    } else if (std::from_chars(digits, p, node.data.unsigned_integer).ec == std::errc{}) {
      node.kind = node.data.unsigned_integer <=
                          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                      ? Kind::Integer
                      : Kind::Unsigned;
      return {p, nullptr};
    }
    // Past the 64-bit range: read as a double, like any other number.
  }

  node.kind = Kind::Float;
  if (digit_count <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    node.short_decimal = true;
    node.scale = static_cast<std::int8_t>(scale);
    node.negative = negative;
    node.data.decimal = mantissa;
    return {p, nullptr};
  }
  return read_double(start, p, node);
}

Scanned read_double(const char* start, const char* end, Node& node) {
  node.kind = Kind::Float;
  const auto read = std::from_chars(start, end, node.data.number);
  if (read.ec == std::errc::result_out_of_range) {
    const bool negative = *start == '-';
    if (too_large(negative ? start + 1 : start, end))
      return {start, "number too large for a double"};
    node.data.number = negative ? -0.0 : 0.0;
  }
  return {end, nullptr};
}

}  // namespace util::json::detail
