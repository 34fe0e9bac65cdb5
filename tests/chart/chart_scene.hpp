#pragma once
// A dashboard with one symbol's history, drawn through ui::chart::render_chart into a buffer of
// a chosen size. Every colour slot of the theme is distinct, so a cell's colour tells which
// role drew it; time labels are read in UTC.

#include <cstdint>
#include <ctime>
#include <functional>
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
  Scene() {
    // Time labels are read in UTC whatever the machine's zone.
    tz_.set("TZ", "UTC");
    tzset();
    app().theme = distinct_theme(theme::Borders::Rounded);
    app().range = market::Range::D1;
    app().chart.right_margin_pct = 0;
    app().show_sma = false;
    app().show_rsi = false;
    app().line_chart = false;
  }

  app::App& app() { return *t_.app; }
  const theme::Theme& theme() { return app().theme; }

  // Stores the selected symbol's data: the quote's price and previous close, the candles.
  void set_data(std::vector<market::Candle> candles, double price,
                std::optional<double> prev_close = std::nullopt,
                std::optional<std::string> currency = std::nullopt) {
    market::TickerData data;
    data.quote = market::Quote{"AAPL", price, prev_close, std::move(currency)};
    data.candles = std::move(candles);
    app().tickers["AAPL"] = std::move(data);
  }
  void flash(bool up) { app().flashes["AAPL"] = {t_.clock, up}; }

  // Draws into the whole buffer, or into `area` of it.
  tui::Buffer draw(int width, int height, std::optional<tui::Rect> area = std::nullopt) {
    tui::Buffer buf(tui::Rect{0, 0, width, height});
    tui::Frame frame(buf);
    ui::chart::render_chart(frame, area.value_or(buf.area()), app());
    return buf;
  }

 private:
  testing_support::ScopedEnv tz_;
  testing_support::TestApp t_;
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
