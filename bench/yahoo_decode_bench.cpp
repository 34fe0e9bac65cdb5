// Decoding and mapping a Yahoo chart reply: parse the text, read the records, build TickerData.
// The replies are the real recorded AAPL daily reply with its bar arrays stretched to the size of
// a 2-year daily reply (504 bars) and a 5-day 1-minute reply (1950 bars).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "source/yahoo.hpp"

namespace {

std::string stretched_reply(std::size_t bars, std::int64_t step) {
  std::ifstream in(std::string(OSTREL_FIXTURES_DIR) + "/real/yahoo-chart-AAPL-1d-2020-08-31-to-2020-11-07.json");
  std::stringstream text;
  text << in.rdbuf();
  auto reply = nlohmann::json::parse(text.str());
  auto& result = reply["chart"]["result"][0];
  auto& quote = result["indicators"]["quote"][0];
  auto original = quote;
  std::int64_t t0 = result["timestamp"][0].get<std::int64_t>();
  std::size_t n = result["timestamp"].size();
  result["timestamp"] = nlohmann::json::array();
  for (const char* key : {"open", "high", "low", "close", "volume"}) quote[key] = nlohmann::json::array();
  for (std::size_t i = 0; i < bars; ++i) {
    result["timestamp"].push_back(t0 + static_cast<std::int64_t>(i) * step);
    for (const char* key : {"open", "high", "low", "close", "volume"}) quote[key].push_back(original[key][i % n]);
  }
  return reply.dump();
}

void decode_and_map(benchmark::State& state, const std::string& body, market::Interval interval) {
  std::function<source::yahoo::ChartResponse(const util::json::Value&)> reader =
      source::yahoo::read_chart_response;
  for (auto _ : state) {
    auto document = util::json::parse(body);
    auto response =
        source::http::decode_as<source::yahoo::ChartResponse>(document->root(), "yahoo", reader);
    auto data = source::yahoo::to_ticker_data(*response, interval);
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["reply_bytes"] = static_cast<double>(body.size());
}

void BM_YahooDaily2Years(benchmark::State& state) {
  static const std::string body = stretched_reply(504, 86400);
  decode_and_map(state, body, market::Interval::D1);
}
void BM_Yahoo1Minute5Days(benchmark::State& state) {
  static const std::string body = stretched_reply(1950, 60);
  decode_and_map(state, body, market::Interval::M1);
}

}  // namespace

BENCHMARK(BM_YahooDaily2Years);
BENCHMARK(BM_Yahoo1Minute5Days);
BENCHMARK_MAIN();
