#pragma once
// The --once road: one line per symbol for scripts.

#include <string>

#include "market/domain.hpp"
#include "util/error.hpp"

// "{symbol:8} {price:>10} {currency} {change}  [{n} candles]" or "{requested:8} error: {error}"
std::string once_line(const std::string& requested, const util::Result<market::TickerData>& result);
