// The [alerts] table: each symbol's limits, checked one by one so that one bad limit leaves the
// symbol's others in force.

#include <cmath>

#include "config/resolved/resolved.hpp"
#include "util/text.hpp"

namespace config {

namespace {

// The key is compared as written, with no trimming or change of case, so "Above" is not "above"
// and gets the unknown-key warning.
std::optional<market::AlertKind> kind_named(std::string_view key) {
  for (const market::AlertKind kind : market::ALL_ALERT_KINDS) {
    if (market::alert_key(kind) == key) return kind;
  }
  return std::nullopt;
}

void set_limit(market::Alert& alert, market::AlertKind kind, double limit) {
  switch (kind) {
    case market::AlertKind::Above:
      alert.above = limit;
      break;
    case market::AlertKind::Below:
      alert.below = limit;
      break;
    case market::AlertKind::Move:
      alert.move_pct = limit;
      break;
    case market::AlertKind::Count:
      break;
  }
}

}  // namespace

void resolve_alerts(const std::optional<std::map<std::string, AlertEntry>>& alerts, Resolved& r) {
  if (!alerts) return;
  for (const auto& [written, entry] : *alerts) {
    // The normalised symbol is the key in r.alerts, while warnings quote the spelling in the file.
    const std::string symbol = util::unicode_upper(util::trim(written));
    const std::string where = "[alerts] " + written;
    if (!entry.table) {
      r.warnings.push_back(where + ": not a table of limits (above, below, move_pct), ignored");
      continue;
    }
    market::Alert alert;
    for (const auto& [key, value] : entry.values) {
      const auto kind = kind_named(key);
      if (!kind) {
        r.warnings.push_back(where + ": unknown \"" + key +
                             "\" (above, below or move_pct), ignored");
      } else if (!value || !std::isfinite(*value) || *value <= 0.0) {
        // An empty value stands for something that was not a number, and is ruled out before
        // *value is read. NaN needs the isfinite test because NaN <= 0.0 is false.
        r.warnings.push_back(where + ": " + key + " must be a positive number, ignored");
      } else {
        set_limit(alert, *kind, *value);
      }
    }
    // Skipped before r.alerts[symbol], which would otherwise create an entry without limits.
    if (symbol.empty() || alert.empty()) continue;
    // Two spellings of one symbol ("aapl" and "AAPL"): the limits of both apply.
    market::Alert& merged = r.alerts[symbol];
    // Only limits that are present are copied. "AAPL" sorts before "aapl", so above 200 and below
    // 150 from the first, then above 210 from the second, end as above 210 and below 150.
    for (const market::AlertKind kind : market::ALL_ALERT_KINDS) {
      if (const auto limit = alert.limit(kind)) set_limit(merged, kind, *limit);
    }
  }
}

}  // namespace config
