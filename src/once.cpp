/*
 * Prints a line per watched symbol, waiting for each fetch before starting the next. run_once
 * writes the optional header first, then passes every fetch result, good or failed, to
 * once_output_line; only a failed write ends the loop early.
 */
#include "once.hpp"

#include <fmt/format.h>

#include "async/block_on.hpp"
#include "market/price_format.hpp"
#include "output.hpp"
#include "source/source.hpp"

std::string once_line(const std::string& requested,
                      const util::Result<market::TickerData>& result) {
  // Has to return before result->quote is read, which a failed result does not have. The width of
  // 8 pads short symbols but does not cut long ones.
  if (!result) return fmt::format("{:<8} error: {}", requested, result.error().full_text());
  const market::Quote& q = result->quote;
  return fmt::format("{:<8} {:>10} {} {}  [{} candles]", q.symbol, market::format_price(q.price),
                     q.currency.value_or(""), market::format_change(q.price, q.prev_close),
                     result->candles.size());
}

util::Result<void> run_once(async::Runtime& runtime, const source::DataSource& source,
                            const std::vector<std::string>& watchlist, market::Period period,
                            OnceFormat format) {
  if (const auto header = once_header(format)) {
    if (auto printed = output::line(output::Stream::Out, *header); !printed) return printed;
  }
  for (const auto& symbol : watchlist) {
    auto data = async::block_on(runtime, source.fetch(symbol, period.range, period.interval));
    const std::string line = once_output_line(format, symbol, data);
    if (auto printed = output::line(output::Stream::Out, line); !printed) return printed;
  }
  return {};
}
