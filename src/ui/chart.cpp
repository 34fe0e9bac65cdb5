/*
 * Chooses what the panel of the selected symbol shows: nothing without a selection, a one-line
 * placeholder while the ticker is absent or its history too short, otherwise a line or candle
 * chart with an optional RSI panel below. The visible window is found first, then the shared
 * series is updated, and only then is the context built for the chart renderers. The averages and
 * the RSI both come from that series, so updating it later would draw them from older candles.
 */
#include "ui/chart.hpp"

#include <fmt/format.h>

#include "tui/widgets/paragraph.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

constexpr int kRsiMinAreaHeight = 20;
constexpr int kRsiPanelHeight = 8;

// The symbol's panel with one line in place of a chart.
void render_placeholder(tui::Frame& frame, tui::Rect area, const std::string& symbol,
                        tui::Line line, const theme::Theme& theme) {
  frame.render(tui::Paragraph(std::move(line)).block(theme.panel_titled(" " + symbol + " ")), area);
}

}  // namespace

void render_chart(tui::Frame& frame, tui::Rect area, const app::App& app) {
  const std::string* symbol = app.watchlist.selected_symbol();
  if (symbol == nullptr) return;
  const theme::Theme& theme = app.theme;
  const auto found = app.board.tickers.find(*symbol);
  if (found == app.board.tickers.end()) {
    const auto error = app.board.symbol_errors.find(*symbol);
    tui::Line line =
        error != app.board.symbol_errors.end()
            ? tui::Line(fmt::format("{}: {}", *symbol, error->second), tui::fg(theme.error))
            : tui::Line(*symbol + ": loading…", tui::modifier(tui::Modifier::Dim));
    render_placeholder(frame, area, *symbol, std::move(line), theme);
    return;
  }
  const market::TickerData& data = found->second;
  // This check meets visible_start's need for two candles and lets the renderers take the first
  // and last visible candle unchecked.
  if (data.candles.size() < 2) {
    render_placeholder(
        frame, area, *symbol,
        tui::Line("not enough history for a chart", tui::modifier(tui::Modifier::Dim)), theme);
    return;
  }

  tui::Rect price_area = area;
  std::optional<tui::Rect> rsi_area;
  // At height 20 the price chart keeps 12 rows and the RSI gets 8; at 19 the price chart takes the
  // whole area.
  if (area.height >= kRsiMinAreaHeight && app.chart.show_rsi) {
    price_area.height -= kRsiPanelHeight;
    rsi_area = tui::Rect{area.x, price_area.bottom(), area.width, kRsiPanelHeight};
  }

  // An index into the full history, not the window: the RSI and the averages are computed over all
  // candles and are read from here on.
  const std::size_t start = visible_start(data.candles, app.chart.range);
  app.chart.series.update(data.candles);

  const ChartContext ctx{*symbol,
                         data,
                         start,
                         std::span(data.candles).subspan(start),
                         app.chart.series,
                         app.resolved.chart,
                         theme,
                         app.chart.show_sma,
                         app.price_flash_dir(*symbol)};
  if (app.chart.line_chart) {
    render_line_chart(frame.buffer(), price_area, ctx);
  } else {
    render_candle_chart(frame.buffer(), price_area, ctx);
  }
  if (rsi_area) {
    render_rsi(
        frame, *rsi_area,
        RsiInput{app.chart.series.rsi(app.resolved.chart.rsi_period), start, ctx.visible.size(),
                 app.resolved.chart.rsi_period, app.resolved.chart.right_margin_pct},
        theme);
  }
}

}  // namespace ui::chart
