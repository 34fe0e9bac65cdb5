/*
 * Tests the parts of start-up by calling them in-process, without running the program: how
 * settings are settled, how fatal errors, prices and single output lines are worded, and where the
 * dashboard agrees to run. The settings tests fill an Args and a Config, pass both through settle
 * and look at the resolved result. The terminal test mostly hands over made-up descriptions of a
 * terminal; only its last step reads the real environment.
 */
#include "startup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli.hpp"
#include "config/resolved/resolved.hpp"
#include "dashboard_terminal.hpp"
#include "market/price_format.hpp"
#include "once.hpp"
#include "support/env.hpp"

namespace {

// The settings start-up runs with: the command line over the file over the defaults.
config::Resolved settle(const Args& args, const config::Config& config) {
  return config::resolve(config, args.command_line());
}

}  // namespace

TEST(Startup, WatchlistFromTheCommandLineElseTheFileElseBuiltIn) {
  // The same two objects are filled step by step, so each check adds one source on top of those
  // already set.
  Args args;
  config::Config config;
  EXPECT_THAT(settle(args, config).watchlist,
              testing::ElementsAre("AAPL", "MSFT", "NVDA", "BTC-USD"));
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
  // 604800 seconds is seven days and the last value accepted; 604801 is the first one refused. A
  // warning starts with `every` for the file and `--every` for the command line, and it names the
  // value that stays in force: 60 when the file supplied a good one, otherwise 15.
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
    Args args;
    args.every = c.arg;
    config::Config config;
    config.every = c.file;
    const auto resolved = settle(args, config);
    EXPECT_EQ(resolved.every.count(), c.seconds);
    // Compared as a whole list, so the cases without warnings also prove that raising 0 or 1 to 2
    // is silent.
    EXPECT_EQ(resolved.warnings, c.warnings);
  }
}

TEST(Startup, RangeAndIntervalPrecedence) {
  config::Config config;
  Args args;
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M5);
  config.range = "1D";
  // The same text is valid for both settings but names different things: a range of one day and an
  // interval of one day.
  config.interval = "1D";
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::D1);
  config.range = "6MO";
  EXPECT_EQ(settle(args, config).period.range, market::Range::Mo6);
  // An unknown name does not keep the earlier 6MO; it gives the default again.
  config.range = "week";
  config.interval = "7m";
  EXPECT_EQ(settle(args, config).period.range, market::Range::D1);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M5);
  args.range = market::Range::Y2;
  args.interval = market::Interval::M1;
  EXPECT_EQ(settle(args, config).period.range, market::Range::Y2);
  EXPECT_EQ(settle(args, config).period.interval, market::Interval::M1);
}

TEST(Startup, SourceNameIsTakenAsWritten) {
  Args args;
  config::Config config;
  EXPECT_EQ(settle(args, config).source_name, "yahoo");
  config.source = "Finnhub";
  EXPECT_EQ(settle(args, config).source_name, "Finnhub");
  args.source = "YF";
  EXPECT_EQ(settle(args, config).source_name, "YF");
}

TEST(Startup, FatalErrorsListTheirCauses) {
  EXPECT_EQ(render_fatal_error(util::Error("boom")), "Error: boom\n");
  // A single cause is printed without a number. From two causes on they are numbered from 0,
  // outermost first.
  EXPECT_EQ(render_fatal_error(util::Error("outer", util::Error("inner"))),
            "Error: outer\n\nCaused by:\n    inner\n");
  EXPECT_EQ(render_fatal_error(util::Error("a", util::Error("b", util::Error("c")))),
            "Error: a\n\nCaused by:\n    0: b\n    1: c\n");
}

// Magnitudes below 1 get four decimals, others two, and the sign does not matter for that. Signed
// amounts always carry two: -0.004 rounds to zero and must read +0.00, not -0.00. A change needs a
// previous close other than zero to divide by, so a missing one and 0.0 both give a dash.
TEST(PriceFormat, DecimalsSignsAndMissingValues) {
  EXPECT_EQ(market::format_price(123.456), "123.46");
  EXPECT_EQ(market::format_price(0.5), "0.5000");
  EXPECT_EQ(market::format_price(-1.0), "-1.00");
  EXPECT_EQ(market::format_price(-0.25), "-0.2500");
  EXPECT_EQ(market::format_signed(1.234), "+1.23");
  EXPECT_EQ(market::format_signed(0.0), "+0.00");
  EXPECT_EQ(market::format_signed(-0.004), "+0.00");
  EXPECT_EQ(market::format_signed(-2.5), "-2.50");
  EXPECT_EQ(market::format_change(110, 100), "+10.00 (+10.00%)");
  EXPECT_EQ(market::format_change(90, 100), "-10.00 (-10.00%)");
  EXPECT_EQ(market::format_change(90, std::nullopt), "—");
  EXPECT_EQ(market::format_change(90, 0.0), "—");
}

TEST(OnceLine, SuccessAndFailureLayouts) {
  market::TickerData data{market::Quote{"BRK-B", 0.5, std::nullopt, std::nullopt}, {}};
  // Without a currency its place stays empty, which leaves two spaces before the dash.
  EXPECT_EQ(once_line("brk-b", data), "BRK-B        0.5000  —  [0 candles]");
  // Here the causes are joined by colons on one line, whereas a fatal error spreads them over
  // several; a symbol's result has to stay a single line.
  util::Result<market::TickerData> failed = util::fail("request failed", util::Error("timed out"));
  EXPECT_EQ(once_line("X", failed), "X        error: request failed: timed out");
}

TEST(Startup, TheDashboardRefusesPlacesWhereItCannotWorkAndPointsToOnce) {
  struct Case {
    TerminalPlace place;
    // Only a definite obstacle is refused: output that is not a terminal, or a terminal known to
    // lack cursor movement. An unset or unknown terminal name passes. Both messages point to
    // --once as the way out.
    std::string error;  // empty: fine
  } cases[] = {
      {{true, "xterm-256color", true, true}, ""},
      {{true, "no-such-terminal", false, true}, ""},  // unknown: given the benefit of the doubt
      {{true, std::nullopt, false, true}, ""},
      {{false, "xterm-256color", true, true},
       "standard output is not a terminal; the dashboard needs one (use --once for output to a "
       "file or a pipe)"},
      {{true, "dumb", true, false},
       "terminal \"dumb\" cannot move the cursor; the dashboard needs a full-screen terminal (use "
       "--once for plain output)"},
  };
  for (const auto& c : cases) {
    const auto checked = check_dashboard_terminal(c.place);
    // Success is mapped to the empty string, so one comparison covers accepted and refused places
    // alike.
    EXPECT_EQ(checked ? "" : checked.error().message(), c.error) << c.place.term.value_or("-");
  }
  // The real TERM=dumb entry has no cursor addressing.
  testing_support::ScopedEnv env;
  // Must be set before the next call, which looks at the environment of this process.
  env.set("TERM", "dumb");
  EXPECT_FALSE(current_terminal_place().cursor_addressing);
}
