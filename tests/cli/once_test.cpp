// Runs the built program against a fake chart server and checks what a script would see.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>

#include "support/env.hpp"
#include "support/fake_server.hpp"
#include "support/process.hpp"

using testing_support::FakeServer;
using testing_support::ProcessResult;
using testing_support::read_fixture;
using testing_support::run_process;
using testing_support::TempDir;

namespace {

// A chart reply for `symbol` with the given price and previous close, and two candles.
std::string chart(const std::string& symbol, const std::string& price, const std::string& prev) {
  // An empty `prev` leaves the member out entirely, which is a different reply from a previous
  // close of 0. Both numbers are pasted in as raw JSON text.
  std::string prev_member = prev.empty() ? "" : R"(,"previousClose":)" + prev;
  return R"({"chart":{"result":[{"meta":{"symbol":")" + symbol + R"(","currency":"USD","regularMarketPrice":)" +
         price + prev_member + R"(},"timestamp":[1,2],"indicators":{"quote":[{"close":[1.0,2.0]}]}}]}})";
}

// Each test gets its own server and home directory. The program runs as a child process pointed at
// that server, and the handler notes every symbol asked for, so a test can check the requests as
// well as the output.
class Once : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.server.Get(R"(/v8/finance/chart/([^/?]+))", [this](const httplib::Request& q, httplib::Response& r) {
      std::string symbol = q.matches[1];
      {
        // The handler runs on the server's threads. The tests read the list without the lock, but
        // only after the child process has ended.
        std::lock_guard lock(mutex);
        requested.push_back(symbol);
      }
      if (symbol == "AAPL") {
        r.set_content(read_fixture("real/yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json"), "application/json");
      } else if (symbol == "BTC-USD") {
        r.set_content(read_fixture("real/yahoo-chart-BTC-USD-1d-2020-01-01-to-01-03.json"), "application/json");
      } else if (symbol == "NOPE") {
        r.status = 404;
        r.set_content(R"({"chart":{"result":null,"error":{"code":"Not Found"}}})", "application/json");
      } else if (symbol == "PENNY") {
        r.set_content(chart("PENNY", "0.5", "0"), "application/json");
      } else {
        r.set_content(chart(symbol, "123.456", ""), "application/json");
      }
    });
    fake.start();
  }

  ProcessResult run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env = {}) {
    // Keeps the machine's own setup out of the run: the configuration is looked for in the
    // temporary home, a proxy is bypassed for the loopback address, and no API keys are passed on,
    // which the missing-key test depends on.
    std::map<std::string, std::optional<std::string>> base{
        {"YAHOO_API_URL", fake.url()},      {"XDG_CONFIG_HOME", home.path() + "/config"},
        {"HOME", home.path()},              {"no_proxy", "127.0.0.1,localhost"},
        {"FINNHUB_API_KEY", std::nullopt},  {"APCA_API_KEY_ID", std::nullopt},
        {"APCA_API_SECRET_KEY", std::nullopt}};
    // Applied last, so a test can replace any of the defaults above.
    for (auto& [k, v] : env) base[k] = v;
    return run_process(OSTREL_BINARY, args, base);
  }

  // Members are destroyed in reverse order, so the lock and the list the handler uses outlive the
  // server.
  std::mutex mutex;
  std::vector<std::string> requested;
  FakeServer fake;
  TempDir home;
};

}  // namespace

