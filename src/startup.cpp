/*
 * Settles the startup choices, taking the command line first, then the config, then a built-in
 * default, and formats a fatal error with its chain of causes. The pick functions do not depend on
 * one another, so they can be called in any order.
 */
#include "startup.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "util/text.hpp"

std::vector<std::string> pick_watchlist(const Args& args, const config::Config& config) {
  // Symbols from the command line replace the configured list as a whole; the two are not merged.
  // Order and duplicates are kept.
  const auto& chosen = !args.symbols.empty() ? args.symbols : config.watchlist;
  if (chosen.empty()) return {"AAPL", "MSFT", "NVDA", "BTC-USD"};
  std::vector<std::string> out;
  out.reserve(chosen.size());
  for (const auto& symbol : chosen) out.push_back(util::unicode_upper(symbol));
  return out;
}

std::string pick_source_name(const Args& args, const config::Config& config) {
  if (args.source) return *args.source;
  return config.source.value_or("yahoo");
}

std::chrono::seconds pick_poll_interval(const Args& args, const config::Config& config) {
  std::optional<std::uint64_t> every = args.every ? args.every : config.every;
  if (!every) return std::chrono::seconds(15);
  // Anything from 0 to 2 polls every 2 seconds; huge values saturate instead of overflowing.
  constexpr std::uint64_t MAX = std::chrono::seconds::max().count();
  // The clamp runs on the unsigned value, before the cast: cast first, 2^64 - 1 would become -1. A
  // value of 0 gives 2 and 10 stays 10.
  return std::chrono::seconds(static_cast<std::int64_t>(std::clamp<std::uint64_t>(*every, 2, MAX)));
}

// A configured text that does not parse is passed over without an error and the default applies;
// pick_interval works the same way.
market::Range pick_range(const Args& args, const config::Config& config) {
  if (args.range) return *args.range;
  if (config.range) {
    if (auto parsed = market::parse_range(*config.range, true)) return *parsed;
  }
  return market::Range::D1;
}

market::Interval pick_interval(const Args& args, const config::Config& config) {
  if (args.interval) return *args.interval;
  if (config.interval) {
    if (auto parsed = market::parse_interval(*config.interval, true)) return *parsed;
  }
  return market::Interval::M5;
}

std::string render_fatal_error(const util::Error& error) {
  std::string out = "Error: " + error.message() + "\n";
  std::vector<std::string> causes;
  // Walks from the outermost cause to the innermost, so the root cause is printed last.
  for (const util::Error* e = error.cause(); e != nullptr; e = e->cause()) causes.push_back(e->message());
  if (causes.empty()) return out;
  out += "\nCaused by:\n";
  // A single cause is indented without a number; two or more are numbered from 0, right-aligned to
  // five columns, as in "    0: request failed".
  if (causes.size() == 1) return out + "    " + causes[0] + "\n";
  for (std::size_t i = 0; i < causes.size(); ++i) out += fmt::format("{:>5}: {}\n", i, causes[i]);
  return out;
}
