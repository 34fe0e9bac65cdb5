#pragma once
// A number as the shortest text that reads back as the same double: "200", "0.5", "1e+21".
// Limits the user typed or wrote are shown and saved this way, so they read as typed.

#include <charconv>
#include <string>

namespace util {

inline std::string shortest_number(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace util
