// Runs the built program against a fake chart server and checks what a script would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "once_e2e/once_fixture.hpp"
#include "support/paths.hpp"
#include "support/view_tabs.hpp"

using once_fixture::Once;
using testing_support::run_process;

// Input is lower case while the server and the output see upper case. Symbols are padded on the
// right and prices on the left, so the spaces in the expected text matter.
TEST_F(Once, PrintsOneLinePerSymbolInOrderUpperCased) {
  auto r = run({"--once", "aapl", "btc-usd"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "AAPL         227.55 USD -0.24 (-0.11%)  [10 candles]\n"
            "BTC-USD    84613.16 USD +77412.99 (+1075.15%)  [3 candles]\n");
  EXPECT_EQ(r.err, "");
  // The handler records a symbol before it replies, so the list is complete once the program has
  // its answers and exits; its order is that of the arguments.
  EXPECT_EQ(requested, (std::vector<std::string>{"AAPL", "BTC-USD"}));
}

// A failed symbol takes its own line and does not stop the ones after it. PENNY at 0.5 gets four
// decimals, ZED at 123.456 gets two, and a previous close of 0 prints a dash instead of a
// percentage.
TEST_F(Once, FailuresAreLinesAndTheExitStatusStaysZero) {
  auto r = run({"--once", "NOPE", "PENNY", "ZED"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "NOPE     error: yahoo API 404 Not Found\n"
            "PENNY        0.5000 USD —  [2 candles]\n"
            "ZED          123.46 USD —  [2 candles]\n");
}

TEST_F(Once, UnreachableServiceGivesRequestFailedLines) {
  // Overrides the fixture's server address with a port where no server is expected. Only the start
  // of the line is compared, as the rest is the transport's own wording.
  auto r = run({"--once", "AAPL"}, {{"YAHOO_API_URL", "http://127.0.0.1:1"}});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(r.out.starts_with("AAPL     error: request failed: ")) << r.out;
}

TEST_F(Once, WatchlistComesFromTheFileThenTheBuiltInList) {
  std::string cfg = home.write("custom.toml", "watchlist = [\"msft\", \"zed\"]\nrange = \"1D\"\n");
  auto from_file = run({"--once", "--config", cfg});
  EXPECT_EQ(from_file.exit_status, 0) << from_file.err;
  EXPECT_EQ(requested, (std::vector<std::string>{"MSFT", "ZED"}));
  EXPECT_EQ(from_file.err, "");  // a file range of 1D is accepted silently

  // The fixture's list grows over runs, so it is emptied before the second one, which gets no
  // `--config` and so does not see the file above.
  requested.clear();
  auto built_in = run({"--once"});
  EXPECT_EQ(built_in.exit_status, 0) << built_in.err;
  EXPECT_EQ(requested, (std::vector<std::string>{"AAPL", "MSFT", "NVDA", "BTC-USD"}));
}

// What reading the file found comes first, in file order; then what the values mean.
TEST_F(Once, ConfigurationWarningsGoToStandardErrorFirst) {
  // Wrong types and unknown keys are reported as they stand in the file. Range checks follow in
  // their own order: `[chart]` comes before `[ui]` here, though the file has them the other way
  // round.
  std::string cfg = home.write("warn.toml",
                               "[ui]\nnews_min_score = 0\nmouse = \"no\"\n[chart]\nsma_fast = 1\n"
                               "sma_fats = 3\n[keys]\nfinnhub = 42\nalpaca_key_id = \"id\"\n");
  auto r = run({"--once", "--config", cfg, "ZED"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err,
            "warning: [ui] mouse: expected true or false, found \"no\"; using the default\n"
            "warning: [chart] unknown key `sma_fats` (did you mean `sma_fast`?)\n"
            "warning: [keys] finnhub: expected a string, found an integer; using the default\n"
            "warning: [chart] sma_fast: 1 is outside 2..=250, keeping 20\n"
            "warning: [ui] news_min_score: 0 is outside 1..=10, keeping 7\n");
  EXPECT_EQ(r.out, "ZED          123.46 USD —  [2 candles]\n");

  // A file that does not parse is dropped whole with one warning, and the run goes on without it.
  std::string bad = home.write("bad.toml", "every = \n");
  auto broken = run({"--once", "--config", bad, "ZED"});
  EXPECT_EQ(broken.exit_status, 0);
  EXPECT_TRUE(broken.err.starts_with("warning: ignoring bad config at " + bad + ": parse failed: "))
      << broken.err;
  EXPECT_EQ(broken.out, "ZED          123.46 USD —  [2 candles]\n");
}

TEST_F(Once, SourceErrorsExitWithStatusOne) {
  auto unknown = run({"--once", "--source", "Polygon", "AAPL"});
  EXPECT_EQ(unknown.exit_status, 1);
  EXPECT_EQ(unknown.err,
            "Error: unknown data source 'Polygon' (available: yahoo, finnhub, alpaca)\n");
  EXPECT_EQ(unknown.out, "");

  // The fixture passes FINNHUB_API_KEY without a value, so a key in the developer's own
  // environment does not change the result.
  auto keyless = run({"--once", "-s", "finnhub", "AAPL"});
  EXPECT_EQ(keyless.exit_status, 1);
  EXPECT_EQ(keyless.err,
            "Error: finnhub needs an API key: set it in the settings screen (s) or export "
            "FINNHUB_API_KEY=<key>\n");
}

// Whatever a server sends, --once prints one clean line for the symbol: no crash, no unbounded
// memory, and no byte that a terminal would take as a command.
TEST_F(Once, HostileRepliesBecomeOneCleanLineEach) {
  // HUGE is 1,700,000 objects of about 3 bytes, some 5.1 MB against the 4,194,304 bytes allowed;
  // WIDE is only about 300 KB and is stopped by the size its records would take. The line break in
  // ERR is replaced, so its forged second line stays inside the first. ESC shows the symbol from
  // the reply, while failures show the one asked for.
  auto r = run({"--once", "DEEP", "HUGE", "WIDE", "ESC", "ERR", "CHARTERR", "ZED"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "DEEP     error: bad JSON from yahoo: nested deeper than 256 levels\n"
            "HUGE     error: bad JSON from yahoo: response body larger than 4194304 bytes\n"
            "WIDE     error: bad JSON from yahoo: reply too large: its records would take more "
            "than 8 MiB\n"
            "E\uFFFD]0;title\uFFFD\uFFFDSC       2.00 \uFFFD[31mUSD\uFFFD —  [0 candles]\n"
            "ERR      error: yahoo API 500 Internal Server Error: down\uFFFD]52;c;Y2xpcA==\uFFFD"
            "\uFFFDERR2     error: forged\uFFFD\n"
            "CHARTERR error: \uFFFD2J: \uFFFDbad\n"
            "ZED          123.46 USD —  [2 candles]\n");
  EXPECT_EQ(r.err, "");
}

// Outside text reaches standard error the same way: configuration values in warnings, the
// configuration path, and the fatal error.
TEST_F(Once, CommandLineAndConfigurationTextIsPrintedClean) {
  // White space around a symbol is trimmed ("\r" too); what is inside is shown replaced.
  auto symbols = run({"--once", "a\nzed  ", "b\x1b[2J\r"});
  // A replaced character counts as one column although U+FFFD is three bytes: five characters are
  // padded to eight, then a space precedes the message.
  EXPECT_EQ(symbols.out,
            "A\uFFFDZED    error: yahoo API 404 Not Found\n"
            "B\uFFFD[2J    error: yahoo API 404 Not Found\n");

  // The doubled backslashes put TOML escapes in the file, so the control characters appear only
  // once the value is parsed.
  std::string cfg = home.write("odd.toml", "[ui]\ndefault_view = \"\\u202E\\u001B]0;x\\u0007\"\n");
  auto warned = run({"--once", "--config", cfg, "ZED"});
  EXPECT_EQ(warned.err, "warning: [ui] default_view: unknown \"\uFFFD\uFFFD]0;x\uFFFD\" (one of " +
                            testing_support::view_names() + "), keeping split\n");
  std::string broken = home.write("bad\x1b[31m.toml", "every = \n");
  auto ignored = run({"--once", "--config", broken, "ZED"});
  EXPECT_TRUE(ignored.err.starts_with("warning: ignoring bad config at " + home.path() +
                                      "/bad\uFFFD[31m.toml: parse failed: "))
      << ignored.err;

  auto fatal = run({"--once", "--source", "\x1b]52;c;eA==\x07"});
  EXPECT_EQ(fatal.exit_status, 1);
  EXPECT_EQ(fatal.err,
            "Error: unknown data source '\uFFFD]52;c;eA==\uFFFD' (available: yahoo, finnhub, "
            "alpaca)\n");
}

// Lines that cannot be written are a failure, as for any tool: a script must not take silence
// for success.
TEST_F(Once, OutputThatCannotBeWrittenFailsWithTheReason) {
  for (const auto& c : testing_support::UNWRITABLE_OUTPUTS) {
    // `sh -c` takes the argument after the script as `$0`, here the program, and the rest as `$@`.
    // `exec` replaces the shell, so the exit status is the program's own and the redirect applies
    // to its output.
    auto r = run_process("/bin/sh",
                         {"-c", std::string("exec \"$0\" \"$@\" ") + c.redirect,
                          testing_support::program_binary(), "--once", "ZED", "AAPL"},
                         {{"YAHOO_API_URL", fake.url()},
                          {"HOME", home.path()},
                          {"XDG_CONFIG_HOME", home.path()},
                          {"no_proxy", "127.0.0.1,localhost"}});
    EXPECT_EQ(r.exit_status, 1) << c.redirect;
    EXPECT_EQ(r.err,
              "Error: failed to write to standard output\n\nCaused by:\n    " + c.reason + "\n")
        << c.redirect;
    EXPECT_EQ(requested, std::vector<std::string>{"ZED"}) << c.redirect;  // no fetch after it
    requested.clear();
  }
}

// --quiet leaves the configuration's warnings out, and nothing else.
TEST_F(Once, QuietLeavesOutTheWarningsButNotTheQuotesAlertsOrErrors) {
  std::string cfg = home.write("noisy.toml",
                               "evrey = 5\nwatchlist = [\"AAPL\", 5]\n[ui]\nnews_min_score = 0\n"
                               "[alerts]\nAAPL = { above = 200, below = \"x\" }\n");
  // Shows first that this file does cause warnings; otherwise the quiet run would prove nothing.
  auto noisy = run({"--once", "--config", cfg});
  EXPECT_NE(noisy.err.find("warning: "), std::string::npos) << noisy.err;

  auto quiet = run({"--once", "--quiet", "--config", cfg});
  EXPECT_EQ(quiet.exit_status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "AAPL         227.55 USD -0.24 (-0.11%)  [10 candles]\n");
  // The bad `below` is dropped alone, so `above = 200` still holds at 227.55.
  EXPECT_EQ(quiet.err, "alert: AAPL above 200: 227.55\n");

  std::string broken = home.write("broken.toml", "every = \n");
  auto unusable = run({"--once", "--quiet", "--config", broken, "ZED"});
  EXPECT_EQ(unusable.err, "");
  EXPECT_EQ(unusable.out, "ZED          123.46 USD —  [2 candles]\n");

  auto failed = run({"--once", "--quiet", "--config", cfg, "--source", "nowhere"});
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_EQ(failed.err,
            "Error: unknown data source 'nowhere' (available: yahoo, finnhub, alpaca)\n");

  // Without --once there are no lines to be quiet about.
  auto alone = run({"--quiet"});
  EXPECT_EQ(alone.exit_status, 2);
  EXPECT_EQ(alone.out, "");
}

// An alert needs a quote and a condition that holds. AAPL's -0.11% is under its 1% move, ZED is
// not below 1, and NOPE has no price, so none of these prints. BTC-USD matches although its key is
// lower case.
TEST_F(Once, EachAlertThatHoldsIsALineOnStandardErrorAndTheStatusStaysZero) {
  std::string cfg = home.write("alerts.toml",
                               "[alerts]\n"
                               "AAPL = { above = 200, below = 300, move_pct = 1 }\n"
                               "btc-usd = { move_pct = 50 }\n"
                               "NOPE = { above = 1 }\n"
                               "ZED = { below = 1, above = \"x\" }\n");
  // Both formats must give the same standard error, as alerts are not part of the records.
  for (const char* format : {"text", "json"}) {
    SCOPED_TRACE(format);
    auto r = run({"--once", "--config", cfg, "--format", format, "AAPL", "BTC-USD", "NOPE", "ZED"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err,
              "warning: [alerts] ZED: above must be a positive number, ignored\n"
              "alert: AAPL above 200: 227.55\n"
              "alert: AAPL below 300: 227.55\n"
              "alert: BTC-USD move 50%: +1075.15%\n");
    // Standard output is what it is without alerts: one record per symbol.
    EXPECT_NE(r.out.find("AAPL"), std::string::npos);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4);
  }
}
