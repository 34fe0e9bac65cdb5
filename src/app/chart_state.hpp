#pragma once
// The chart as the user has set it up while the program runs: style, indicators, and the period
// the poller fetches; and the series derived from the candles on screen.

#include "config/resolved/resolved.hpp"
#include "market/domain.hpp"
#include "market/series_memo.hpp"

namespace app {

struct ChartState {
  bool line_chart = false;
  bool show_sma = true;
  bool show_rsi = true;
  market::Range range = market::Range::D1;
  market::Interval interval = market::Interval::M5;
  // The chart's closes and indicators, worked out again only when the candles change. A cache
  // of what the candles determine, filled by whoever reads it first: drawing may fill it.
  mutable indicators::SeriesMemo series;

  ChartState() = default;
  ChartState(const config::ChartSettings& settings, market::Period period)
      : line_chart(settings.style == config::ChartStyle::Line),
        show_sma(settings.sma),
        show_rsi(settings.rsi),
        range(period.range),
        interval(period.interval) {}

  market::Period period() const { return {range, interval}; }
};

}  // namespace app
