/*
 * Edits the symbol list and keeps track of the selected row. Changes go to symbols first;
 * refresh_rows then rebuilds rows, the sorted and filtered view that selected indexes. Moving
 * works on what is shown, so it looks up neighbours in rows but swaps them in symbols.
 */
#include "app/watchlist.hpp"

#include <algorithm>
#include <utility>

#include "util/text.hpp"

namespace app {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& symbol) {
  return std::find(list.begin(), list.end(), symbol) != list.end();
}

}  // namespace

const std::string* Watchlist::selected_symbol() const {
  if (rows.empty()) return nullptr;
  // Clamped, so an index past the end still gives the last row.
  return &rows[std::min(selected, rows.size() - 1)];
}

bool Watchlist::lists(const std::string& symbol) const { return listed(symbols, symbol); }

Watchlist::Added Watchlist::add(std::string_view text, const Tickers& tickers) {
  Added added;
  while (!text.empty()) {
    // Without a comma find gives npos, which becomes the text's length: the rest is the last
    // symbol.
    const std::size_t comma = std::min(text.find(','), text.size());
    std::string symbol = util::unicode_upper(util::trim(text.substr(0, comma)));
    text.remove_prefix(std::min(comma + 1, text.size()));
    if (symbol.empty()) continue;
    if (!listed(symbols, symbol)) {
      symbols.push_back(symbol);
      added.changed = true;
    }
    // A repeated symbol moves to its last mention, so "a,b,a" names B, A and A gets selected.
    std::erase(added.named, symbol);
    added.named.push_back(std::move(symbol));
  }
  if (added.named.empty()) return added;
  const std::string& last = added.named.back();
  if (added.changed) refresh_rows(tickers);
  // A symbol the filter hides could not be selected.
  if (!listed(rows, last)) set_filter({}, tickers);
  selected = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), last) - rows.begin());
  return added;
}

bool Watchlist::remove(const std::string& symbol, const Tickers& tickers) {
  const auto found = std::find(symbols.begin(), symbols.end(), symbol);
  if (found == symbols.end()) return false;
  symbols.erase(found);
  refresh_rows(tickers);
  return true;
}

std::optional<SwapSymbols> Watchlist::move_selected(int step, const Tickers& tickers) {
  const std::string* symbol = selected_symbol();
  if (!symbol || step == 0) return std::nullopt;
  // Neighbours are taken among the rows shown, so a filtered list moves as the eye expects.
  const auto here = std::find(rows.begin(), rows.end(), *symbol) - rows.begin();
  const auto there = here + step;
  if (there < 0 || there >= static_cast<std::ptrdiff_t>(rows.size())) return std::nullopt;
  // The names are copied, since symbol points into rows, which refresh_rows rebuilds.
  SwapSymbols swap{rows[static_cast<std::size_t>(here)], rows[static_cast<std::size_t>(there)]};
  symbols = edited(std::move(symbols), swap);
  refresh_rows(tickers);
  return swap;
}

void Watchlist::select_previous() {
  if (selected > 0) --selected;
}

void Watchlist::select_next() {
  // Adding to selected instead of subtracting from size() keeps empty rows from wrapping to a huge
  // limit.
  if (selected + 1 < rows.size()) ++selected;
}

void Watchlist::select(std::size_t index) {
  if (!rows.empty()) selected = std::min(index, rows.size() - 1);
}

}  // namespace app