// The symbol fills eight columns and the price is right-aligned in ten after a space. The change
// is measured against the previous close: -0.24 on 227.79 is -0.11%.
TEST_F(Once, PrintsOneLinePerSymbolInOrderUpperCased) {
  auto r = run({"--once", "aapl", "btc-usd"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "AAPL         227.55 USD -0.24 (-0.11%)  [10 candles]\n"
            "BTC-USD    84613.16 USD +77412.99 (+1075.15%)  [3 candles]\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(requested, (std::vector<std::string>{"AAPL", "BTC-USD"}));
}

// A failed symbol takes up its own line and the rest still follow. PENNY has a previous close of 0
// and ZED has none; neither allows a percentage, so both show a dash. Prices below 1 get four
// decimals.
TEST_F(Once, FailuresAreLinesAndTheExitStatusStaysZero) {
  auto r = run({"--once", "NOPE", "PENNY", "ZED"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "NOPE     error: yahoo API 404 Not Found\n"
            "PENNY        0.5000 USD —  [2 candles]\n"
            "ZED          123.46 USD —  [2 candles]\n");
}

TEST_F(Once, UnreachableServiceGivesRequestFailedLines) {
  auto r = run({"--once", "AAPL"}, {{"YAHOO_API_URL", "http://127.0.0.1:1"}});
  EXPECT_EQ(r.exit_status, 0);
  // Only the beginning is compared, as the rest of the message describes the connection failure
  // itself.
  EXPECT_TRUE(r.out.starts_with("AAPL     error: request failed: ")) << r.out;
}

TEST_F(Once, WatchlistComesFromTheFileThenTheBuiltInList) {
  std::string cfg = home.write("custom.toml", "watchlist = [\"msft\", \"zed\"]\nrange = \"1D\"\n");
  auto from_file = run({"--once", "--config", cfg});
  EXPECT_EQ(from_file.exit_status, 0) << from_file.err;
  EXPECT_EQ(requested, (std::vector<std::string>{"MSFT", "ZED"}));
  EXPECT_EQ(from_file.err, "");  // a file range of 1D is accepted silently

  // The list is shared by both runs of this test. The second run names no file, and custom.toml is
  // not picked up by itself, so the built-in symbols apply.
  requested.clear();
  auto built_in = run({"--once"});
  EXPECT_EQ(built_in.exit_status, 0) << built_in.err;
  EXPECT_EQ(requested, (std::vector<std::string>{"AAPL", "MSFT", "NVDA", "BTC-USD"}));
}

TEST_F(Once, ConfigurationWarningsGoToStandardErrorFirst) {
  // The file lists [ui] before [chart], yet the warnings below come with chart first: their order
  // does not follow the file.
  std::string cfg = home.write("warn.toml", "[ui]\nnews_min_score = 0\n[chart]\nsma_fast = 1\n");
  auto r = run({"--once", "--config", cfg, "ZED"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err,
            "warning: [chart] sma_fast: 1 is outside 2..=250, keeping 20\n"
            "warning: [ui] news_min_score: 0 is outside 1..=10, keeping 7\n");
  EXPECT_EQ(r.out, "ZED          123.46 USD —  [2 candles]\n");

  // A value of the wrong type fails the parse, and then the whole file is ignored, not just that
  // entry. The symbol from the command line still gets its line, and the exit status stays 0.
  std::string bad = home.write("bad.toml", "every = -3\n");
  auto broken = run({"--once", "--config", bad, "ZED"});
  EXPECT_EQ(broken.exit_status, 0);
  EXPECT_TRUE(broken.err.starts_with("warning: ignoring bad config at " + bad + ": parse failed: "))
      << broken.err;
  EXPECT_EQ(broken.out, "ZED          123.46 USD —  [2 candles]\n");
}

TEST_F(Once, SourceErrorsExitWithStatusOne) {
  // An unusable source ends the run before any symbol line is printed, unlike a failing symbol,
  // which leaves the status at 0.
  auto unknown = run({"--once", "--source", "Polygon", "AAPL"});
  EXPECT_EQ(unknown.exit_status, 1);
  EXPECT_EQ(unknown.err, "Error: unknown data source 'Polygon' (available: yahoo, finnhub, alpaca)\n");
  EXPECT_EQ(unknown.out, "");

  auto keyless = run({"--once", "-s", "finnhub", "AAPL"});
  EXPECT_EQ(keyless.exit_status, 1);
  EXPECT_EQ(keyless.err,
            "Error: finnhub needs an API key: set it in the settings screen (s) or export "
            "FINNHUB_API_KEY=<key>\n");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  auto help = run_process(OSTREL_BINARY, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.err, "");
  // Looks for fragments only, so the layout of the help text may change without breaking this
  // test.
  for (const char* text :
       {"Terminal stock dashboard: quotes, charts, AI-scored news and insider activity",
        "Price source: yahoo (keyless), finnhub, alpaca; keyed sources need an API key",
        "Color preset: default, catppuccin-mocha, catppuccin-macchiato, catppuccin-frappe, dracula, "
        "gruvbox-dark, nord, catppuccin-latte, gruvbox-light [default: default]",
        "Poll interval in seconds [default: 15]", "--once", "--config", "SYMBOLS",
        "Bare `ostrel-tui` runs with the saved watchlist."}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  for (const char* flag : {"-V", "--version"}) {
    auto version = run_process(OSTREL_BINARY, {flag});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, "ostrel-tui 0.11.0\n");
  }
}

TEST(CommandLine, UsageErrorsExitWithStatusTwo) {
  // Stricter than the file: 1D in capitals is refused here, while a configured range of 1D is
  // accepted. The other cases cover an unknown flag, numbers that are negative or not numbers, and
  // a flag without its value. Status 2 sets these apart from the 1 of a source error.
  const std::vector<std::vector<std::string>> cases{
      {"--bogus"},          {"--range", "1D"},   {"--interval", "7m"}, {"--every", "-1"},
      {"--every", "soon"},  {"--range"},         {"-r", "week"}};
  for (const auto& args : cases) {
    auto r = run_process(OSTREL_BINARY, args);
    EXPECT_EQ(r.exit_status, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_FALSE(r.err.empty()) << args[0];
  }
}
