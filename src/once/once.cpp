/*
 * Prints results to standard output and alerts to standard error. For each symbol, run blocks on
 * the fetch, has output_line turn the result into text and writes it, then asks alert_lines for
 * the alerts that go with the same result. A failed write to standard output returns at once, so
 * later symbols are not fetched.
 */
#include "once/once.hpp"

#include <fmt/format.h>

#include "async/block_on.hpp"
#include "market/price_format.hpp"
#include "output/output.hpp"
#include "source/source.hpp"

namespace once {

std::string text_line(const std::string& requested,
                      const util::Result<market::TickerData>& result) {
  if (!result) return fmt::format("{:<8} error: {}", requested, result.error().full_text());
  const market::Quote& q = result->quote;
  // A missing currency becomes an empty text, so two spaces then stand between price and change.
  return fmt::format("{:<8} {:>10} {} {}  [{} candles]", q.symbol, market::format_price(q.price),
                     q.currency.value_or(""), market::format_change(q.price, q.prev_close),
                     result->candles.size());
}

util::Result<void> run(async::Runtime& runtime, const source::DataSource& source,
                       const std::vector<std::string>& watchlist, market::Period period,
                       Format format, const std::map<std::string, market::Alert>& alerts) {
  if (const auto first = header(format)) {
    if (auto printed = output::line(output::Stream::Out, *first); !printed) return printed;
  }
  for (const auto& symbol : watchlist) {
    auto data = async::block_on(runtime, source.fetch(symbol, period.range, period.interval));
    const std::string line = output_line(format, symbol, data);
    if (auto printed = output::line(output::Stream::Out, line); !printed) return printed;
    for (const std::string& alert : alert_lines(symbol, data, alerts)) {
      (void)output::line(output::Stream::Err, alert);
    }
  }
  return {};
}

std::vector<std::string> alert_lines(const std::string& symbol,
                                     const util::Result<market::TickerData>& result,
                                     const std::map<std::string, market::Alert>& alerts) {
  std::vector<std::string> lines;
  // The lookup uses the symbol as requested, not quote.symbol, so the map's keys have to match the
  // watchlist's spelling.
  const auto alert = alerts.find(symbol);
  // A failed result has no quote to test the alerts against, so it gives no lines.
  if (!result || alert == alerts.end()) return lines;
  for (const market::AlertKind kind : market::holding_alerts(alert->second, result->quote)) {
    lines.push_back("alert: " + market::describe_alert(symbol, kind, alert->second, result->quote));
  }
  return lines;
}

}  // namespace once
