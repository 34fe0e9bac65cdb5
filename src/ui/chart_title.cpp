/*
 * Builds the chart's title as a row of styled spans: symbol, price, currency, change and the
 * labels of the moving averages. The price takes a style of its own only while it flashes; the
 * change is coloured separately by its sign as displayed.
 */
#include <fmt/format.h>

#include "market/price_format.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

// Like the price's colour, but flat when the change reads "+0.00 (+0.00%)".
tui::Color change_color(const market::Quote& quote, const theme::Theme& theme) {
  // A zero previous close is kept out of the division below.
  if (quote.prev_close && *quote.prev_close != 0.0) {
    const double change = quote.price - *quote.prev_close;
    // Both figures must round to zero: a tiny absolute move on a cheap symbol can still show as a
    // visible percentage.
    if (market::shown_sign(change) == 0 &&
        market::shown_sign(change / *quote.prev_close * 100.0) == 0) {
      return theme.flat;
    }
  }
  return price_color(quote, theme);
}

}  // namespace

tui::Line chart_title(std::string_view symbol, const market::Quote& quote, std::size_t candles,
                      bool show_sma, std::size_t fast, std::size_t slow, const theme::Theme& theme,
                      std::optional<bool> flash) {
  tui::Line line;
  line.spans.reserve(6);
  line.spans.emplace_back(fmt::format(" {} ", symbol),
                          tui::fg(theme.accent).with(tui::Modifier::Bold));

  line.spans.emplace_back(market::format_price(quote.price),
                          flash ? flash_style(*flash, theme) : tui::Style{});
  line.spans.emplace_back(quote.currency ? fmt::format(" {} ", *quote.currency) : "  ");

  line.spans.emplace_back(market::format_change(quote.price, quote.prev_close) + " ",
                          tui::fg(change_color(quote, theme)));

  if (show_sma) {
    // A label needs enough candles for its average: with 30 candles and periods 20 and 50, only
    // SMA20 appears.
    if (candles >= fast)
      line.spans.emplace_back(fmt::format("SMA{} ", fast), tui::fg(theme.sma_fast));
    if (candles >= slow)
      line.spans.emplace_back(fmt::format("SMA{} ", slow), tui::fg(theme.sma_slow));
  }
  return line;
}

}  // namespace ui::chart
