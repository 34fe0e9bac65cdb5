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

#include "tui/tui.hpp"
#include "ui/ui.hpp"
#include "ui_draw_session.hpp"

namespace {

using bench_session::Session;

struct Scenario {
  const char* name;
  ViewId view;
  bool line_chart = false;
  config::NewsLayout layout = config::NewsLayout::Side;
  bool card_open = false;
  // The selected symbol's last close moves before every frame, as a live candle does, so the
  // chart's averages and RSI are worked out again each time instead of kept.
  bool moving_close = false;
};

constexpr Scenario kScenarios[] = {
    {"ui::draw: Split view", ViewId::Split},
    {"ui::draw: Table view", ViewId::Table},
    {"ui::draw: Chart view, candles", ViewId::Chart},
    {"ui::draw: Chart view, line", ViewId::Chart, true},
    {"ui::draw: Chart view, line, last close moving", ViewId::Chart, true, config::NewsLayout::Side,
     false, true},
    {"ui::draw: News view, side layout", ViewId::News},
    {"ui::draw: News view, stacked layout", ViewId::News, false, config::NewsLayout::Stacked},
    {"ui::draw: News view, article card open", ViewId::News, false, config::NewsLayout::Side, true},
};

void show(Session& session, const Scenario& scenario) {
  app::App& app = *session.app;
  app.view = scenario.view;
  app.line_chart = scenario.line_chart;
  app.layout = scenario.layout;
  app.card_open = scenario.card_open;
  app.article = bench_session::kLongArticle;
  app.detail_scroll = app.card_scroll = 0;
}

struct Stat {
  std::string name;
  std::vector<double> us;
  double bytes = 0;
  double writes = 0;
};

// Rows whose name contains this text are the only ones run (for profiling one of them).
std::string g_only;

bool selected(std::string_view name) { return name.find(g_only) != std::string_view::npos; }

Stat measure(std::string name, std::size_t n, const std::function<std::uint64_t()>& frame,
             std::uint64_t* writes = nullptr) {
  Stat s{std::move(name), {}, 0, 0};
  s.us.reserve(n);
  std::uint64_t bytes = 0, calls = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto t = std::chrono::steady_clock::now();
    bytes += frame();
    const auto dt = std::chrono::steady_clock::now() - t;
    s.us.push_back(std::chrono::duration<double, std::micro>(dt).count());
    if (writes) calls += *writes;
  }
  s.bytes = static_cast<double>(bytes) / static_cast<double>(n);
  s.writes = static_cast<double>(calls) / static_cast<double>(n);
  return s;
}

std::pair<double, double> mean_median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  return {sum / static_cast<double>(v.size()), v[v.size() / 2]};
}

std::vector<Stat> one_run(tui::Rect area, std::size_t n, Session& session) {
  std::vector<Stat> out;
  tui::Buffer buf(area);
  for (const Scenario& scenario : kScenarios) {
    if (!selected(scenario.name)) continue;
    show(session, scenario);
    market::Candle& last = session.app->tickers.at(*session.app->selected_symbol()).candles.back();
    double nudge = 0.01;
    out.push_back(measure(scenario.name, n, [&] {
      if (scenario.moving_close) {
        last.close += nudge;
        nudge = -nudge;
      }
      buf.reset();
      tui::Frame frame(buf);
      ui::draw(frame, *session.app);
      benchmark::DoNotOptimize(buf);
      return std::uint64_t{0};
    }));
  }

  // The loop's real path when nothing changed: draw, diff, and whatever reaches the terminal.
  constexpr std::string_view kIdle = "Terminal::draw: idle frame, Split view";
  if (!selected(kIdle)) return out;
  show(session, kScenarios[0]);
  std::uint64_t bytes = 0, writes = 0;
  auto terminal = tui::Terminal::headless(area, [&](std::string_view out) {
    bytes += out.size();
    ++writes;
  });
  auto draw = [&] {
    bytes = writes = 0;
    auto r = terminal->draw([&](tui::Frame& f) { ui::draw(f, *session.app); });
    if (!r) std::abort();
    return bytes;
  };
  draw();
  out.push_back(measure(std::string(kIdle), n, draw, &writes));
  return out;
}

std::string arg(int argc, char** argv, std::string_view key, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (key == argv[i]) return argv[i + 1];
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string size = arg(argc, argv, "--size", "200x50");
  const auto x = size.find('x');
  if (x == std::string::npos) {
    std::fprintf(stderr, "--size must be WxH\n");
    return 2;
  }
  const int w = std::atoi(size.substr(0, x).c_str()), h = std::atoi(size.substr(x + 1).c_str());
  const auto frames =
      static_cast<std::size_t>(std::atol(arg(argc, argv, "--frames", "2000").c_str()));
  const auto runs = static_cast<std::size_t>(std::atol(arg(argc, argv, "--runs", "3").c_str()));
  if (w <= 0 || h <= 0 || frames == 0 || runs == 0) {
    std::fprintf(stderr,
                 "usage: ui-draw-bench [--size WxH] [--frames N] [--runs R] [--only TEXT] "
                 "[--dump TEXT]\n");
    return 2;
  }
  const tui::Rect area{0, 0, w, h};
  g_only = arg(argc, argv, "--only", "");
  Session session;

  if (const std::string dump = arg(argc, argv, "--dump", ""); !dump.empty()) {
    // Paint one view's frame on the real terminal, to look at what is being timed.
    for (const Scenario& scenario : kScenarios) {
      if (std::string_view(scenario.name).find(dump) == std::string_view::npos) continue;
      show(session, scenario);
      tui::Renderer renderer(area, tui::ColorMode::TrueColor);
      const auto bytes = renderer.draw([&](tui::Buffer& b) {
        tui::Frame frame(b);
        ui::draw(frame, *session.app);
      });
      std::fwrite("\x1b[2J", 1, 4, stdout);
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      std::printf("\x1b[0m\x1b[%d;1H", h);
      return 0;
    }
    std::fprintf(stderr, "--dump: no scenario matches %s\n", dump.c_str());
    return 2;
  }

  std::vector<std::vector<Stat>> results;
  for (std::size_t r = 0; r < runs; ++r) results.push_back(one_run(area, frames, session));
  for (std::size_t k = 0; k < results[0].size(); ++k) {
    std::vector<double> means, medians;
    for (const auto& run : results) {
      const auto [mean, median] = mean_median(run[k].us);
      means.push_back(mean);
      medians.push_back(median);
    }
    const Stat& s = results[0][k];
    const bool is_draw = s.name.starts_with("Terminal");
    auto io = [&](double v) { return is_draw ? std::to_string(static_cast<long>(v + 0.5)) : "-"; };
    std::printf("| ostrel tui | %dx%d | %s | %.1f | %.1f | %s | %s | - |\n", w, h, s.name.c_str(),
                mean_median(means).second, mean_median(medians).second, io(s.bytes).c_str(),
                io(s.writes).c_str());
  }
  return 0;
}
