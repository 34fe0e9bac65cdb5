#pragma once
// A dashboard with one symbol's history, drawn through ui::chart::render_chart into a buffer of
// a chosen size. Every colour slot of the theme is distinct, so a cell's colour tells which
// role drew it; time labels are read in UTC.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/distinct_theme.hpp"
#include "support/env.hpp"
#include "support/test_app.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "ui/chart.hpp"

namespace chart_test {

inline market::Candle candle(std::int64_t time, double open, double high, double low,
                             double close) {
  return market::Candle{time, open, high, low, close, {}};
}

// `count` candles `step` seconds apart from `first_time`, each made by `make(index, time)`.
inline std::vector<market::Candle> series(
    std::size_t count, std::int64_t first_time, std::int64_t step,
    const std::function<market::Candle(std::size_t, std::int64_t)>& make) {
  std::vector<market::Candle> out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(make(i, first_time + static_cast<std::int64_t>(i) * step));
  }
  return out;
}

class Scene {
 public:
  Scene() : t_(make_app([](config::ChartSettings&) {})) {
    // Time labels are read in UTC whatever the machine's zone.
    tz_.set("TZ", "UTC");
    tzset();
    app().theme = distinct_theme(theme::Borders::Rounded);
    app().chart.range = market::Range::D1;
    app().chart.show_sma = false;
    app().chart.show_rsi = false;
    app().chart.line_chart = false;
  }

  app::App& app() { return *t_->app; }
  const theme::Theme& theme() { return app().theme; }

  // The chart settings are fixed when an App starts: a new one with the changed settings takes
  // over what this one shows.
  void chart_settings(const std::function<void(config::ChartSettings&)>& change) {
    config::ChartSettings settings = app().resolved.chart;
    change(settings);
    auto next = make_app([&](config::ChartSettings& c) { c = settings; });
    next->clock = t_->clock;
    next->app->theme = app().theme;
    next->app->chart = app().chart;
    next->app->board = app().board;
    t_ = std::move(next);
  }

  // Stores the selected symbol's data: the quote's price and previous close, the candles.
  void set_data(std::vector<market::Candle> candles, double price,
                std::optional<double> prev_close = std::nullopt,
                std::optional<std::string> currency = std::nullopt) {
    market::TickerData data;
    data.quote = market::Quote{"AAPL", price, prev_close, std::move(currency)};
    data.candles = std::move(candles);
    app().board.tickers["AAPL"] = std::move(data);
  }
  void flash(bool up) { app().board.flashes["AAPL"] = {t_->clock, up}; }

  // Draws into the whole buffer, or into `area` of it.
  tui::Buffer draw(int width, int height, std::optional<tui::Rect> area = std::nullopt) {
    tui::Buffer buf(tui::Rect{0, 0, width, height});
    tui::Frame frame(buf);
    ui::chart::render_chart(frame, area.value_or(buf.area()), app());
    return buf;
  }

 private:
  // Without a right margin unless a test asks for one.
  static std::unique_ptr<testing_support::TestApp> make_app(
      const std::function<void(config::ChartSettings&)>& chart) {
    return std::make_unique<testing_support::TestApp>(
        testing_support::TestAppOptions{.adjust = [&](app::AppSetup& setup) {
          setup.resolved.chart.right_margin_pct = 0;
          chart(setup.resolved.chart);
        }});
  }

  testing_support::ScopedEnv tz_;
  std::unique_ptr<testing_support::TestApp> t_;
};

// The cells of one row from column `from` (inclusive) to `to` (exclusive), as text.
inline std::string cells(const tui::Buffer& buf, int y, int from, int to) {
  std::string out;
  for (int x = from; x < to; ++x) out += buf.at(x, y).symbol();
  return out;
}

// U+2800 to U+28FF: a braille pattern.
inline bool is_braille(std::string_view symbol) {
  return symbol.size() == 3 && static_cast<unsigned char>(symbol[0]) == 0xE2 &&
         (static_cast<unsigned char>(symbol[1]) & 0xFC) == 0xA0;
}

}  // namespace chart_test
