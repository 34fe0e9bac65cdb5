#pragma once
// Converting between duration types without overflow. A plain conversion to a finer unit
// multiplies, and a huge interval wrapped to a negative one makes a timer fire at once: a
// poller waiting on it would then fetch without pause.

#include <chrono>

namespace util {

// `d` in the unit of `To`, cut toward zero, or To's largest (smallest) value when it does not
// fit.
template <class To, class Rep, class Period>
constexpr To saturating_cast(std::chrono::duration<Rep, Period> d) {
  // A long double holds every 64-bit count exactly, so the comparison itself cannot overflow.
  const long double count = std::chrono::duration<long double, typename To::period>(d).count();
  if (count >= static_cast<long double>(To::max().count())) return To::max();
  if (count <= static_cast<long double>(To::min().count())) return To::min();
  return std::chrono::duration_cast<To>(d);
}

}  // namespace util
