#pragma once
// The --once road: one line per symbol for scripts.

#include <map>
#include <string>
#include <vector>

#include "market/alerts.hpp"
#include "market/domain.hpp"
#include "once/format.hpp"
#include "util/error.hpp"

namespace async {
class Runtime;
}
namespace source {
class DataSource;
}

namespace once {

// "{symbol:8} {price:>10} {currency} {change}  [{n} candles]" or "{requested:8} error: {error}"
std::string text_line(const std::string& requested, const util::Result<market::TickerData>& result);

// Fetches the symbols one after another and prints each one's line in `format` on standard
// output, after the format's header if it has one. A symbol that fails is a line like any other;
// the error is for output that cannot be written (a full disk, a closed stream), which stops the
// run: a script must not take silence for success.
// After a symbol's line, each of its `alerts` that the quote is past gives an "alert: ..." line
// on standard error (like the warnings, not a failure of the run), for cron jobs to act on.
util::Result<void> run(async::Runtime& runtime, const source::DataSource& source,
                       const std::vector<std::string>& watchlist, market::Period period,
                       Format format, const std::map<std::string, market::Alert>& alerts = {});

// The "alert: ..." lines of the alerts that hold for a fetched symbol, in kind order.
std::vector<std::string> alert_lines(const std::string& symbol,
                                     const util::Result<market::TickerData>& result,
                                     const std::map<std::string, market::Alert>& alerts);

}  // namespace once
