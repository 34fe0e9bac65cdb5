// Frame cost of the terminal toolkit on a reference dashboard frame: render, diff and the full
// draw path (bytes and write() calls per frame). The frame and the output rows match the
// reference Rust benchmark, so both tables can be read side by side:
//   tui-frame-bench --size 200x50 --frames 2000 --runs 3

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame_rows.hpp"
#include "tui/tui.hpp"

namespace {

using tui::Color;
using tui::Constraint;
using tui::Modifier;
using tui::Style;

constexpr Color kUp = Color::rgb(0x3f, 0xb9, 0x50);
constexpr Color kDown = Color::rgb(0xf8, 0x51, 0x49);
constexpr Color kAccent = Color::rgb(0x58, 0xa6, 0xff);
constexpr Color kMuted = Color::rgb(0x8b, 0x94, 0x9e);
constexpr Color kBorder = Color::rgb(0x30, 0x36, 0x3d);
// The x positions run from 0 to 1949. The axis labels in chart() spell out "975" and "1949" by
// hand, so a new count needs new labels there.
constexpr std::size_t kPoints = 1950;

// Everything one frame shows; widgets are rebuilt from it on every frame.
struct Model {
  std::vector<std::array<std::string, 6>> quotes;  // symbol, price, change, percent, range, spark
  std::vector<std::array<std::string, 5>> news;    // age, score, sentiment, category, headline
  std::array<std::vector<tui::Point>, 3> series;   // close, SMA20, SMA100
  // Smallest and largest y over the three series, used as the bounds of the chart's y axis.
  double lo = 0, hi = 0;

  // Switches the first price between two texts of equal length that differ in the last digit, so
  // frames of neighbouring ticks differ as little as possible. An even tick gives back the value
  // make_model starts with.
  void set_tick(std::size_t i) { quotes[0][1] = i % 2 == 0 ? "189.84" : "189.85"; }
};

// Xorshift generator: advances the caller's state and maps its top 53 bits to a double in [0, 1),
// which a double holds exactly. The state must not be 0, because the shifts and xors would keep it
// at 0 forever.
double rand01(std::uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<double>(s >> 11) / static_cast<double>(1ULL << 53);
}

// Average of the last n points, with a shorter window at the start so that the output is as long
// as the input. For n = 3, point 1 averages points 0 and 1, and point 4 averages 2 to 4. n must be
// at least 1. Summing each window anew costs n steps per point, which is harmless here because it
// runs while the model is built, outside the timed code.
std::vector<tui::Point> sma(const std::vector<tui::Point>& closes, std::size_t n) {
  std::vector<tui::Point> out;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    std::size_t from = i + 1 >= n ? i + 1 - n : 0;
    double sum = 0;
    for (std::size_t j = from; j <= i; ++j) sum += closes[j].y;
    out.push_back({static_cast<double>(i), sum / static_cast<double>(i + 1 - from)});
  }
  return out;
}

Model make_model() {
  Model m;
  // A fixed seed makes the frame the same on every start. The closes draw from it first and the
  // sparklines after them, so an extra draw in between changes everything that follows.
  std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
  double p = 180.0;
  std::vector<tui::Point> closes;
  for (std::size_t i = 0; i < kPoints; ++i) {
    // Each step lies in [-0.8, 0.8), and the floor of 1.0 keeps the walk positive.
    p = std::max(p + (rand01(seed) - 0.5) * 1.6, 1.0);
    closes.push_back({static_cast<double>(i), p});
  }
  // A window of 1 reproduces the closes themselves.
  m.series = {sma(closes, 1), sma(closes, 20), sma(closes, 100)};
  // Start beyond any possible value, so the first point replaces both.
  m.lo = 1e300;
  m.hi = -1e300;
  for (const auto& s : m.series) {
    for (const auto& pt : s) {
      m.lo = std::min(m.lo, pt.y);
      m.hi = std::max(m.hi, pt.y);
    }
  }
  static const char* kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  const std::array<std::array<const char*, 5>, 4> quotes{{
      {"AAPL", "189.84", "+1.23", "+0.65%", "187.10–190.22"},
      {"MSFT", "415.32", "-2.10", "-0.50%", "413.80–419.95"},
      {"NVDA", "875.28", "+12.47", "+1.45%", "861.02–880.40"},
      {"TSLA", "171.05", "-3.62", "-2.07%", "170.11–176.93"},
  }};
  for (const auto& q : quotes) {
    std::string spark;
    // rand01 stays below 1, so the index is at most 7: 0.99 gives 7.92, cut to 7. The 24 blocks
    // fill the 24-cell column in watchlist().
    for (int i = 0; i < 24; ++i) spark += kBlocks[static_cast<int>(rand01(seed) * 8.0)];
    m.quotes.push_back({q[0], q[1], q[2], q[3], q[4], spark});
  }
  const char* cats[] = {"earnings", "guidance", "analyst", "macro", "m&a"};
  const char* syms[] = {"AAPL", "MSFT", "NVDA", "TSLA"};
  const char* sents[] = {"▲", "▼", "●"};
  for (std::size_t i = 0; i < 20; ++i) {
    std::string title = std::string(syms[i % 4]) + " shares move after " + cats[i % 5] +
                        " update; desk sees volume " + std::to_string(10 + i * 3) +
                        "% above the 30-day average";
    // The score (i * 7 + 3) % 10 runs through all ten digits in ten items (3, 0, 7, 4, ...), so
    // each of the score colours in news() is used.
    m.news.push_back({std::to_string(2 + i * 7) + "m", std::to_string((i * 7 + 3) % 10),
                      sents[i % 3], cats[i % 5], title});
  }
  return m;
}

