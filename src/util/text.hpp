#pragma once
// Small text helpers shared across modules. Strings are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// ASCII letters only; every other byte is kept.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);

// Full Unicode lower-casing, code point by code point (simple 1:1 mapping).
std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

// Unicode white space: categories Zs, Zl, Zp plus \t \n \v \f \r.
bool is_unicode_space(char32_t cp);
std::string_view trim(std::string_view text);
bool is_blank(std::string_view text);

// Whether the text holds a control character (C0, DEL, C1) or Unicode white space; invalid
// bytes are neither.
bool has_control_or_space(std::string_view text);

// True when text is well-formed UTF-8.
bool valid_utf8(std::string_view text);
// Invalid sequences are replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

}  // namespace util
