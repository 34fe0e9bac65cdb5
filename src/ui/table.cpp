#include "ui/table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "market/bounds.hpp"
#include "market/price_format.hpp"
#include "tui/widgets/table.hpp"
#include "ui/chart.hpp"
#include "ui/screen_map.hpp"

namespace ui::table {
namespace {

using tui::Alignment;
using tui::Constraint;
using tui::Modifier;
using tui::Style;

constexpr std::array<std::string_view, 8> kLevels{"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr std::size_t kMaxSparkWidth = 24;
// Two border columns and the selection mark.
constexpr int kFrameColumns = 4;

enum class Column : std::uint8_t { Symbol, Price, Change, Percent, Range, Spark };

struct ColumnSpec {
  Column column;
  std::string_view header;
  int width;        // 0 for the sparkline, which takes what the others leave
  int shown_above;  // shown when the inner width exceeds this (-1: always)
  Alignment alignment;
};

constexpr std::array<ColumnSpec, 6> kColumns{{
    {Column::Symbol, "Symbol", 10, -1, Alignment::Left},
    {Column::Price, "Price", 12, -1, Alignment::Right},
    {Column::Change, "Δ", 10, 52, Alignment::Right},
    {Column::Percent, "Δ%", 9, 30, Alignment::Right},
    {Column::Range, "Lo–Hi", 19, 72, Alignment::Right},
    {Column::Spark, "Spark", 0, 41, Alignment::Left},
}};

// Up to this inner width the price column is narrower, so that the daily change still fits
// beside it (the Split view's table on an 80-column terminal); 10 cells hold any price below ten
// million.
constexpr int kNarrowInner = 32;
constexpr int kNarrowPriceWidth = 10;

int column_width(const ColumnSpec& spec, int inner) {
  if (spec.column == Column::Price && inner <= kNarrowInner) return kNarrowPriceWidth;
  return spec.width;
}

struct Layout {
  std::vector<const ColumnSpec*> columns;
  std::vector<Constraint> widths;
  std::size_t spark_width = 0;
};

Layout layout_for(int area_width) {
  const int inner = std::max(0, area_width - kFrameColumns);
  Layout layout;
  int taken = 0;
  for (const ColumnSpec& spec : kColumns) {
    if (inner <= spec.shown_above) continue;
    layout.columns.push_back(&spec);
    if (spec.column != Column::Spark) taken += column_width(spec, inner) + 1;  // with its separator
  }
  for (const ColumnSpec* spec : layout.columns) {
    int width = column_width(*spec, inner);
    if (spec->column == Column::Spark) {
      width = std::min(std::max(0, inner - taken), static_cast<int>(kMaxSparkWidth));
      layout.spark_width = static_cast<std::size_t>(width);
    }
    layout.widths.push_back(Constraint::Length(width));
  }
  return layout;
}

// The sparkline of n values read through `value_at(i)`, so that candle closes need no copy.
template <class ValueAt>
std::string spark_of(std::size_t n, std::size_t width, ValueAt value_at) {
  if (n == 0 || width == 0) return {};
  const double step = std::max(static_cast<double>(n) / static_cast<double>(width), 1.0);

  std::array<double, kMaxSparkWidth> fixed{};
  std::vector<double> spill;  // only for widths beyond the table's
  double* means = fixed.data();
  if (width > fixed.size()) {
    spill.resize(width);
    means = spill.data();
  }
  std::size_t count = 0, start = 0;
  double position = 0.0;
  while (count < width) {
    position += step;
    const std::size_t f = position > 0.0 ? static_cast<std::size_t>(position) : 0;
    const std::size_t end = std::min(n, std::max(f, start + 1));
    double sum = 0.0;
    for (std::size_t i = start; i < end; ++i) sum += value_at(i);
    means[count++] = sum / static_cast<double>(end - start);
    if (f >= n) break;
    start = f;
  }

  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::isnan(means[i])) continue;
    low = std::min(low, means[i]);
    high = std::max(high, means[i]);
  }
  const double span = std::max(high - low, 1e-9);
  std::string out;
  out.reserve(count * kLevels[0].size());
  for (std::size_t i = 0; i < count; ++i) {
    const double level = std::round((means[i] - low) / span * 7.0);
    // NaN and negative levels are the lowest bar; the clamp only guards against infinities.
    const std::size_t index =
        level > 0.0 ? std::min<std::size_t>(static_cast<std::size_t>(level), 7) : 0;
    out += kLevels[index];
  }
  return out;
}

// The texts and styles of one symbol's data row, by column.
struct Cells {
  std::string price, change, percent, range, spark;
  Style price_style, sign_style, percent_style;
  std::optional<tui::Span> alert_mark;  // after the symbol while an alert of it has fired
};

Cells data_cells(const app::App& app, const std::string& symbol, const market::TickerData& data,
                 std::size_t spark_width) {
  const theme::Theme& theme = app.theme;
  const double price = data.quote.price;
  const auto prev = data.quote.prev_close;
  Cells cells;
  if (app.alerts.marked(symbol)) {
    cells.alert_mark = tui::Span(" !", tui::fg(theme.warn).with(Modifier::Bold));
  }
  cells.price = market::format_price(price);
  if (const auto flash = app.price_flash_dir(symbol)) {
    cells.price_style = tui::fg(*flash ? theme.up : theme.down).with(Modifier::Bold);
  }
  const double change = prev ? price - *prev : 0.0;
  const bool has_percent = prev && *prev != 0.0;
  const double percent = has_percent ? change / *prev * 100.0 : 0.0;
  cells.change = prev ? market::format_signed(change) : market::MISSING_VALUE;
  cells.percent = has_percent ? market::format_signed(percent) + "%" : market::MISSING_VALUE;
  // Each figure is coloured by the sign it shows: a change too small to show reads "+0.00".
  auto sign_style = [&theme](double value) {
    const int sign = market::shown_sign(value);
    return sign > 0   ? tui::fg(theme.up)
           : sign < 0 ? tui::fg(theme.down)
                      : tui::modifier(Modifier::Dim);
  };
  cells.sign_style = sign_style(change);
  cells.percent_style = sign_style(percent);

  const auto candles = chart::visible_candles(data.candles, app.chart.range);
  market::Bounds closes;
  closes.add_each(candles, [](const market::Candle& candle) { return candle.close; });
  // Without a single usable close there is no range to show (only NaN closes, or none).
  cells.range = closes.empty() ? std::string(market::MISSING_VALUE)
                               : market::format_price(closes.low()) + "–" +
                                     market::format_price(closes.high());
  cells.spark =
      spark_of(candles.size(), spark_width, [&candles](std::size_t i) { return candles[i].close; });
  return cells;
}

tui::Row data_row(const Layout& layout, const std::string& symbol, Cells cells) {
  const Style bold = tui::modifier(Modifier::Bold);
  const Style dim = tui::modifier(Modifier::Dim);
  std::vector<tui::Line> out;
  out.reserve(layout.columns.size());
  for (const ColumnSpec* spec : layout.columns) {
    switch (spec->column) {
      case Column::Symbol:
        if (cells.alert_mark) {
          out.push_back(tui::Line{tui::Span(symbol, bold), *cells.alert_mark});
        } else {
          out.emplace_back(symbol, bold);
        }
        break;
      case Column::Price:
        out.push_back(
            tui::Line(std::move(cells.price), cells.price_style).aligned(Alignment::Right));
        break;
      case Column::Change:
        out.push_back(
            tui::Line(std::move(cells.change), cells.sign_style).aligned(Alignment::Right));
        break;
      case Column::Percent:
        out.push_back(
            tui::Line(std::move(cells.percent), cells.percent_style).aligned(Alignment::Right));
        break;
      case Column::Range:
        out.push_back(tui::Line(std::move(cells.range), dim).aligned(Alignment::Right));
        break;
      case Column::Spark:
        out.emplace_back(std::move(cells.spark), cells.sign_style);
        break;
    }
  }
  return tui::Row(std::move(out));
}

// A symbol the poller has not delivered yet: still loading, or failed so far.
tui::Row placeholder_row(const app::App& app, const std::string& symbol) {
  const bool failed = app.board.symbol_errors.contains(symbol);
  return tui::Row{
      tui::Line(symbol, tui::modifier(Modifier::Bold)),
      failed ? tui::Line("error", tui::fg(app.theme.error))
             : tui::Line("…", tui::modifier(Modifier::Dim)),
  };
}

// The column the rows are sorted by, and its mark: ▲ rising, ▼ falling.
std::optional<std::pair<Column, std::string_view>> sort_mark(config::SortOrder sort) {
  switch (sort) {
    case config::SortOrder::Symbol:
      return std::pair{Column::Symbol, "▲"};
    case config::SortOrder::ChangeFalling:
      return std::pair{Column::Percent, "▼"};
    case config::SortOrder::ChangeRising:
      return std::pair{Column::Percent, "▲"};
    case config::SortOrder::Price:
      return std::pair{Column::Price, "▼"};
    case config::SortOrder::List:
    case config::SortOrder::Count:
      break;
  }
  return std::nullopt;
}

tui::Row header_row(const Layout& layout, config::SortOrder sort) {
  const auto mark = sort_mark(sort);
  const bool shown =
      mark && std::any_of(layout.columns.begin(), layout.columns.end(),
                          [&](const ColumnSpec* spec) { return spec->column == mark->first; });
  std::vector<tui::Line> cells;
  for (const ColumnSpec* spec : layout.columns) {
    std::string text(spec->header);
    // Appended piece by piece: GCC 12 at -O2 takes `" " + std::string(...)` for an overflow.
    if (mark && mark->first == spec->column) {
      text += ' ';
      text += mark->second;
    } else if (mark && !shown && spec->column == Column::Symbol) {
      // A narrow table hides the column; the symbol's header names it instead.
      text += ' ';
      text += kColumns[static_cast<std::size_t>(mark->first)].header;
      text += mark->second;
    }
    cells.push_back(tui::Line(std::move(text)).aligned(spec->alignment));
  }
  return tui::Row(std::move(cells)).styled(tui::modifier(Modifier::Bold | Modifier::Underlined));
}

}  // namespace

