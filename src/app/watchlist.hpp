#pragma once
// The watchlist: its symbols in list order, the rows shown (sorted and filtered) and the
// selection among them. Pure rules; the App saves each change and tells the poller.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/list_edit.hpp"
#include "config/resolved/resolved.hpp"
#include "market/domain.hpp"

namespace app {

using Tickers = std::map<std::string, market::TickerData>;

class Watchlist {
 public:
  std::vector<std::string> symbols;  // list order, as the file keeps it
  // The symbols came from the command line: edits stay in this run, the file keeps its list.
  bool from_command_line = false;
  std::vector<std::string> rows;  // `symbols` sorted and filtered (refresh_rows)
  config::SortOrder sort = config::SortOrder::List;
  std::string filter;         // rows hold the symbols containing it, case ignored
  std::size_t selected = 0;   // in rows
  std::size_t first_row = 0;  // the first row the table showed, kept while it scrolls

  // The selected symbol, if any row is shown.
  const std::string* selected_symbol() const;
  bool lists(const std::string& symbol) const;

  // Rebuilds `rows` from `symbols`, the sort order and the filter; the selection stays on its
  // symbol while that is shown.
  void refresh_rows(const Tickers& tickers);
  void set_filter(std::string text, const Tickers& tickers);
  // The next row order.
  void step_sort(const Tickers& tickers);

  // What add() did: whether a symbol was new, and every symbol named, in order, once.
  struct Added {
    bool changed = false;
    std::vector<std::string> named;
  };
  // Appends the comma-separated symbols (trimmed, upper-cased) that are not listed yet and
  // selects the last one named (clearing a filter that hides it). Rows are refreshed.
  Added add(std::string_view text, const Tickers& tickers);
  // False when the symbol is not listed. Rows are refreshed.
  bool remove(const std::string& symbol, const Tickers& tickers);
  // Swaps the selected symbol with its neighbour `step` rows away among the rows shown (list
  // order only); none when nothing moved.
  std::optional<SwapSymbols> move_selected(int step, const Tickers& tickers);

  // Selection moves.
  void select_previous();
  void select_next();
  // Row `index`, or the last one past the end.
  void select(std::size_t index);
};

}  // namespace app
