/*
 * Runs the quote source against a local HTTP server and tests its price history on its own. The
 * fixture's handler answers from a status and body that each test sets, and keeps the latest
 * request for inspection. The handler runs on the server's side while the test runs on its own
 * thread, so one mutex guards that shared state. The base URL comes from an environment variable,
 * which has to be set before the source is created. Fetches are coroutines, driven to completion
 * from the test thread.
 */
#include "source/finnhub.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <future>
#include <limits>
#include <set>

#include "async/block_on.hpp"
#include "support/env.hpp"
#include "support/fake_server.hpp"

using source::finnhub::Finnhub;
using source::finnhub::QuoteHistory;
using testing_support::read_fixture;

namespace {

// Distinctive enough that finding it in an error text can only mean the key leaked.
const std::string KEY = "sekrit-token-123";

class FinnhubTest : public ::testing::Test {
 protected:
  // The order matters: the server is started before its URL is read, and the variable is set
  // before create(). A throw here makes googletest fail the test without running its body, so
  // tests may dereference finnhub unchecked.
  void SetUp() override {
    server.server.Get("/api/v1/quote",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        // Held for the whole answer, so status and body come from the same reply()
                        // call.
                        std::lock_guard lock(mutex);
                        last = request;
                        response.status = status;
                        response.set_content(body, "application/json");
                      });
    server.start();
    env.set("FINNHUB_API_URL", server.url());
    auto made = Finnhub::create(KEY);
    if (!made) throw std::runtime_error(made.error().full_text());
    finnhub = *made;
  }

  // Stays in force for every later request until the next call.
  void reply(int new_status, std::string new_body) {
    std::lock_guard lock(mutex);
    status = new_status;
    body = std::move(new_body);
  }

  util::Result<market::TickerData> fetch(const std::string& symbol) {
    return async::block_on(runtime,
                           finnhub->fetch(symbol, market::Range::Y1, market::Interval::D1));
  }

  // Checks on each failure that the key is absent from the full text. An unexpected success
  // returns "no error", so the caller's comparison fails with a readable value.
  std::string error_of(const std::string& symbol) {
    auto data = fetch(symbol);
    if (data) return "no error";
    std::string text = data.error().full_text();
    EXPECT_EQ(text.find(KEY), std::string::npos) << text;
    return text;
  }

  testing_support::ScopedEnv env;
  async::Runtime runtime{2};
  testing_support::FakeServer server;
  std::shared_ptr<const Finnhub> finnhub;
  std::mutex mutex;
  httplib::Request last;
  int status = 200;
  // With status 200 this makes a successful AAPL quote the default for tests that never call
  // reply().
  std::string body = read_fixture("real/finnhub-quote-AAPL-2023-09-29.json");
};

TEST_F(FinnhubTest, AQuoteBecomesThePriceAndOneFlatCandle) {
  auto data = fetch("AAPL");
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  EXPECT_EQ(data->quote, (market::Quote{"AAPL", 171.21, 170.69, std::nullopt}));
  // The quote's single price fills all four price fields of the candle; the last field stays
  // empty.
  EXPECT_EQ(
      data->candles,
      (std::vector<market::Candle>{{1696017601, 171.21, 171.21, 171.21, 171.21, std::nullopt}}));

  std::lock_guard lock(mutex);
  EXPECT_EQ(last.get_param_value("symbol"), "AAPL");
  EXPECT_EQ(last.get_param_value("token"), KEY);
  // Symbol and token only: the range and interval given to fetch() do not reach the query.
  EXPECT_EQ(last.params.size(), 2u);
  EXPECT_EQ(last.get_header_value("User-Agent"), "ostrel-tui/0.11.0");
}

