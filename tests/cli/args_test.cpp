// The command line's values over the file's over the built-in defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "cli/cli.hpp"
#include "config/resolved/resolved.hpp"

namespace {

// The settings start-up runs with: the command line over the file over the defaults.
config::Resolved settle(const cli::Args& args, const config::Config& config) {
  // Warnings come back inside the result, which lets the tests compare them as plain strings.
  return config::resolve(config, args.command_line());
}

}  // namespace

TEST(Startup, WatchlistFromTheCommandLineElseTheFileElseBuiltIn) {
  cli::Args args;
  config::Config config;
  EXPECT_THAT(settle(args, config).watchlist,
              testing::ElementsAre("AAPL", "MSFT", "NVDA", "BTC-USD"));
  // A later source replaces the whole list instead of adding to it, and symbols are upper-cased
  // wherever they come from.
  config.watchlist = {"tsla", "eth-usd"};
  EXPECT_THAT(settle(args, config).watchlist, testing::ElementsAre("TSLA", "ETH-USD"));
  args.symbols = {"aapl", "btc-usd"};
  EXPECT_THAT(settle(args, config).watchlist, testing::ElementsAre("AAPL", "BTC-USD"));
}

TEST(Startup, PollIntervalFromTwoSecondsToSevenDaysWithADefaultOfFifteen) {
  constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::optional<std::uint64_t> arg, file;
    long long seconds;
    std::vector<std::string> warnings;
  };
  // The two ends behave differently: too small a value is raised to 2 without a word, too large a
  // one is dropped with a warning. The file is settled first, so with both out of range the file
  // falls back to 15 and the command line then keeps that 15, giving two warnings in that order.
  // The last case shows that a bad file value is reported even when the command line overrides it.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 15, {}},
      {0, std::nullopt, 2, {}},
      {1, std::nullopt, 2, {}},
      {2, std::nullopt, 2, {}},
      {std::nullopt, 0, 2, {}},
      {std::nullopt, 60, 60, {}},
      {30, 60, 30, {}},
      {604800, std::nullopt, 604800, {}},
      // Longer is refused: what applies without the value is kept.
      {std::nullopt, 9300000000, 15, {"every: 9300000000 is outside 2..=604800, keeping 15"}},
      {9300000000, 60, 60, {"--every: 9300000000 is outside 2..=604800, keeping 60"}},
      {MAX,
       604801,
       15,
       {"every: 604801 is outside 2..=604800, keeping 15",
        "--every: 18446744073709551615 is outside 2..=604800, keeping 15"}},
      {30, MAX, 30, {"every: 18446744073709551615 is outside 2..=604800, keeping 15"}},
  };
  for (const auto& c : cases) {
    cli::Args args;
    args.every = c.arg;
    config::Config config;
    config.every = c.file;
    const auto resolved = settle(args, config);
    EXPECT_EQ(resolved.every.count(), c.seconds);
    EXPECT_EQ(resolved.warnings, c.warnings);
  }
}

TEST(Startup, RangeAndIntervalPrecedence) {
  config::Config config;
  cli::Args args;
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M5);
  // Names in the file are read without regard to case. For the range, 1D equals the default and
  // proves little by itself; 6MO below settles it.
  config.range = "1D";
  config.interval = "1D";
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::D1);
  config.range = "6MO";
  EXPECT_EQ(settle(args, config).period.range, market::Range::Mo6);
  // Unknown names fall back to the built-in defaults, and no warning is checked here.
  config.range = "week";
  config.interval = "7m";
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M5);
  // The command line holds enum values, already parsed, and they win while the file still has its
  // unusable names.
  args.range = market::Range::Y2;
  args.interval = market::Interval::M1;
  EXPECT_EQ(settle(args, config).period.range, market::Range::Y2);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M1);
}

TEST(Startup, SourceNameIsTakenAsWritten) {
  cli::Args args;
  config::Config config;
  EXPECT_EQ(settle(args, config).source_name, "yahoo");
  // Neither case nor short forms are changed at this stage, so whoever looks the source up has to
  // deal with the spelling.
  config.source = "Finnhub";
  EXPECT_EQ(settle(args, config).source_name, "Finnhub");
  args.source = "YF";
  EXPECT_EQ(settle(args, config).source_name, "YF");
}
