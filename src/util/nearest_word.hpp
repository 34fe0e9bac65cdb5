#pragma once
// Telling what a mistyped name was meant to be: "evrey" is "every" with two letters swapped.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace util {

// The fewest single-byte insertions, deletions, substitutions and swaps of two neighbours that
// turn `a` into `b` (the restricted Damerau-Levenshtein distance). Bytes, not characters: the
// names it compares are ASCII.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate closest to `word`, when it is close enough to be what was meant: at most 2 edits
// away, or 1 for a word of 4 bytes or fewer (where 2 edits make almost any name of that length
// into another). Of equally close candidates the first is taken; an exact match is none, since
// nothing was mistyped.
std::optional<std::string_view> nearest_word(std::string_view word,
                                             std::span<const std::string_view> candidates);

}  // namespace util
