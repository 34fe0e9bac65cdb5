#pragma once
// Stepping through a cyclic list: tabs, presets, sources.

#include <cstddef>

namespace util {

// The index `step` places from `index` in a list of `count` (> 0) entries, wrapping around at
// both ends in either direction.
constexpr std::size_t wrapped_index(std::size_t index, int step, std::size_t count) {
  const auto n = static_cast<long long>(count);
  return static_cast<std::size_t>(((static_cast<long long>(index) + step) % n + n) % n);
}

}  // namespace util
