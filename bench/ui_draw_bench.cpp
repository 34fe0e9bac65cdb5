// Frame cost of the dashboard's own screen: ui::draw of each view into a buffer, with the state
// of a busy session (see ui_draw_session.hpp). Options and output rows match tui-frame-bench, so
// each row can be set beside the reference program's "render only: whole frame into a Buffer" at
// the same size:
//   ui-draw-bench --size 200x50 --frames 2000 --runs 3 [--only Split] [--dump Split]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame_rows.hpp"
#include "tui/tui.hpp"
#include "ui/ui.hpp"
#include "ui_draw_session.hpp"

namespace {

using bench_session::Session;

struct Scenario {
  const char* name;
  views::ViewId view;
  bool line_chart = false;
  config::NewsLayout layout = config::NewsLayout::Side;
  bool card_open = false;
  // The selected symbol's last close moves before every frame, as a live candle does, so the
  // chart's averages and RSI are worked out again each time instead of kept.
  bool moving_close = false;
};

constexpr Scenario kScenarios[] = {
    {"ui::draw: Split view", views::ViewId::Split},
    {"ui::draw: Table view", views::ViewId::Table},
    {"ui::draw: Chart view, candles", views::ViewId::Chart},
    {"ui::draw: Chart view, line", views::ViewId::Chart, true},
    {"ui::draw: Chart view, line, last close moving", views::ViewId::Chart, true,
     config::NewsLayout::Side, false, true},
    {"ui::draw: News view, side layout", views::ViewId::News},
    {"ui::draw: News view, stacked layout", views::ViewId::News, false,
     config::NewsLayout::Stacked},
    {"ui::draw: News view, article card open", views::ViewId::News, false, config::NewsLayout::Side,
     true},
};

void show(Session& session, const Scenario& scenario) {
  app::App& app = *session.app;
  app.view = scenario.view;
  app.chart.line_chart = scenario.line_chart;
  app.news.layout = scenario.layout;
  if (scenario.card_open) {
    app.overlay.show(app::ArticleCard{});
  } else {
    app.overlay.close();
  }
  app.news.article = bench_session::kLongArticle;
  app.news.detail_scroll = 0;
}

using frame_rows::FrameResult;
using frame_rows::Stat;

std::vector<Stat> one_run(const frame_rows::Options& options, Session& session) {
  const tui::Rect area = options.area;
  const std::size_t n = options.frames;
  const auto nothing = [] {};
  std::vector<Stat> out;
  tui::Buffer buf(area);
  for (const Scenario& scenario : kScenarios) {
    if (!options.selected(scenario.name)) continue;
    show(session, scenario);
    market::Candle& last =
        session.app->board.tickers.at(*session.app->watchlist.selected_symbol()).candles.back();
    double nudge = 0.01;
    auto move_close = [&] {
      if (!scenario.moving_close) return;
      last.close += nudge;
      nudge = -nudge;
    };
    out.push_back(frame_rows::measure(scenario.name, n, move_close, [&](std::size_t) {
      buf.reset();
      tui::Frame frame(buf);
      ui::draw(frame, *session.app);
      benchmark::DoNotOptimize(buf);
      return FrameResult{};
    }));
  }

  // The loop's real path when nothing changed: draw, diff, and whatever reaches the terminal.
  constexpr std::string_view kIdle = "Terminal::draw: idle frame, Split view";
  if (!options.selected(kIdle)) return out;
  show(session, kScenarios[0]);
  std::uint64_t bytes = 0, writes = 0;
  auto terminal = tui::Terminal::headless(area, [&](std::string_view out) {
    bytes += out.size();
    ++writes;
  });
  auto draw = [&](std::size_t) {
    bytes = writes = 0;
    auto r = terminal->draw([&](tui::Frame& f) { ui::draw(f, *session.app); });
    if (!r) std::abort();
    return FrameResult{bytes, writes, 0};
  };
  draw(0);
  out.push_back(frame_rows::measure(std::string(kIdle), n, nothing, draw));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = frame_rows::parse_options(
      argc, argv, "ui-draw-bench [--size WxH] [--frames N] [--runs R] [--only TEXT] [--dump TEXT]");
  if (!options) return 2;
  Session session;

  if (const std::string dump = frame_rows::arg(argc, argv, "--dump", ""); !dump.empty()) {
    // One view's frame on the real terminal, to look at what is being timed.
    for (const Scenario& scenario : kScenarios) {
      if (std::string_view(scenario.name).find(dump) == std::string_view::npos) continue;
      show(session, scenario);
      frame_rows::paint(options->area, [&](tui::Buffer& b) {
        tui::Frame frame(b);
        ui::draw(frame, *session.app);
      });
      return 0;
    }
    std::fprintf(stderr, "--dump: no scenario matches %s\n", dump.c_str());
    return 2;
  }

  std::vector<std::vector<Stat>> results;
  for (std::size_t r = 0; r < options->runs; ++r) results.push_back(one_run(*options, session));
  frame_rows::print_rows(results, options->area);
  return 0;
}
