// The order and the filter of the watchlist's rows. Rows without a value to sort by (no data
// yet, no previous close) go last in every direction, in list order among themselves.

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/watchlist.hpp"
#include "util/text.hpp"

namespace app {

namespace {

// Missing and NaN prices both become nullopt. A NaN compares false with everything, so letting one
// through would break the ordering std::stable_sort relies on.
std::optional<double> price_of(const Tickers& tickers, const std::string& symbol) {
  const auto found = tickers.find(symbol);
  if (found == tickers.end() || std::isnan(found->second.quote.price)) return std::nullopt;
  return found->second.quote.price;
}

std::optional<double> change_percent_of(const Tickers& tickers, const std::string& symbol) {
  const auto price = price_of(tickers, symbol);
  if (!price) return std::nullopt;
  // at() cannot throw here: price_of has just found the symbol in the same map.
  const auto prev = tickers.at(symbol).quote.prev_close;
  if (!prev || *prev == 0.0 || std::isnan(*prev)) return std::nullopt;
  // A price of 95 against a previous close of 100 gives -5.0; the zero check above keeps the
  // division defined.
  return (*price - *prev) / *prev * 100.0;
}

// Sorts by a value that may be missing, the larger first when `falling`.
template <class ValueOf>
void sort_by(std::vector<std::string>& rows, bool falling, ValueOf value_of) {
  std::vector<std::pair<std::optional<double>, std::string>> keyed;
  keyed.reserve(rows.size());
  // std::move is only a cast here. The string is moved when the pair is built inside emplace_back,
  // after value_of has read it.
  for (auto& symbol : rows) keyed.emplace_back(value_of(symbol), std::move(symbol));
  std::stable_sort(keyed.begin(), keyed.end(), [falling](const auto& a, const auto& b) {
    // Decided before `falling` is looked at, so missing values sink in both directions; two
    // missing ones compare as equivalent and the stable sort keeps their order.
    if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
    return falling ? *a.first > *b.first : *a.first < *b.first;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].second);
}

std::vector<std::string> ordered(std::vector<std::string> rows, const Tickers& tickers,
                                 config::SortOrder sort) {
  const auto change = [&](const std::string& s) { return change_percent_of(tickers, s); };
  const auto price = [&](const std::string& s) { return price_of(tickers, s); };
  switch (sort) {
    case config::SortOrder::Symbol:
      std::stable_sort(rows.begin(), rows.end());
      break;
    case config::SortOrder::ChangeFalling:
      sort_by(rows, true, change);
      break;
    case config::SortOrder::ChangeRising:
      sort_by(rows, false, change);
      break;
    case config::SortOrder::Price:
      sort_by(rows, true, price);
      break;
    case config::SortOrder::List:
    case config::SortOrder::Count:
      break;
  }
  return rows;
}

}  // namespace

void Watchlist::refresh_rows(const Tickers& tickers) {
  const std::string* current = selected_symbol();
  // Copied before rows is replaced below, so the selection can follow the symbol to its new
  // position.
  const std::string keep = current ? *current : std::string();
  std::vector<std::string> shown;
  const std::string needle = util::unicode_lower(filter);
  for (const std::string& symbol : symbols) {
    // Matches anywhere in the symbol, ignoring case: "usd" finds "BTC-USD".
    if (needle.empty() || util::unicode_lower(symbol).find(needle) != std::string::npos) {
      shown.push_back(symbol);
    }
  }
  rows = ordered(std::move(shown), tickers, sort);
  const auto found = std::find(rows.begin(), rows.end(), keep);
  if (found != rows.end()) {
    selected = static_cast<std::size_t>(found - rows.begin());
  } else {
    // The selected symbol was filtered out, so the index stays but is clamped: 5 with three rows
    // left becomes 2. The empty case is separate because size() - 1 would wrap.
    selected = rows.empty() ? 0 : std::min(selected, rows.size() - 1);
  }
}

void Watchlist::set_filter(std::string text, const Tickers& tickers) {
  filter = std::move(text);
  refresh_rows(tickers);
}

void Watchlist::step_sort(const Tickers& tickers) {
  const auto count = static_cast<int>(config::SortOrder::Count);
  // The modulo wraps to value 0 after the last order, so Count itself is never stored here.
  sort = static_cast<config::SortOrder>((static_cast<int>(sort) + 1) % count);
  refresh_rows(tickers);
}

}  // namespace app
