/*
 * Finds the candidate closest to a word, counting single-character insertions, deletions,
 * replacements and swaps of neighbours. Candidates are screened by length before the costlier
 * table is computed.
 */
#include "util/nearest_word.hpp"

#include <algorithm>
#include <vector>

namespace util {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the full table are enough: a swap looks two rows back.
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> before(width), previous(width), current(width);
  for (std::size_t j = 0; j < width; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j < width; ++j) {
      const std::size_t substitution = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + substitution});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        // Swapped neighbours cost one edit on top of the prefixes before both, so "form" to "from"
        // is 1, not 2.
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // The oldest row ends up as current, where the next pass overwrites every cell.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string_view> nearest_word(std::string_view word,
                                             std::span<const std::string_view> candidates) {
  constexpr std::size_t SHORT_WORD = 4;
  const std::size_t allowed = word.size() <= SHORT_WORD ? 1 : 2;
  std::optional<std::string_view> nearest;
  // Starting one past the limit makes the strict comparison below enforce it; among equally near
  // candidates the earliest wins.
  std::size_t nearest_distance = allowed + 1;
  for (const std::string_view candidate : candidates) {
    // An exact match means no suggestion, even if an earlier candidate was near.
    if (candidate == word) return std::nullopt;
    // The lengths alone may rule a candidate out, which keeps a long key cheap.
    const std::size_t longer = std::max(word.size(), candidate.size());
    if (longer - std::min(word.size(), candidate.size()) > allowed) continue;
    const std::size_t distance = edit_distance(word, candidate);
    if (distance < nearest_distance) {
      nearest = candidate;
      nearest_distance = distance;
    }
  }
  return nearest;
}

}  // namespace util