tui::Block panel(std::string title) {
  tui::Block b;
  b.borders(tui::Borders::All)
      .border_type(tui::BorderType::Rounded)
      .border_style(tui::fg(kBorder))
      .title(tui::Line(tui::Span(std::move(title), tui::fg(kAccent).with(Modifier::Bold))));
  return b;
}

Style bold_underlined() { return tui::modifier(Modifier::Bold | Modifier::Underlined); }

tui::Paragraph header() {
  const Style muted = tui::fg(kMuted);
  return tui::Paragraph(tui::Line{
      tui::Span(
          " STOCKDASH ",
          tui::fg(Color::named(tui::NamedColor::Black)).with_bg(kAccent).with(Modifier::Bold)),
      tui::Span("  NASDAQ ", muted),
      tui::Span("16,274.94 +0.42%", tui::fg(kUp)),
      tui::Span("  S&P 500 ", muted),
      tui::Span("5,137.08 +0.31%", tui::fg(kUp)),
      tui::Span("  DOW ", muted),
      tui::Span("38,996.39 -0.12%", tui::fg(kDown)),
      tui::Span("  market open · 14:32:07 ET", muted.with(Modifier::Italic)),
  });
}

tui::Paragraph footer() {
  return tui::Paragraph(tui::Line(tui::Span(
      " q quit · ↑↓ select · / search · r refresh · news scored 0-9 · quotes delayed 15 min",
      tui::fg(kMuted).with(Modifier::Dim))));
}

tui::Table watchlist(const Model& m) {
  std::vector<tui::Row> rows;
  for (const auto& q : m.quotes) {
    // The sign of the change text picks the colour, and the change, the percentage and the
    // sparkline share it.
    const Style c = tui::fg(q[2].starts_with('-') ? kDown : kUp);
    rows.emplace_back(std::vector<tui::Line>{
        tui::Line(q[0], tui::modifier(Modifier::Bold)),
        tui::Line(q[1]).aligned(tui::Alignment::Right),
        tui::Line(q[2], c),
        tui::Line(q[3], c),
        tui::Line(q[4], tui::fg(kMuted)),
        tui::Line(q[5], c),
    });
  }
  tui::Table t(std::move(rows));
  // Header cells, row cells and widths are matched by position, so a new column has to be added to
  // all three. The widths add up to 64, and five gaps of 1 make 69 cells before borders and
  // highlight symbol.
  t.header(tui::Row{"Sym", tui::Line("Price").aligned(tui::Alignment::Right), "Chg", "Chg%",
                    "Day range", "Last 24h"}
               .styled(bold_underlined()))
      .block(panel(" Watchlist "))
      .widths({Constraint::Length(6), Constraint::Length(8), Constraint::Length(6),
               Constraint::Length(7), Constraint::Length(13), Constraint::Length(24)})
      .column_spacing(1)
      .highlight_style(tui::modifier(Modifier::Reversed))
      .highlight_symbol("▶ ");
  return t;
}

