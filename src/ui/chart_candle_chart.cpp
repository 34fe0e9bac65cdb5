/*
 * Paints the candle mode straight into the buffer. render_candle_chart fits a price scale, fills a
 * CandlePlot with the geometry, groups the visible candles into slots and then calls the painters,
 * which all take their coordinates from that plot. Later painters overwrite earlier ones, so the
 * order counts: previous-close dashes, candles, averages, and then the margin line with the price.
 * The price labels go into a gutter left of the plot and the time labels into the row beneath it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "market/price_format.hpp"
#include "tui/widgets/label_spacing.hpp"
#include "ui/chart_parts.hpp"

namespace ui::chart {

namespace {

constexpr std::string_view kPrevCloseDash = "╌";
constexpr std::string_view kLastPriceLine = "─";

const tui::Style kDim = tui::modifier(tui::Modifier::Dim);

// Labels here are digits, signs and C-locale dates: one cell per byte.
int text_width(const std::string& text) { return static_cast<int>(text.size()); }

// One candle standing for a run of candles: the first one's time and open, the last one's
// close, the extremes of highs and lows and the sum of the volumes that are known.
market::Candle merge(std::span<const market::Candle> run) {
  // High and low start as NaN, and the negated comparisons below let the first real number replace
  // it, because any comparison with NaN is false. They stay NaN only if no candle in the run has a
  // number there. The run must not be empty, since its front and back are read.
  market::Candle merged{run.front().time, run.front().open, NAN, NAN, run.back().close, {}};
  for (const auto& c : run) {
    if (!std::isnan(c.high) && !(merged.high >= c.high)) merged.high = c.high;
    if (!std::isnan(c.low) && !(merged.low <= c.low)) merged.low = c.low;
    // Unknown volumes are left out of the sum; the total stays empty only when no candle in the
    // run has a volume.
    if (c.volume) merged.volume = merged.volume.value_or(0.0) + *c.volume;
  }
  return merged;
}

// Slot width from the space per slot: at least 2 columns (one gap, one body), at most 4.
int slot_width(int candle_area, std::size_t slots) {
  // With 60 columns, 25 slots get width 2, 20 slots get 3, and 10 slots would have 6 each but are
  // held at 4. `slots` must not be zero.
  const int per_slot = candle_area / static_cast<int>(slots);
  if (per_slot < 3) return 2;
  return per_slot >= 4 ? 4 : 3;
}

void draw_prev_close(tui::Buffer& buf, const CandlePlot& plot, double prev_close,
                     const theme::Theme& theme) {
  const auto half = plot.half_row(prev_close);
  if (!half) return;
  const tui::Style style = tui::fg(theme.ref_line);
  // Only every second column gets a dash, across the margin too; candles and the last-price line
  // are drawn over them later.
  for (int x = plot.x0; x < plot.x0 + plot.plot_width; x += 2) {
    buf.set_glyph(x, plot.top_row + *half / 2, kPrevCloseDash, style);
  }
}

// The last price's line across the margin, and the price itself against the right edge when
// the margin has room for it.
void draw_margin(tui::Buffer& buf, const CandlePlot& plot, const ChartContext& ctx) {
  const auto half = plot.half_row(ctx.quote().price);
  if (plot.margin == 0 || !half) return;
  const int y = plot.top_row + *half / 2;
  const tui::Color color = price_color(ctx.quote(), ctx.theme);
  const int right = plot.x0 + plot.plot_width;
  for (int x = plot.x0 + plot.candle_area; x < right; ++x) {
    buf.set_glyph(x, y, kLastPriceLine, tui::fg(color));
  }
  const std::string price = market::format_price(ctx.quote().price);
  // The price must be strictly narrower than the margin, so that some of the line stays visible: 7
  // characters fit a margin of 8 and leave one column of line.
  if (text_width(price) >= plot.margin) return;
  const tui::Style style =
      ctx.flash ? flash_style(*ctx.flash, ctx.theme) : tui::fg(color).with(tui::Modifier::Bold);
  buf.set_string(right - text_width(price), y, price, style);
}

void draw_price_labels(tui::Buffer& buf, const CandlePlot& plot,
                       const std::array<std::string, 3>& labels) {
  const int gutter_end = plot.x0 - 1;
  // Ordered bottom, middle, top, like the labels. With only two plot rows the middle and bottom
  // labels share a row, and drawing from the top down puts the bottom one last.
  const int rows[3] = {plot.top_row + plot.rows - 1, plot.top_row + plot.rows / 2, plot.top_row};
  for (std::size_t i = labels.size(); i-- > 0;) {  // top first
    buf.set_string(gutter_end - text_width(labels[i]), rows[i], labels[i], kDim);
  }
}

void draw_time_labels(tui::Buffer& buf, const CandlePlot& plot,
                      std::span<const market::Candle> slots) {
  const int y = plot.top_row + plot.rows;
  const int right = plot.x0 + plot.plot_width;
  // The right edge counted in slots from the first one: 20 slots of width 4 and a margin of 8
  // columns give 19 + 8 / 4 = 21.
  const double right_edge =
      static_cast<double>(slots.size() - 1) + static_cast<double>(plot.margin) / plot.slot_width;
  const std::int64_t right_time = time_at(slots, right_edge);
  const char* pattern = time_pattern(slots.front().time, right_time);

  // A narrow plot cuts the labels at its edges.
  std::vector<std::string> labels{time_label(slots.front().time, pattern)};
  std::vector<tui::LabelExtent> extents{{plot.x0, text_width(labels[0])}};
  // Below 30 columns the middle label is dropped and only the two ends are offered.
  if (plot.plot_width >= 30) {
    const std::size_t middle = slots.size() / 2;
    labels.push_back(time_label(slots[middle].time, pattern));
    const int width = text_width(labels.back());
    const int centre = plot.slot_start(middle) + plot.slot_width / 2;
    // Centred under its slot, but moved left where it would run past the right edge.
    extents.push_back({std::min(std::max(centre - width / 2, 0), right - width), width});
  }
  labels.push_back(time_label(right_time, pattern));
  extents.push_back({right - text_width(labels.back()), text_width(labels.back())});
  for (auto& extent : extents) {
    // The end is taken before x moves; otherwise a label cut on the left would keep its full width
    // and reach too far right.
    const int end = std::min(extent.x + extent.width, right);
    extent.x = std::max(extent.x, plot.x0);
    extent.width = std::max(0, end - extent.x);
  }
  const std::vector<bool> kept = tui::spaced_labels(extents);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (kept[i]) buf.set_string(extents[i].x, y, labels[i], kDim, extents[i].width);
  }
}

}  // namespace

void render_candle_chart(tui::Buffer& buf, tui::Rect area, const ChartContext& ctx) {
  const market::Quote& quote = ctx.quote();
  // Clipping to the buffer comes first, so the whole layout is computed from the part that can be
  // drawn.
  area = area.intersection(buf.area());
  const tui::Block block = ctx.theme.panel_titled({}).title(
      chart_title(ctx.symbol, quote, ctx.data.candles.size(), ctx.show_sma, ctx.settings.sma_fast,
                  ctx.settings.sma_slow, ctx.theme, ctx.flash));
  block.render(area, buf);
  const tui::Rect inner = block.inner(area);

  market::Bounds bounds;
  // The scale covers the visible lows and highs, the previous close and the last price, but not
  // the averages: CandlePlot::level clamps an average outside it to the top or bottom edge.
  bounds.add_each(ctx.visible, [](const market::Candle& candle) { return candle.low; });
  bounds.add_each(ctx.visible, [](const market::Candle& candle) { return candle.high; });
  bounds.add(quote.prev_close);
  bounds.add(quote.price);
  const PriceScale scale = PriceScale::from(bounds);
  const auto labels = scale.labels();
  int gutter = 0;
  for (const auto& label : labels) gutter = std::max(gutter, text_width(label));
  // The block is already drawn, so a panel that is too small still shows its frame and title. Past
  // this check the plot has at least 2 rows, plus one for the time labels, and at least 3 columns.
  if (inner.height < 3 || gutter + 3 >= inner.width) return;

  CandlePlot plot;
  plot.x0 = inner.x + gutter + 1;
  plot.top_row = inner.y;
  plot.plot_width = inner.width - gutter - 1;
  plot.rows = inner.height - 1;
  // The percentage is rounded down and capped to leave the candles two columns: a plot 80 wide at
  // 10 percent has a margin of 8 and a candle area of 72.
  plot.margin = std::min(plot.plot_width * ctx.settings.right_margin_pct / 100,
                         plot.plot_width < 2 ? 0 : plot.plot_width - 2);
  plot.candle_area = plot.plot_width - plot.margin;
  plot.bottom = scale.bottom;
  plot.top = scale.top;

  // Never more slots than half the candle area: long histories are grouped, so the cost of a
  // frame follows the width, not the length of the history.
  const auto most_slots = static_cast<std::size_t>(std::max(plot.candle_area / 2, 1));
  const std::size_t count = ctx.visible.size();
  // A candle area of 72 allows 36 slots: 100 candles are grouped into 36, while 20 candles keep a
  // slot each, 3 columns wide.
  plot.slots = std::min(count, most_slots);
  plot.slot_width = slot_width(plot.candle_area, plot.slots);
  std::vector<market::Candle> slots;
  std::vector<std::size_t> last_index;
  slots.reserve(plot.slots);
  last_index.reserve(plot.slots);
  for (const auto& [begin, end] : bucket_ranges(count, plot.slots)) {
    slots.push_back(merge(ctx.visible.subspan(begin, end - begin)));
    // The averages are indexed by the full history, hence the added start. Taking the run's last
    // candle pairs each average with the merged close: start 50 and run [3, 6) give 55.
    last_index.push_back(ctx.start + end - 1);
  }

  if (quote.prev_close) draw_prev_close(buf, plot, *quote.prev_close, ctx.theme);
  render_price_candles(buf, plot, slots, ctx.theme);
  if (ctx.show_sma) render_candle_averages(buf, plot, last_index, ctx);
  draw_margin(buf, plot, ctx);
  draw_price_labels(buf, plot, labels);
  draw_time_labels(buf, plot, slots);
}

}  // namespace ui::chart
