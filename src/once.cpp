#include "once.hpp"

#include <fmt/format.h>

#include "market/price_format.hpp"

std::string once_line(const std::string& requested, const util::Result<market::TickerData>& result) {
  if (!result) return fmt::format("{:<8} error: {}", requested, result.error().full_text());
  const market::Quote& q = result->quote;
  return fmt::format("{:<8} {:>10} {} {}  [{} candles]", q.symbol, market::format_price(q.price),
                     q.currency.value_or(""), market::format_change(q.price, q.prev_close),
                     result->candles.size());
}
