#pragma once
// The --once road: one line per symbol for scripts.

#include <string>
#include <vector>

#include "market/domain.hpp"
#include "once_format.hpp"
#include "util/error.hpp"

namespace async {
class Runtime;
}
namespace source {
class DataSource;
}

// "{symbol:8} {price:>10} {currency} {change}  [{n} candles]" or "{requested:8} error: {error}"
std::string once_line(const std::string& requested, const util::Result<market::TickerData>& result);

// Fetches the symbols one after another and prints each one's line in `format` on standard
// output, after the format's header if it has one. A symbol that fails is a line like any other;
// the error is for output that cannot be written (a full disk, a closed stream), which stops the
// run: a script must not take silence for success.
util::Result<void> run_once(async::Runtime& runtime, const source::DataSource& source,
                            const std::vector<std::string>& watchlist, market::Period period,
                            OnceFormat format);
