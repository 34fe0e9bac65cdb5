/*
 * Sizes are worked out along one axis only, as plain numbers; split() picks that axis, then lays
 * the sizes end to end and gives each rectangle the full extent of the other axis.
 */
#include "tui/layout.hpp"

#include <algorithm>

namespace tui {

std::vector<int> solve_sizes(const std::vector<Constraint>& constraints, int total) {
  total = std::max(0, total);
  std::vector<int> sizes;
  sizes.reserve(constraints.size());
  long sum = 0;
  int mins = 0;
  for (const auto& c : constraints) {
    int v = std::max(0, c.value);
    int s = c.kind == Constraint::Kind::Percentage
                ? static_cast<int>(static_cast<long>(total) * std::min(v, 100) / 100)
                : v;
    if (c.kind == Constraint::Kind::Min) ++mins;
    sizes.push_back(s);
    sum += s;
  }
  // Without segments there is no last one to take the spare cells below.
  if (sizes.empty()) return sizes;
  // Requests 6, 6, 3 in 10 cells are 5 over: the last drops to 0, the middle to 4, giving 6, 4, 0.
  for (std::size_t i = sizes.size(); sum > total && i-- > 0;) {
    long cut = std::min<long>(sizes[i], sum - total);
    sizes[i] -= static_cast<int>(cut);
    sum -= cut;
  }
  int spare = static_cast<int>(total - sum);
  if (spare > 0 && mins == 0) {
    sizes.back() += spare;
  } else if (spare > 0) {
    // Min 1, Min 1, Length 3 in 10 cells leave 5 spare: share 2, extra 1, so 4, 3, 3.
    int share = spare / mins, extra = spare % mins;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (constraints[i].kind != Constraint::Kind::Min) continue;
      sizes[i] += share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }
  return sizes;
}

std::vector<Rect> Layout::split(Rect area) const {
  const Rect inner = area.inner(margin_, margin_);
  const bool vertical = direction_ == Direction::Vertical;
  const auto sizes = solve_sizes(constraints_, vertical ? inner.height : inner.width);
  std::vector<Rect> out;
  out.reserve(sizes.size());
  int pos = vertical ? inner.y : inner.x;
  // A segment cut to 0 still yields a rectangle, so results keep the constraints' indices.
  for (int s : sizes) {
    out.push_back(vertical ? Rect{inner.x, pos, inner.width, s}
                           : Rect{pos, inner.y, s, inner.height});
    pos += s;
  }
  return out;
}

}  // namespace tui
