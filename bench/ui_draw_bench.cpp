// Frame cost of the dashboard's own screen: ui::draw of the Split, Table and Chart views into a
// buffer, with the state of a busy session (12 symbols with two years of daily candles, the
// selected one with five days of one-minute candles, SMA and RSI on, a 50-article ticker feed).
// Options and output rows match tui-frame-bench, so each row can be set beside the reference
// program's "render only: whole frame into a Buffer" at the same size:
//   ui-draw-bench --size 200x50 --frames 2000 --runs 3 [--only Split] [--dump Split]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "async/channel.hpp"
#include "async/notify.hpp"
#include "async/runtime.hpp"
#include "config/config.hpp"
#include "events/source_event.hpp"
#include "ostrel/cmd.hpp"
#include "source/source.hpp"
#include "tui/tui.hpp"
#include "ui/ui.hpp"
#include "util/time.hpp"

namespace {

constexpr std::size_t kDailyCandles = 504;    // two years of trading days
constexpr std::size_t kMinuteCandles = 1950;  // five sessions of 390 minutes
constexpr std::size_t kArticles = 50;

double rand01(std::uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<double>(s >> 11) / static_cast<double>(1ULL << 53);
}

// A random walk of `n` candles of `step` seconds ending now.
market::TickerData walk(const std::string& symbol, double start, std::size_t n, std::int64_t step,
                        std::uint64_t& seed) {
  market::TickerData data;
  data.quote.symbol = symbol;
  data.quote.currency = "USD";
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  double price = start;
  for (std::size_t i = 0; i < n; ++i) {
    const double open = price;
    price = std::max(price + (rand01(seed) - 0.5) * start * 0.01, 1.0);
    const double wick = rand01(seed) * start * 0.004;
    data.candles.push_back({now - static_cast<std::int64_t>(n - i) * step, open,
                            std::max(open, price) + wick, std::min(open, price) - wick, price,
                            1e6 * rand01(seed)});
  }
  data.quote.price = price;
  data.quote.prev_close = data.candles[n - 2].close;
  return data;
}

std::vector<ostrel::Article> articles(const std::string& symbol) {
  const char* categories[] = {"earnings", "guidance", "analyst", "macro", "m&a"};
  const char* sentiments[] = {"bullish", "bearish", "neutral"};
  const auto now = std::chrono::system_clock::now();
  std::vector<ostrel::Article> out;
  for (std::size_t i = 0; i < kArticles; ++i) {
    ostrel::Article a;
    a.original.uid = "uid-" + std::to_string(i);
    a.original.title = symbol + " shares move after " + categories[i % 5] +
                       " update; desk sees volume " + std::to_string(10 + i * 3) +
                       "% above the 30-day average";
    a.original.url = "https://news.example.com/story/" + std::to_string(i);
    a.original.source = "Example Wire";
    const auto published = now - std::chrono::minutes(2 + 7 * i);
    a.original.time_published = util::format_rfc3339(
        std::chrono::duration_cast<std::chrono::seconds>(published.time_since_epoch()).count());
    a.enrichment.category = categories[i % 5];
    a.enrichment.tickers = {symbol};
    a.enrichment.relevance_score = static_cast<std::int64_t>((i * 7 + 3) % 10 + 1);
    ostrel::Insights insights;
    insights.ticker_analysis.push_back(
        {symbol, ostrel::Impact{.summary = "", .sentiment = sentiments[i % 3]}});
    a.enrichment.ai_trading_insights = insights;
    a.sources_count = static_cast<std::int64_t>(i % 4 + 1);
    out.push_back(std::move(a));
  }
  return out;
}

// The application with its channels; the background tasks' ends are held but never used.
struct Session {
  std::unique_ptr<async::Runtime> runtime = std::make_unique<async::Runtime>(1);
  std::optional<async::Sender<poller::SourceEvent>> events;
  std::optional<async::Receiver<ostrel::Cmd>> commands;
  std::unique_ptr<app::App> app;

