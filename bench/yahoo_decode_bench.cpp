// Decoding and mapping the replies of every service, each beside a reference row that reads the
// same bytes with simdjson's on-demand API into the same records and maps them with the same
// code (bench/simdjson_reference.hpp). What each row times: text in, candles / quote / articles
// out; the reference parser is reused and its input padded once, outside the timing, as its
// API intends.
//
// The machine is shared and noisy, so the two rows of a reply are timed in turns (the order
// alternating), several rounds, and the table shows each row's median and the median of the
// per-round ratios: program / reference in time, 1.00 meaning as fast. Times are the thread's CPU
// time.
//
// Replies: the real recorded AAPL daily Yahoo reply with its bar arrays stretched to a 2-year
// daily reply (504 bars) and a 5-day 1-minute reply (1950 bars); a real Alpaca bars page
// stretched to 1950 bars; the real Finnhub quote; the news service's page fixture stretched to
// 50 articles.
//
// yahoo-decode-bench [--rounds N] [--ms CPU_MILLISECONDS_PER_TURN] [--only TEXT]
#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/model/read.hpp"
#include "simdjson_reference.hpp"
#include "source/alpaca_records.hpp"
#include "source/finnhub.hpp"
#include "source/yahoo.hpp"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(std::string(OSTREL_FIXTURES_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().empty()) {
    std::fprintf(stderr, "missing fixture %s\n", path.c_str());
    std::exit(2);
  }
  return text.str();
}

std::string stretched_yahoo(std::size_t bars, std::int64_t step) {
  auto reply =
      nlohmann::json::parse(file_text("real/yahoo-chart-AAPL-1d-2020-08-31-to-2020-11-07.json"));
  auto& result = reply["chart"]["result"][0];
  auto& quote = result["indicators"]["quote"][0];
  auto original = quote;
  std::int64_t t0 = result["timestamp"][0].get<std::int64_t>();
  std::size_t n = result["timestamp"].size();
  result["timestamp"] = nlohmann::json::array();
  for (const char* key : {"open", "high", "low", "close", "volume"})
    quote[key] = nlohmann::json::array();
  for (std::size_t i = 0; i < bars; ++i) {
    result["timestamp"].push_back(t0 + static_cast<std::int64_t>(i) * step);
    for (const char* key : {"open", "high", "low", "close", "volume"})
      quote[key].push_back(original[key][i % n]);
  }
  return reply.dump();
}

// `key`'s array of `path` repeated up to `count` elements.
std::string stretched_list(const std::string& path, const char* key, std::size_t count) {
  auto reply = nlohmann::json::parse(file_text(path));
  const auto original = reply[key];
  reply[key] = nlohmann::json::array();
  for (std::size_t i = 0; i < count; ++i) reply[key].push_back(original[i % original.size()]);
  return reply.dump();
}

template <class T>
T decoded(util::Result<T> result) {
  if (!result) {
    std::fprintf(stderr, "decoding failed: %s\n", result.error().full_text().c_str());
    std::exit(2);
  }
  return std::move(*result);
}

template <class T>
T read_with(const std::string& body, T (*read)(const util::json::Value&), const char* name) {
  auto document = decoded(util::json::parse(body));
  std::function<T(const util::json::Value&)> reader = read;
  return decoded(source::http::decode_as<T>(document.root(), name, reader));
}

// Doubles as their shortest exact spelling, so that any difference shows.
std::string describe(const market::TickerData& data) {
  std::string s =
      fmt::format("{} {} {} {}", data.quote.symbol, data.quote.price,
                  data.quote.prev_close.value_or(-1), data.quote.currency.value_or("-"));
  for (const auto& c : data.candles) {
    s += fmt::format(" {}:{}/{}/{}/{}/{}", c.time, c.open, c.high, c.low, c.close,
                     c.volume.value_or(-1));
  }
  return s;
}

std::string describe(const std::vector<market::Candle>& candles) {
  return describe(market::TickerData{market::Quote{"", 0, std::nullopt, std::nullopt}, candles});
}

std::string describe(const source::finnhub::FhQuote& q) {
  return fmt::format("{} {} {}", q.c, q.pc, q.t);
}

std::string describe(const ostrel::NewsPage& page) {
  // Equality is what matters; the text only has to differ when the pages do.
  static std::vector<ostrel::NewsPage> seen;
  auto it = std::find(seen.begin(), seen.end(), page);
  if (it == seen.end()) it = seen.insert(seen.end(), page);
  return "page #" + std::to_string(it - seen.begin());
}

// One reply and its two decoders. Each describes what it built when asked to (`check`, once,
// untimed, so that both rows are known to build the same), and otherwise throws it away.
struct Row {
  std::string name;
  std::string body;
  std::function<std::string(const std::string&, bool check)> ours;
  std::function<std::string(simdjson::ondemand::parser&, simdjson::padded_string&, bool check)>
      reference;
};

template <class T>
std::string checked(const T& built, bool check) {
  return check ? describe(built) : std::string();
}

Row yahoo_row(std::string name, std::string body, market::Interval interval) {
  return Row{
      std::move(name), std::move(body),
      [interval](const std::string& text, bool check) {
        auto response = read_with(text, source::yahoo::read_chart_response, "yahoo");
        return checked(decoded(source::yahoo::to_ticker_data(response, interval)), check);
      },
      [interval](simdjson::ondemand::parser& parser, simdjson::padded_string& text, bool check) {
        simdjson::ondemand::document document = parser.iterate(text);
        auto response = reference::chart_response(document);
        return checked(decoded(source::yahoo::to_ticker_data(response, interval)), check);
      }};
}

