#pragma once
// What the two frame benchmarks share: their options (--size WxH --frames N --runs R --only TEXT),
// timing one row, and printing the rows in the reference Rust benchmark's table format, so the
// tables of both programs and of the reference can be read side by side.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/tui.hpp"

namespace frame_rows {

struct FrameResult {
  std::uint64_t bytes = 0;   // sent to the terminal
  std::uint64_t writes = 0;  // write() calls
  std::size_t cells = 0;     // cells a diff found changed
};

struct Stat {
  std::string name;
  std::vector<double> us;
  double bytes = 0;
  double writes = 0;
  std::size_t cells = 0;
};

struct Options {
  tui::Rect area;
  std::size_t frames = 2000;
  std::size_t runs = 3;
  std::string only;  // rows whose name contains this text are the ones timed

  bool selected(std::string_view row) const { return row.find(only) != std::string_view::npos; }
};

// The value after `key`, else `fallback`.
inline std::string arg(int argc, char** argv, std::string_view key, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (key == argv[i]) return argv[i + 1];
  }
  return fallback;
}

// None (after printing `usage`) when the options make no sense.
inline std::optional<Options> parse_options(int argc, char** argv, const char* usage) {
  const std::string size = arg(argc, argv, "--size", "200x50");
  const auto x = size.find('x');
  const int w = x == std::string::npos ? 0 : std::atoi(size.substr(0, x).c_str());
  const int h = x == std::string::npos ? 0 : std::atoi(size.substr(x + 1).c_str());
  Options o;
  o.area = tui::Rect{0, 0, w, h};
  o.frames = static_cast<std::size_t>(std::atol(arg(argc, argv, "--frames", "2000").c_str()));
  o.runs = static_cast<std::size_t>(std::atol(arg(argc, argv, "--runs", "3").c_str()));
  o.only = arg(argc, argv, "--only", "");
  if (w <= 0 || h <= 0 || o.frames == 0 || o.runs == 0) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return std::nullopt;
  }
  return o;
}

// Times `frame` n times, each after an untimed `setup`.
inline Stat measure(std::string name, std::size_t n, const std::function<void()>& setup,
                    const std::function<FrameResult(std::size_t)>& frame) {
  Stat s{std::move(name), {}, 0, 0, 0};
  s.us.reserve(n);
  std::uint64_t bytes = 0, writes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    setup();
    const auto t = std::chrono::steady_clock::now();
    const FrameResult r = frame(i);
    const auto dt = std::chrono::steady_clock::now() - t;
    s.us.push_back(std::chrono::duration<double, std::micro>(dt).count());
    bytes += r.bytes;
    writes += r.writes;
    s.cells = r.cells;
  }
  s.bytes = static_cast<double>(bytes) / static_cast<double>(n);
  s.writes = static_cast<double>(writes) / static_cast<double>(n);
  return s;
}

inline std::pair<double, double> mean_median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  return {sum / static_cast<double>(v.size()), v[v.size() / 2]};
}

// One row per timed row: the median over the runs of each run's mean and median. Bytes and
// writes only for the terminal's draw path, changed cells only for diffs.
inline void print_rows(const std::vector<std::vector<Stat>>& runs, tui::Rect area) {
  for (std::size_t k = 0; k < runs[0].size(); ++k) {
    std::vector<double> means, medians;
    for (const auto& run : runs) {
      const auto [mean, median] = mean_median(run[k].us);
      means.push_back(mean);
      medians.push_back(median);
    }
    const Stat& s = runs[0][k];
    const bool is_draw = s.name.starts_with("Terminal");
    const bool is_diff = s.name.starts_with("diff");
    auto io = [&](double v) { return is_draw ? std::to_string(static_cast<long>(v + 0.5)) : "-"; };
    std::printf("| ostrel tui | %dx%d | %s | %.1f | %.1f | %s | %s | %s |\n", area.width,
                area.height, s.name.c_str(), mean_median(means).second, mean_median(medians).second,
                io(s.bytes).c_str(), io(s.writes).c_str(),
                is_diff ? std::to_string(s.cells).c_str() : "-");
  }
}

// Paints one frame on the real terminal, to look at what is being timed or to compare it cell
// by cell with another program's frame.
inline void paint(tui::Rect area, const std::function<void(tui::Buffer&)>& draw) {
  tui::Renderer renderer(area, tui::ColorMode::TrueColor);
  const auto bytes = renderer.draw(draw);
  std::fwrite("\x1b[2J", 1, 4, stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::printf("\x1b[0m\x1b[%d;1H", area.height);
}

}  // namespace frame_rows
