/*
 * Applies one edit to a copy of the list and returns it, with one overload per kind of edit.
 */
#include "app/list_edit.hpp"

#include <algorithm>

namespace app {

namespace {

struct Apply {
  std::vector<std::string>& list;

  void operator()(const AddSymbols& add) const {
    for (const auto& symbol : add.symbols) {
      // Searches the list as it grows, so a repeat within the edit is dropped too: adding B, B to
      // A gives A, B.
      if (std::ranges::find(list, symbol) == list.end()) list.push_back(symbol);
    }
  }
  void operator()(const RemoveSymbol& remove) const { std::erase(list, remove.symbol); }
  void operator()(const SwapSymbols& swap) const {
    const auto a = std::ranges::find(list, swap.first);
    const auto b = std::ranges::find(list, swap.second);
    if (a != list.end() && b != list.end()) std::iter_swap(a, b);
  }
};

}  // namespace

std::vector<std::string> edited(std::vector<std::string> list, const ListEdit& edit) {
  std::visit(Apply{list}, edit);
  return list;
}

}  // namespace app
