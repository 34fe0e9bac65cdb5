#pragma once
// Set operations for enumerations whose values are bits (key modifiers, text attributes,
// borders). An enumeration opts in by naming all of its bits:
//   template <> inline constexpr Modifier FLAG_BITS<Modifier> = Modifier(0x1ff);

#include <type_traits>

namespace tui {

// Every bit an enumeration may hold; zero for enumerations that are not bit sets.
template <class E>
inline constexpr E FLAG_BITS{};

template <class E>
concept BitFlags = std::is_enum_v<E> && static_cast<std::underlying_type_t<E>>(FLAG_BITS<E>) != 0;

namespace detail {
template <class E>
constexpr auto bits(E e) {
  return static_cast<std::underlying_type_t<E>>(e);
}
}  // namespace detail

template <BitFlags E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(detail::bits(a) | detail::bits(b));
}
template <BitFlags E>
constexpr E operator&(E a, E b) {
  return static_cast<E>(detail::bits(a) & detail::bits(b));
}
template <BitFlags E>
constexpr E operator~(E a) {
  return static_cast<E>(~detail::bits(a) & detail::bits(FLAG_BITS<E>));
}
template <BitFlags E>
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}
template <BitFlags E>
constexpr E& operator&=(E& a, E b) {
  return a = a & b;
}

// True when `set` holds every bit of `wanted`, and `wanted` holds at least one.
template <BitFlags E>
constexpr bool has(E set, E wanted) {
  return detail::bits(wanted) != 0 && (set & wanted) == wanted;
}
// The same test under the name the style code reads best with.
template <BitFlags E>
constexpr bool contains(E set, E wanted) {
  return has(set, wanted);
}

}  // namespace tui