  Session() {
    auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(runtime->executor());
    auto [cmd_tx, cmd_rx] = async::make_channel<ostrel::Cmd>(runtime->executor());
    events.emplace(std::move(event_tx));
    commands.emplace(std::move(cmd_rx));
    const market::Period period{market::Range::D5, market::Interval::M1};
    auto source = source::make_source("yahoo", config::Config{});
    app = std::make_unique<app::App>(app::AppInputs{
        .config = {},
        .config_path = std::nullopt,
        .resolved = {},
        .symbols = {"AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL", "META", "NFLX", "SPY", "QQQ",
                    "BTC-USD", "ETH-USD"},
        .source = std::make_shared<SourceHolder>(source ? *source : nullptr),
        .source_name = "yahoo",
        .period = std::make_shared<PeriodHolder>(period),
        .initial_period = period,
        .every = std::make_shared<EveryHolder>(std::chrono::seconds(15)),
        .events = std::move(event_rx),
        .wake = std::make_shared<async::Notify>(runtime->executor()),
        .cmd_tx = std::move(cmd_tx),
        .news_enabled = true,
        .open_settings = false,
    });
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 0; i < app->symbols.size(); ++i) {
      const std::string& symbol = app->symbols[i];
      const double start = 40.0 + 37.0 * static_cast<double>(i);
      app->tickers[symbol] = i == 0 ? walk(symbol, 180.0, kMinuteCandles, 60, seed)
                                    : walk(symbol, start, kDailyCandles, 86'400, seed);
    }
    app->show_sma = true;
    app->show_rsi = true;
    app->last_update = std::chrono::system_clock::now();
    app::feeds::FeedBundle bundle;
    bundle.articles = articles(app->symbols[0]);
    bundle.cursor = "next";
    bundle.fetched_at = std::chrono::steady_clock::now();
    bundle.min_score = app->news_min_score;
    app->feeds[app->news_cache_key()] = std::move(bundle);
  }
  ~Session() {
    app.reset();  // its channel ends belong to the runtime
    events.reset();
    commands.reset();
  }

  void show(ViewId view, bool line_chart) {
    app->view = view;
    app->line_chart = line_chart;
  }
};

struct Scenario {
  const char* name;
  ViewId view;
  bool line_chart;
};

constexpr Scenario kScenarios[] = {
    {"ui::draw: Split view", ViewId::Split, false},
    {"ui::draw: Table view", ViewId::Table, false},
    {"ui::draw: Chart view, candles", ViewId::Chart, false},
    {"ui::draw: Chart view, line", ViewId::Chart, true},
};

struct Stat {
  std::string name;
  std::vector<double> us;
  double bytes = 0;
  double writes = 0;
};

// Scenarios whose name contains this text are the only ones run (for profiling one of them).
std::string g_only;

Stat measure(std::string name, std::size_t n, const std::function<std::uint64_t()>& frame,
             std::uint64_t* writes = nullptr) {
  Stat s{std::move(name), {}, 0, 0};
  if (s.name.find(g_only) == std::string::npos) n = 1;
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
    session.show(scenario.view, scenario.line_chart);
    out.push_back(measure(scenario.name, n, [&] {
      buf.reset();
      tui::Frame frame(buf);
      ui::draw(frame, *session.app);
      benchmark::DoNotOptimize(buf);
      return std::uint64_t{0};
    }));
  }

  // The loop's real path when nothing changed: draw, diff, and whatever reaches the terminal.
  session.show(ViewId::Split, false);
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
  out.push_back(measure("Terminal::draw: idle frame, Split view", n, draw, &writes));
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
    std::fprintf(stderr, "usage: ui-draw-bench [--size WxH] [--frames N] [--runs R]\n");
    return 2;
  }
  const tui::Rect area{0, 0, w, h};
  g_only = arg(argc, argv, "--only", "");
  Session session;

  if (const std::string dump = arg(argc, argv, "--dump", ""); !dump.empty()) {
    // Paint one view's frame on the real terminal, to look at what is being timed.
    for (const Scenario& scenario : kScenarios) {
      if (std::string_view(scenario.name).find(dump) == std::string_view::npos) continue;
      session.show(scenario.view, scenario.line_chart);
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