std::string spark_line(std::span<const double> values, std::size_t width) {
  return spark_of(values.size(), width, [values](std::size_t i) { return values[i]; });
}

void render_table(tui::Frame& frame, tui::Rect area, const app::App& app, app::ScreenMap& screen) {
  const Layout layout = layout_for(area.width);
  std::vector<tui::Row> rows;
  rows.reserve(app.watchlist.rows.size());
  for (const std::string& symbol : app.watchlist.rows) {
    const auto data = app.board.tickers.find(symbol);
    if (data == app.board.tickers.end()) {
      rows.push_back(placeholder_row(app, symbol));
    } else {
      rows.push_back(
          data_row(layout, symbol, data_cells(app, symbol, data->second, layout.spark_width)));
    }
  }
  const std::size_t count = rows.size();
  tui::Block block = app.theme.panel_titled(" Watchlist ");
  tui::Table table(std::move(rows));
  table.header(header_row(layout, app.watchlist.sort))
      .widths(layout.widths)
      .column_spacing(1)
      .block(block)
      .highlight_style(tui::modifier(Modifier::Reversed))
      .highlight_symbol("▶ ");
  tui::TableState state{.selected = app.watchlist.selected, .offset = app.watchlist.first_row};
  frame.render(table, area, state);
  screen.symbols = screen_map::list_area(block, area, 1, state, count);
}

}  // namespace ui::table