TEST_F(FinnhubTest, TheSameQuoteTimeReplacesTheLastCandle) {
  reply(200, R"({"c":10,"pc":9,"t":100})");
  fetch("AAPL");
  reply(200, R"({"c":11,"pc":9,"t":100})");
  auto same = fetch("AAPL");
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->candles, (std::vector<market::Candle>{{100, 11, 11, 11, 11, std::nullopt}}));

  // Time 160 differs from 100, so a second candle is appended after the one that 11 had replaced.
  reply(200, R"({"c":12,"pc":9,"t":160})");
  auto next = fetch("AAPL");
  ASSERT_EQ(next->candles.size(), 2u);
  EXPECT_EQ(next->candles.back(), (market::Candle{160, 12, 12, 12, 12, std::nullopt}));
  // Each symbol has its own list.
  auto other = fetch("MSFT");
  EXPECT_EQ(other->candles.size(), 1u);
}

TEST_F(FinnhubTest, AllZeroIsAnUnknownSymbolAndLeavesNoHistory) {
  const std::string expected =
      "no data for 'BTC-USD' (unknown symbol? crypto needs EXCHANGE:PAIR, e.g. BINANCE:BTCUSDT)";
  for (const char* fixture : {"real/finnhub-quote-unknown-symbol.json",
                              "real/finnhub-quote-unknown-symbol-2021-pre-d-dp.json"}) {
    reply(200, read_fixture(fixture));
    EXPECT_EQ(error_of("BTC-USD"), expected) << fixture;
  }
  reply(200, "{}");  // missing members count as zero
  EXPECT_EQ(error_of("BTC-USD"), expected);
  // The refused quote must not create even an empty entry for the symbol.
  EXPECT_FALSE(finnhub->history().contains("BTC-USD"));
}

TEST_F(FinnhubTest, AZeroPreviousCloseIsStillAPreviousClose) {
  // The price of 5.5 keeps this from counting as all zero, so the 0 is reported as a value rather
  // than as a missing one.
  reply(200, R"({"c":5.5,"pc":0,"t":0})");
  auto data = fetch("NEW");
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  EXPECT_EQ(data->quote.prev_close, 0.0);
}

// One good quote is recorded first; after all the failures the history must still hold just that
// bar.
TEST_F(FinnhubTest, FailuresLeaveTheHistoryUntouchedAndNeverShowTheBodyOrKey) {
  reply(200, R"({"c":10,"pc":9,"t":100})");
  ASSERT_TRUE(fetch("AAPL").has_value());

  struct Case {
    int status;
    std::string body;
    std::string expected;
  };
  // The rows with status 200 cover text that is not JSON, a null price, a price given as a string,
  // a fractional time and an array in place of an object.
  const std::vector<Case> cases{
      {429, read_fixture("real/finnhub-error-429-api-limit.json"),
       "finnhub rate limit hit (60 req/min free tier), raise --every or drop tickers"},
      {401, R"({"error":"Invalid API key."})", "finnhub API 401 Unauthorized"},
      {403, read_fixture("real/finnhub-error-403-no-access.json"), "finnhub API 403 Forbidden"},
      {500, "oops", "finnhub API 500 Internal Server Error"},
      {200, "not json", "bad JSON from finnhub: "},
      {200, R"({"c":null,"pc":1,"t":100})", "bad JSON from finnhub: "},
      {200, R"({"c":"1.0","pc":1,"t":100})", "bad JSON from finnhub: "},
      {200, R"({"c":1.0,"pc":1,"t":100.5})", "bad JSON from finnhub: "},
      {200, R"([1,2])", "bad JSON from finnhub: "},
  };
  for (const auto& c : cases) {
    reply(c.status, c.body);
    std::string text = error_of("AAPL");
    EXPECT_TRUE(text.starts_with(c.expected)) << c.status << " " << c.body << " -> " << text;
    // Parse errors continue with varying detail, so only their prefix is compared. For the other
    // statuses the whole text must match, which also proves that a body such as "oops" is not
    // quoted.
    if (c.status != 200) {
      EXPECT_EQ(text, c.expected);
    }
  }
  EXPECT_EQ(finnhub->history().candles("AAPL"),
            (std::vector<market::Candle>{{100, 10, 10, 10, 10, std::nullopt}}));
}