std::string fixed2(double v) {
  char buf[32];
  // snprintf cuts off what does not fit in the buffer and still ends it with a null.
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

tui::Chart chart(const Model& m) {
  const std::array<const char*, 3> names{"close", "SMA20", "SMA100"};
  const std::array<Color, 3> colors{kAccent, Color::rgb(0xf0, 0xb4, 0x29),
                                    Color::rgb(0xbc, 0x8c, 0xff)};
  std::vector<tui::Dataset> datasets;
  for (std::size_t i = 0; i < 3; ++i) {
    datasets.push_back(tui::Dataset{names[i], m.series[i], tui::fg(colors[i])});
  }
  const Style axis = tui::fg(kMuted);
  tui::Chart c(std::move(datasets));
  // The x axis ends at kPoints - 1, the position of the last point. The y labels are the low, the
  // midpoint and the high: bounds of 170 and 200 give 170.00, 185.00 and 200.00.
  c.block(panel(" AAPL · daily close · SMA20 · SMA100 "))
      .legend_limits({1, 3}, {1, 2})
      .x_axis(tui::Axis{{0.0, static_cast<double>(kPoints - 1)}, {"0", "975", "1949"}, axis})
      .y_axis(
          tui::Axis{{m.lo, m.hi}, {fixed2(m.lo), fixed2((m.lo + m.hi) / 2.0), fixed2(m.hi)}, axis});
  return c;
}

tui::Table news(const Model& m) {
  std::vector<tui::Row> rows;
  for (const auto& n : m.news) {
    const int score = std::atoi(n[1].c_str());
    // 7 and up is green, 3 and down is red, and 4 to 6 gets the amber in between.
    const Color score_c = score >= 7 ? kUp : score <= 3 ? kDown : Color::rgb(0xd2, 0x99, 0x22);
    const Color sent_c = n[2] == "▲" ? kUp : n[2] == "▼" ? kDown : kMuted;
    rows.emplace_back(std::vector<tui::Line>{
        tui::Line(n[0], tui::fg(kMuted)),
        tui::Line(n[1], tui::fg(score_c).with(Modifier::Bold)),
        tui::Line(n[2], tui::fg(sent_c)),
        tui::Line(n[3], tui::fg(kAccent)),
        tui::Line(n[4]),
    });
  }
  tui::Table t(std::move(rows));
  t.header(tui::Row{"Age", "Scr", "Snt", "Category", "Headline"}.styled(bold_underlined()))
      .block(panel(" News "))
      .widths({Constraint::Length(4), Constraint::Length(3), Constraint::Length(3),
               Constraint::Length(10), Constraint::Percentage(100)})
      .column_spacing(1);
  return t;
}

// header, watchlist, chart, news, footer
std::array<tui::Rect, 5> areas(tui::Rect area) {
  // With 200x50 the header and footer take one row each and leave 48, split into 24 and 24; the
  // upper half is then divided into 90 and 110 columns.
  auto v = tui::Layout::vertical({Constraint::Length(1), Constraint::Min(0), Constraint::Length(1)})
               .split(area);
  auto body =
      tui::Layout::vertical({Constraint::Percentage(50), Constraint::Percentage(50)}).split(v[1]);
  auto top = tui::Layout::horizontal({Constraint::Percentage(45), Constraint::Percentage(55)})
                 .split(body[0]);
  // The order matters to callers: render_dashboard unpacks it by position and one_run takes the
  // chart as index 2.
  return {v[0], top[0], top[1], body[1], v[2]};
}

// Builds the widgets anew on each call, so their construction is part of the measured frame cost.
void render_dashboard(const Model& m, tui::Rect area, tui::Buffer& buf) {
  const auto [h, wl, ch, nw, ft] = areas(area);
  header().render(h, buf);
  // A new state per frame with row 0 selected, so the highlight is drawn and nothing carries over
  // from the frame before.
  tui::TableState state;
  state.select(0);
  watchlist(m).render(wl, buf, state);
  chart(m).render(ch, buf);
  news(m).render(nw, buf);
  footer().render(ft, buf);
}

using frame_rows::FrameResult;
using frame_rows::Stat;

// Rows that --only leaves out still run, once each (for profiling one row).
frame_rows::Options g_options;

Stat measure(std::string name, std::size_t n, const std::function<void()>& setup,
             const std::function<FrameResult(std::size_t)>& frame) {
  // Lowering n instead of dropping the row keeps row k the same in every run, which print_rows
  // relies on. An empty filter matches each name, so by default nothing is shortened. The name is
  // tested before it is moved from.
  if (!g_options.selected(name)) n = 1;
  return frame_rows::measure(std::move(name), n, setup, frame);
}

// Totals since draw in one_run last cleared them, which makes them the figures of a single frame.
struct CountingSink {
  std::uint64_t bytes = 0;
  std::uint64_t writes = 0;
};

// Times the rows in a fixed order, first render, then diff, then the terminal. They share the
// model, so a row that changes the tick affects those after it.
std::vector<Stat> one_run(tui::Rect area, std::size_t n, Model& m) {
  // The last row of the previous run may have left the model at an odd tick.
  m.set_tick(0);
  std::vector<Stat> out;
  const auto nothing = [] {};
  tui::Buffer buf(area);
  out.push_back(measure("render only: whole frame into a Buffer", n, nothing, [&](std::size_t) {
    buf.reset();
    render_dashboard(m, area, buf);
    benchmark::DoNotOptimize(buf);
    return FrameResult{};
  }));
  const tui::Rect chart_area = areas(area)[2];
  out.push_back(measure("render only: chart panel alone", n, nothing, [&](std::size_t) {
    // Clears the whole buffer, not just the chart's area, and that cost is part of this row too.
    buf.reset();
    chart(m).render(chart_area, buf);
    benchmark::DoNotOptimize(buf);
    return FrameResult{};
  }));

  auto rendered = [&] {
    tui::Buffer b(area);
    render_dashboard(m, area, b);
    return b;
  };
  // a and a2 are rendered separately from the same model, so the idle diff compares two buffers
  // with equal content and not one buffer with itself.
  const tui::Buffer empty(area), a = rendered(), a2 = rendered();
  m.set_tick(1);
  const tui::Buffer b = rendered();
  // Back to the even tick, so the terminal rows below start from the same frame as a.
  m.set_tick(0);
  // Shared by the diff rows; clear() keeps the capacity, so once the vector has grown, later
  // frames do not pay for allocation.
  std::vector<tui::CellUpdate> updates;
  const std::array<std::tuple<const char*, const tui::Buffer*, const tui::Buffer*>, 3> diffs{{
      {"diff only: full first frame", &empty, &a},
      {"diff only: idle frame", &a, &a2},
      {"diff only: one price changed", &a, &b},
  }};
  for (const auto& [name, prev, next] : diffs) {
    // The init captures give the lambda its own copies of the two pointers; C++17 does not allow
    // capturing structured bindings directly.
    out.push_back(measure(name, n, nothing, [&, prev = prev, next = next](std::size_t) {
      updates.clear();
      tui::diff(*prev, *next, updates);
      benchmark::DoNotOptimize(updates.data());
      return FrameResult{0, 0, updates.size()};
    }));
  }

  // The real draw path: render + diff + escape encoding + one write into a counting sink.
  CountingSink sink;
  // The callback refers to sink, which is declared before the terminals and so outlives them.
  auto make_terminal = [&] {
    return tui::Terminal::headless(area, [&sink](std::string_view bytes) {
      sink.bytes += bytes.size();
      ++sink.writes;
    });
  };
  auto draw = [&](tui::Terminal& t) {
    // Drops whatever was counted before, so the result covers this frame alone.
    sink = {};
    auto r = t.draw([&](tui::Frame& f) { render_dashboard(m, f.area(), f.buffer()); });
    if (!r) std::abort();
    return FrameResult{sink.bytes, sink.writes, 0};
  };
  // Replaced in the untimed setup, so each timed draw is the first of a new terminal, and neither
  // its creation nor the destruction of the old one is timed.
  std::unique_ptr<tui::Terminal> fresh;
  out.push_back(measure(
      "Terminal::draw: full first frame", n, [&] { fresh = make_terminal(); },
      [&](std::size_t) { return draw(*fresh); }));
  auto t = make_terminal();
  // Draws the full first frame untimed; otherwise it would be the first sample of the idle row.
  draw(*t);
  out.push_back(
      measure("Terminal::draw: idle frame", n, nothing, [&](std::size_t) { return draw(*t); }));
  out.push_back(measure("Terminal::draw: one price changed", n, nothing, [&](std::size_t i) {
    // The terminal last showed tick 0, so counting from i + 1 makes the first frame differ as
    // well; with plain i it would be an idle one.
    m.set_tick(i + 1);
    return draw(*t);
  }));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = frame_rows::parse_options(
      argc, argv, "tui-frame-bench [--size WxH] [--frames N] [--runs R] [--only TEXT] [--dump]");
  if (!options) return 2;
  // Has to be set before one_run, since measure reads the filter from here.
  g_options = *options;
  const tui::Rect area = options->area;
  Model m = make_model();

  // Recognised only as the last argument; it paints the frame once and times nothing.
  if (argc > 1 && std::string_view(argv[argc - 1]) == "--dump") {
    frame_rows::paint(area, [&](tui::Buffer& b) { render_dashboard(m, area, b); });
    return 0;
  }
  std::vector<std::vector<Stat>> results;
  for (std::size_t r = 0; r < options->runs; ++r) {
    // Each run goes through the whole list of rows, so the samples of one row are spread over the
    // program's running time.
    results.push_back(one_run(area, options->frames, m));
  }
  frame_rows::print_rows(results, area);
  return 0;
}
