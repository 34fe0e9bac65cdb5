#pragma once
// Labels along one row that must stay readable: two labels that touch read as one ("06 Nov08 Nov"),
// so one of them is better left out.

#include <span>
#include <vector>

namespace tui {

// Where a label would go on its row: from `x`, `width` cells.
struct LabelExtent {
  int x = 0;
  int width = 0;
};

// Which labels to draw so that a blank cell at least separates any two: the two ends are the
// labels a reader looks for, so the first and then the last are kept before those between, which
// are taken left to right. A label that would overlap or touch one already kept is left out.
std::vector<bool> spaced_labels(std::span<const LabelExtent> labels);

}  // namespace tui
