/*
 * Chooses labels greedily, testing each candidate against those already kept, so the order of
 * candidates sets their priority.
 */
#include "tui/widgets/label_spacing.hpp"

namespace tui {

namespace {

bool apart(const LabelExtent& a, const LabelExtent& b) {
  // Strict, to leave a blank cell: after a label at 0 of width 5, the next may start at 6 but not
  // at 5.
  return a.x + a.width < b.x || b.x + b.width < a.x;
}

}  // namespace

std::vector<bool> spaced_labels(std::span<const LabelExtent> labels) {
  std::vector<bool> kept(labels.size(), false);
  if (labels.empty()) return kept;
  std::vector<std::size_t> order{0};
  if (labels.size() > 1) order.push_back(labels.size() - 1);
  for (std::size_t i = 1; i + 1 < labels.size(); ++i) order.push_back(i);

  for (std::size_t candidate : order) {
    // A label without width is never kept, so it blocks no other.
    if (labels[candidate].width <= 0) continue;
    bool clear = true;
    for (std::size_t other = 0; other < labels.size() && clear; ++other) {
      if (kept[other]) clear = apart(labels[candidate], labels[other]);
    }
    kept[candidate] = clear;
  }
  return kept;
}

}  // namespace tui
