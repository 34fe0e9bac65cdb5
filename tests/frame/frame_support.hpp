#pragma once
// Shared pieces of the screen-frame tests: a theme whose slots all differ (so a cell's colour
// names its role), ticker data builders, and reading a buffer back by cell position.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "market/domain.hpp"
#include "support/distinct_theme.hpp"
#include "theme/theme.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "ui/ui.hpp"

namespace frame_test {

inline market::TickerData ticker(const std::string& symbol, double price,
                                 std::optional<double> prev_close,
                                 const std::vector<double>& closes = {}) {
  market::TickerData data;
  data.quote.symbol = symbol;
  data.quote.price = price;
  data.quote.prev_close = prev_close;
  std::int64_t time = 1'700'000'000;
  for (double close : closes) {
    data.candles.push_back({time, close, close, close, close, std::nullopt});
    time += 86'400;
  }
  return data;
}

// The symbols of `width` cells from (x, y) on.
inline std::string text_at(const tui::Buffer& buf, int x, int y, int width) {
  std::string out;
  for (int i = x; i < x + width; ++i) out += buf.at(i, y).symbol();
  return out;
}

// The row's text without trailing blanks.
inline std::string trimmed_row(const tui::Buffer& buf, int y) {
  std::string row = buf.row_text(y);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// One pass of the loop's screen work: settle the state, draw it, keep what the frame measured.
inline tui::Buffer draw_screen(app::App& app, int width, int height) {
  tui::Buffer buf(tui::Rect{0, 0, width, height});
  tui::Frame frame(buf);
  app.settle();
  app.take_screen(ui::draw(frame, app));
  return buf;
}

inline tui::Buffer render_view(views::ViewId id, app::App& app, int width, int height) {
  tui::Buffer buf(tui::Rect{0, 0, width, height});
  tui::Frame frame(buf);
  app::ScreenMap screen;
  app.settle();
  ui::view(id).render(frame, buf.area(), app, screen);
  app.take_screen(std::move(screen));
  return buf;
}

inline bool has_modifier(const tui::Cell& cell, tui::Modifier m) {
  return tui::contains(cell.modifier, m);
}

}  // namespace frame_test
