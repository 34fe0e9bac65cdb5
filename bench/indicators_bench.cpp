// Indicator cost over a long history: both are meant to be one linear pass.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "market/indicators.hpp"

namespace {

// Sums a slow wave of amplitude 10 and a fast one of amplitude 2 around 100, so values stay
// between 88 and 112. Nothing is random, so both benchmarks time the same input, and the fast wave
// mixes rises with falls, giving rsi gains as well as losses.
std::vector<double> synthetic_closes(std::size_t count) {
  std::vector<double> closes(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<double>(i);
    closes[i] = 100.0 + 10.0 * std::sin(x / 50.0) + 2.0 * std::sin(x * 1.7);
  }
  return closes;
}

constexpr std::size_t CLOSES = 100'000;

void BM_Sma(benchmark::State& state) {
  const auto closes = synthetic_closes(CLOSES);
  for (auto _ : state) {
    auto result = indicators::sma(closes, static_cast<std::size_t>(state.range(0)));
    benchmark::DoNotOptimize(result.data());
  }
  // Counts closes, not calls, so a linear pass shows about the same rate for each Arg.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CLOSES));
}
BENCHMARK(BM_Sma)->Arg(20)->Arg(100)->Arg(250);

void BM_Rsi(benchmark::State& state) {
  const auto closes = synthetic_closes(CLOSES);
  for (auto _ : state) {
    auto result = indicators::rsi(closes, static_cast<std::size_t>(state.range(0)));
    benchmark::DoNotOptimize(result.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CLOSES));
}
BENCHMARK(BM_Rsi)->Arg(14)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