std::vector<Row> rows() {
  std::vector<Row> out;
  out.push_back(yahoo_row("yahoo 2y daily", stretched_yahoo(504, 86400), market::Interval::D1));
  out.push_back(yahoo_row("yahoo 5d 1m", stretched_yahoo(1950, 60), market::Interval::M1));
  out.push_back(
      Row{"alpaca 1950 bars",
          stretched_list("real/alpaca-stock-bars-AAPL-1Day-iex-page1.json", "bars", 1950),
          [](const std::string& text, bool check) {
            auto bars = read_with(text, source::alpaca::read_stock_bars, "alpaca");
            return checked(source::alpaca::candles_from_desc(bars.bars), check);
          },
          [](simdjson::ondemand::parser& parser, simdjson::padded_string& text, bool check) {
            simdjson::ondemand::document document = parser.iterate(text);
            return checked(source::alpaca::candles_from_desc(reference::stock_bars(document).bars),
                           check);
          }});
  out.push_back(
      Row{"finnhub quote", file_text("real/finnhub-quote-AAPL-2023-09-29.json"),
          [](const std::string& text, bool check) {
            return checked(read_with(text, source::finnhub::read_quote, "finnhub"), check);
          },
          [](simdjson::ondemand::parser& parser, simdjson::padded_string& text, bool check) {
            simdjson::ondemand::document document = parser.iterate(text);
            return checked(reference::finnhub_quote(document), check);
          }});
  out.push_back(
      Row{"news page 50", stretched_list("ostrel/news_page.json", "results", 50),
          [](const std::string& text, bool check) {
            return checked(decoded(ostrel::read_news_page(text)), check);
          },
          [](simdjson::ondemand::parser& parser, simdjson::padded_string& text, bool check) {
            simdjson::ondemand::document document = parser.iterate(text);
            return checked(reference::news_page(document), check);
          }});
  return out;
}

// The CPU time of this thread: on a shared machine, time spent waiting for a core is not the
// decoder's.
double thread_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs `decode` for at least `ms` milliseconds of CPU time; nanoseconds per decode. Reading the
// thread's clock is a system call, so it is read once per millisecond or so of decoding, not per
// decode.
double time_turn(const std::function<void()>& decode, double ms) {
  std::size_t n = 0, batch = 1;
  const double start = thread_ns();
  double now = start;
  do {
    for (std::size_t i = 0; i < batch; ++i) decode();
    n += batch;
    now = thread_ns();
    if (now - start < 1e6) batch *= 2;
  } while (now - start < ms * 1e6);
  return (now - start) / static_cast<double>(n);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string arg(int argc, char** argv, std::string_view key, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (key == argv[i]) return argv[i + 1];
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(1, std::atoi(arg(argc, argv, "--rounds", "7").c_str()));
  const double ms = std::max(1.0, std::atof(arg(argc, argv, "--ms", "60").c_str()));
  const std::string only = arg(argc, argv, "--only", "");  // rows whose name holds this text
  simdjson::ondemand::parser parser;

#define OSTREL_TEXT(x) #x
#define OSTREL_NAME(x) OSTREL_TEXT(x)
  std::printf(
      "reference: simdjson %d.%d.%d on-demand (%s structure scan, %s value kernel); ratio: ours / "
      "reference in time\n",
      int(simdjson::SIMDJSON_VERSION_MAJOR), int(simdjson::SIMDJSON_VERSION_MINOR),
      int(simdjson::SIMDJSON_VERSION_REVISION),
      simdjson::get_active_implementation()->name().c_str(),
      OSTREL_NAME(SIMDJSON_BUILTIN_IMPLEMENTATION));
  std::printf("%-18s %9s %10s %10s %10s %10s %8s\n", "reply", "bytes", "ours us", "ours MB/s",
              "simd us", "simd MB/s", "ratio");
  for (Row& row : rows()) {
    if (row.name.find(only) == std::string::npos) continue;
    simdjson::padded_string padded(row.body);
    if (row.ours(row.body, true) != row.reference(parser, padded, true)) {
      std::fprintf(stderr, "%s: the two decoders disagree\n", row.name.c_str());
      return 1;
    }
    std::vector<double> ours, reference, ratios;
    for (int r = 0; r < rounds; ++r) {
      const auto time_ours = [&] {
        return time_turn([&] { (void)row.ours(row.body, false); }, ms);
      };
      const auto time_reference = [&] {
        return time_turn([&] { (void)row.reference(parser, padded, false); }, ms);
      };
      double a, b;
      if (r % 2 == 0) {
        a = time_ours();
        b = time_reference();
      } else {
        b = time_reference();
        a = time_ours();
      }
      ours.push_back(a);
      reference.push_back(b);
      ratios.push_back(a / b);
    }
    const double bytes = static_cast<double>(row.body.size());
    const double a = median(ours), b = median(reference);
    std::printf("%-18s %9zu %10.1f %10.1f %10.1f %10.1f %8.2f\n", row.name.c_str(), row.body.size(),
                a / 1000, bytes / a * 1000, b / 1000, bytes / b * 1000, median(ratios));
  }
  return 0;
}
