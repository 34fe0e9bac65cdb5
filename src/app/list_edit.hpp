#pragma once
// One edit of the watchlist as an operation, so that a save applies it to the list the file
// holds at that moment: a symbol another instance or an editor added meanwhile stays, and a
// symbol removed there does not come back.

#include <string>
#include <variant>
#include <vector>

namespace app {

struct AddSymbols {
  std::vector<std::string> symbols;  // upper-cased; those already listed are left out
};
struct RemoveSymbol {
  std::string symbol;
};
// Two neighbours trade places; where either is gone from the list, nothing moves.
struct SwapSymbols {
  std::string first;
  std::string second;
};

using ListEdit = std::variant<AddSymbols, RemoveSymbol, SwapSymbols>;

// `list` (symbols in order) with `edit` made.
std::vector<std::string> edited(std::vector<std::string> list, const ListEdit& edit);

}  // namespace app