TEST_F(FinnhubTest, TransportFailuresKeepTheQueryAndKeyOutOfTheMessage) {
  // The fixture's source was created with the fake server's URL, so a second one is made for an
  // address where no server is expected to answer.
  env.set("FINNHUB_API_URL", "http://127.0.0.1:1");
  auto made = Finnhub::create(KEY);
  ASSERT_TRUE(made.has_value());
  auto data =
      async::block_on(runtime, (*made)->fetch("AAPL", market::Range::D1, market::Interval::M5));
  ASSERT_FALSE(data.has_value());
  EXPECT_EQ(data.error().message(), "request failed");
  EXPECT_NE(data.error().cause(), nullptr);
  EXPECT_EQ(data.error().full_text().find(KEY), std::string::npos);
  EXPECT_EQ(data.error().full_text().find("token"), std::string::npos);
  EXPECT_EQ(data.error().full_text().find("/api/v1/quote"), std::string::npos);
}

TEST_F(FinnhubTest, ConcurrentFetchesAllLandInTheHistory) {
  // Atomic because requests may be handled in parallel. Each answer gets its own time, 1000 to
  // 1039, so no bar replaces another and a lost update shows as fewer than 40 candles.
  std::atomic<int> clock{1000};
  testing_support::FakeServer ticking;
  ticking.server.Get("/api/v1/quote", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(R"({"c":1,"pc":1,"t":)" + std::to_string(clock++) + "}", "application/json");
  });
  ticking.start();
  env.set("FINNHUB_API_URL", ticking.url());
  auto source = *Finnhub::create(KEY);

  constexpr int FETCHES = 40;
  std::vector<std::future<util::Result<market::TickerData>>> running;
  for (int i = 0; i < FETCHES; ++i) {
    // All fetches are spawned before the first get(), so they can overlap.
    running.push_back(boost::asio::co_spawn(
        runtime.executor(), source->fetch("AAPL", market::Range::D1, market::Interval::M1),
        boost::asio::use_future));
  }
  for (auto& fetch : running) ASSERT_TRUE(fetch.get().has_value());
  auto candles = source->history().candles("AAPL");
  ASSERT_EQ(candles.size(), static_cast<std::size_t>(FETCHES));
  // The set drops repeated times, so equal sizes mean that no time was recorded twice.
  std::set<std::int64_t> times;
  for (const auto& candle : candles) times.insert(candle.time);
  EXPECT_EQ(times.size(), candles.size());
}

TEST(FinnhubQuoteHistory, KeepsTheNewest600) {
  QuoteHistory history;
  std::vector<market::Candle> candles;
  // One more than the capacity: recording time 601 pushes out time 1, leaving 2 to 601.
  for (int t = 1; t <= 601; ++t) candles = history.record("AAPL", t, t * 1.0);
  ASSERT_EQ(candles.size(), QuoteHistory::CAPACITY);
  EXPECT_EQ(candles.front().time, 2);
  EXPECT_EQ(candles.back().time, 601);
  // A repeated time at the cap replaces instead of dropping another one.
  candles = history.record("AAPL", 601, 7.0);
  ASSERT_EQ(candles.size(), 600u);
  EXPECT_EQ(candles.front().time, 2);
  EXPECT_EQ(candles.back().close, 7.0);
  EXPECT_EQ(history.candles("AAPL"), candles);
}

TEST(FinnhubQuoteHistory, AQuoteTimeNoClockHoldsAddsNoBar) {
  QuoteHistory history;
  history.record("AAPL", 100, 1.0);
  // Each of these times is refused: record() returns the list as it was, with the bar at 100 still
  // priced 1 and not 2.
  for (std::int64_t t : {std::numeric_limits<std::int64_t>::max(), std::int64_t{9223372036},
                         std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(history.record("AAPL", t, 2.0),
              (std::vector<market::Candle>{market::Candle{100, 1, 1, 1, 1, std::nullopt}}))
        << t;
  }
}

TEST(FinnhubSource, UsesTheDefaultBaseUrlWhenTheVariableIsBlank) {
  testing_support::ScopedEnv env;
  // A lone space counts as not set.
  env.set("FINNHUB_API_URL", " ");
  auto made = Finnhub::create("key");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ((*made)->base(), "https://finnhub.io");
  EXPECT_EQ((*made)->name(), "finnhub");
}

}  // namespace
