/*
 * Runs the Alpaca source against a local HTTP server and checks both the requests it sends and
 * what it makes of the replies. SetUp binds four routes to Reply members, so a test changes an
 * answer by assigning to the member before it calls fetch. The handlers record each request under
 * a mutex, and request_to, paths and query_of read that record back. Each fetch makes a new
 * source, so changes to the environment have to come before it. The last test needs no server and
 * checks which keys are accepted.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "async/block_on.hpp"
#include "source/alpaca.hpp"
#include "source/alpaca_time.hpp"
#include "support/env.hpp"
#include "support/fake_server.hpp"

using namespace std::chrono_literals;
using testing_support::read_fixture;

namespace {

struct Reply {
  int status = 200;
  std::string body;
};

// A market data server whose four endpoints answer with replies the test sets.
class AlpacaSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `(.+)` matches slashes too, which the test with the symbol "A/B?C#D" relies on.
    serve("/v2/stocks/(.+)/snapshot", stock_snapshot);
    serve("/v2/stocks/(.+)/bars", stock_bars);
    serve("/v1beta3/crypto/us/snapshots", crypto_snapshots);
    serve("/v1beta3/crypto/us/bars", crypto_bars);
    server.start();
    // ALPACA_FEED is cleared so that a value from the developer's shell cannot replace the "iex"
    // that the tests expect.
    env.set("ALPACA_DATA_URL", server.url()).unset("ALPACA_FEED");
  }

  // The handler keeps a reference to `reply` and reads it at each request, so a later assignment
  // takes effect without registering the route again. Whatever is passed here must therefore live
  // as long as the handlers can run.
  void serve(const std::string& pattern, Reply& reply) {
    server.server.Get(pattern,
                      [this, &reply](const httplib::Request& request, httplib::Response& response) {
                        {
                          // Guards the record alone. The reply is read outside the lock, so assign
                          // it before a fetch, not during one.
                          std::lock_guard lock(mutex);
                          requests.push_back(request);
                        }
                        response.status = reply.status;
                        response.set_content(reply.body, "application/json");
                      });
  }

  // Returns the concrete class, whose feed() and base() some tests inspect. A failed creation
  // throws, which ends the test with the error's text.
  std::shared_ptr<const source::alpaca::Alpaca> make_source() {
    auto made = source::alpaca::Alpaca::create("key-id", "secret");
    if (!made) throw std::runtime_error(made.error().full_text());
    return *made;
  }

  util::Result<market::TickerData> fetch(const std::string& symbol,
                                         market::Range range = market::Range::D5,
                                         market::Interval interval = market::Interval::M15) {
    // The local pointer keeps the source alive until block_on has returned the result.
    auto alpaca = make_source();
    return async::block_on(runtime, alpaca->fetch(symbol, range, interval));
  }

  // Gives the first recorded request whose path begins with `path_start`. The reference points
  // into `requests`, so it is good only until the next request is recorded or the list is cleared;
  // take what you need from it before another fetch.
  const httplib::Request& request_to(const std::string& path_start) {
    std::lock_guard lock(mutex);
    for (const auto& request : requests) {
      if (request.path.starts_with(path_start)) return request;
    }
    throw std::runtime_error("no request to " + path_start);
  }

  std::vector<std::string> paths() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& request : requests) out.push_back(request.path);
    // The two requests of a fetch may arrive in either order; sorting gives the tests a fixed one
    // to compare with.
    std::sort(out.begin(), out.end());
    return out;
  }

  // These defaults make both a stock and a crypto fetch succeed, so a test replaces only the reply
  // it is about.
  Reply stock_snapshot{200, read_fixture("real/alpaca-stock-snapshot-AAPL-iex-2026-11-17.json")};
  Reply stock_bars{200, read_fixture("real/alpaca-stock-bars-AAPL-1Day-iex-page1.json")};
  Reply crypto_snapshots{
      200, read_fixture("real/alpaca-crypto-snapshots-BTC-USD-ETH-USD-2026-11-09.json")};
  Reply crypto_bars{200, read_fixture("real/alpaca-crypto-bars-BTC-USD-1Hour-2024-03-04.json")};

  testing_support::ScopedEnv env;
  async::Runtime runtime{2};
  testing_support::FakeServer server;
  std::mutex mutex;
  std::vector<httplib::Request> requests;
};

// As a map the parameters compare equal whatever their order in the URL. If a key were repeated,
// emplace would keep one value and the repetition would not show.
std::map<std::string, std::string> query_of(const httplib::Request& request) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : request.params) out.emplace(key, value);
  return out;
}

TEST_F(AlpacaSourceTest, StockFetchSendsBothRequestsWithKeysAndMapsTheReplies) {
  auto data = fetch("AAPL", market::Range::D5, market::Interval::M15);
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  EXPECT_EQ(data->quote.symbol, "AAPL");
  EXPECT_EQ(data->quote.currency, "USD");
  ASSERT_EQ(data->candles.size(), 2u);
  EXPECT_LT(data->candles[0].time, data->candles[1].time);

  const auto& snapshot = request_to("/v2/stocks/AAPL/snapshot");
  // Comparing the whole map also proves that no other parameter was sent.
  EXPECT_EQ(query_of(snapshot), (std::map<std::string, std::string>{{"feed", "iex"}}));
  EXPECT_EQ(snapshot.get_header_value("APCA-API-KEY-ID"), "key-id");
  EXPECT_EQ(snapshot.get_header_value("APCA-API-SECRET-KEY"), "secret");
  EXPECT_EQ(snapshot.get_header_value("User-Agent"), "ostrel-tui/0.11.0");

  auto bars = query_of(request_to("/v2/stocks/AAPL/bars"));
  // If the parameter were missing, the lookup would give an empty string, which does not parse,
  // and the assertion below would fail.
  auto start = source::alpaca::parse_rfc3339(bars["start"]);
  ASSERT_TRUE(start.has_value()) << bars["start"];
  // 604800 seconds are 7 days of 86400, so the five-day range is expected to start a full week
  // back.
  auto expected_start = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count() -
                        604800;
  // The source took its own reading of the clock a little earlier, hence the tolerance of 120
  // seconds.
  EXPECT_NEAR(static_cast<double>(*start), static_cast<double>(expected_start), 120);
  // The start changes with every run; with it gone, the rest can be compared exactly.
  bars.erase("start");
  EXPECT_EQ(bars, (std::map<std::string, std::string>{{"timeframe", "15Min"},
                                                      {"limit", "10000"},
                                                      {"sort", "desc"},
                                                      {"adjustment", "split"},
                                                      {"feed", "iex"}}));
}

TEST_F(AlpacaSourceTest, TheRealIexSnapshotGivesTheLatestTradeAndPreviousClose) {
  auto data = fetch("AAPL");
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  // The expected numbers are read from the same body the server sent, so a newer fixture needs no
  // edits here.
  auto snapshot = util::json::parse(stock_snapshot.body);
  ASSERT_TRUE(snapshot);
  const auto root = snapshot->root();
  EXPECT_DOUBLE_EQ(data->quote.price, root.find("latestTrade")->find("p")->number());
  EXPECT_DOUBLE_EQ(*data->quote.prev_close, root.find("prevDailyBar")->find("c")->number());
}

TEST_F(AlpacaSourceTest, CryptoFetchAsksForThePairWithoutFeedOrAdjustment) {
  auto data = fetch("BTC-USD", market::Range::D1, market::Interval::M60);
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  EXPECT_EQ(data->quote.symbol, "BTC-USD");
  EXPECT_EQ(data->quote.currency, "USD");
  EXPECT_FALSE(data->candles.empty());
  EXPECT_EQ(data->candles.front().time, 1709510400);  // 2024-03-04T00:00:00Z

  // The symbol is sent as "BTC/USD" while the quote above keeps "BTC-USD". The exact comparison
  // also shows that the stock parameters, feed and adjustment, are left out.
  EXPECT_EQ(query_of(request_to("/v1beta3/crypto/us/snapshots")),
            (std::map<std::string, std::string>{{"symbols", "BTC/USD"}}));
  auto bars = query_of(request_to("/v1beta3/crypto/us/bars"));
  bars.erase("start");
  EXPECT_EQ(
      bars,
      (std::map<std::string, std::string>{
          {"symbols", "BTC/USD"}, {"timeframe", "1Hour"}, {"limit", "10000"}, {"sort", "desc"}}));
}

TEST_F(AlpacaSourceTest, OnlyAnUpperCaseUsdSuffixAfterANameMakesACryptoPair) {
  // Three near misses: nothing before the suffix, a suffix in lower case, and a longer one that
  // merely begins with it. They must be treated as stock symbols.
  for (const std::string symbol : {"-USD", "btc-usd", "BTC-USDT"}) {
    // Without this, paths() would also return the requests of the symbols before.
    requests.clear();
    fetch(symbol);
    for (const auto& path : paths())
      EXPECT_TRUE(path.starts_with("/v2/stocks/")) << symbol << " " << path;
  }
  requests.clear();
  // A single letter before the suffix is enough to make a pair.
  fetch("X-USD");
  EXPECT_EQ(query_of(request_to("/v1beta3/crypto/us/snapshots"))["symbols"], "X/USD");
}

TEST_F(AlpacaSourceTest, SymbolsStayOnePathSegment) {
  // Left unescaped, the "?" would start the query and the "#" a fragment, so the server would see
  // a shorter path.
  auto data = fetch("A/B?C#D");
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  // The server decodes the path: the whole symbol arrives between the two slashes it belongs in.
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/v2/stocks/A/B?C#D/bars", "/v2/stocks/A/B?C#D/snapshot"}));
  // The one parameter is the feed; nothing of the symbol spilled over into the query.
  EXPECT_EQ(query_of(request_to("/v2/stocks/A/B?C#D/snapshot")).size(), 1u);
}

TEST_F(AlpacaSourceTest, TheTwoRequestsAreInFlightTogether) {
  std::mutex gate_mutex;
  std::condition_variable gate;
  int arrived = 0;
  // Each handler waits for the other one; sequential requests would time out the wait.
  auto meet = [&] {
    std::unique_lock lock(gate_mutex);
    ++arrived;
    gate.notify_all();
    // Waiting releases the lock, so the second handler can enter, raise `arrived` to 2 and wake
    // the first. If it does not come within 8 seconds, the result is false.
    return gate.wait_for(lock, 8s, [&] { return arrived == 2; });
  };
  bool snapshot_met = false;
  bool bars_met = false;
  // A second server, since the fixture's routes answer at once. It is declared after the variables
  // its handlers capture by reference and so is destroyed before them.
  testing_support::FakeServer meeting;
  meeting.server.Get("/v2/stocks/AAPL/snapshot",
                     [&](const httplib::Request&, httplib::Response& r) {
                       snapshot_met = meet();
                       r.set_content(stock_snapshot.body, "application/json");
                     });
  meeting.server.Get("/v2/stocks/AAPL/bars", [&](const httplib::Request&, httplib::Response& r) {
    bars_met = meet();
    r.set_content(stock_bars.body, "application/json");
  });
  meeting.start();
  // Replaces the address set in SetUp and has to come before fetch, which makes the source.
  env.set("ALPACA_DATA_URL", meeting.url());
  auto data = fetch("AAPL");
  ASSERT_TRUE(data.has_value()) << data.error().full_text();
  EXPECT_TRUE(snapshot_met);
  EXPECT_TRUE(bars_met);
}

// The two replies of one fetch and the error they must lead to. The stock test takes `expected` as
// the beginning of the text, the crypto test as all of it.
struct PrecedenceCase {
  std::string name;
  Reply snapshot;
  Reply bars;
  std::string expected;
};

// A previous close alone is not a price, so this reply has status 200 and still gives no quote.
const Reply NO_PRICE{200, R"({"prevDailyBar":{"c":1.0}})"};
const Reply BARS{200, R"({"bars":[{"t":"2024-03-04T00:00:00Z","c":2.0}]})"};
const Reply BROKEN{500, R"({"message":"bars are broken"})"};
const Reply LIMITED{429, ""};
const std::string RATE_LIMIT =
    "Alpaca rate limit hit (200 req/min on the free plan), raise --every or drop tickers";

TEST_F(AlpacaSourceTest, StockFailuresTakePrecedenceInOrder) {
  // The first two rows fail on both sides, which shows whose error wins. The third row copies
  // `stock_snapshot` here, before the loop overwrites that member.
  const std::vector<PrecedenceCase> cases{
      {"snapshot failure first", LIMITED, BROKEN, RATE_LIMIT},
      {"then a missing price", NO_PRICE, BROKEN, "no data for 'AAPL' (unknown symbol?)"},
      {"then the bars failure", stock_snapshot, BROKEN,
       "Alpaca API 500 Internal Server Error: bars are broken"},
      {"a malformed snapshot", Reply{200, R"({"latestTrade":{"p":"x"}})"}, BARS,
       "bad JSON from alpaca: "},
  };
  for (const auto& c : cases) {
    stock_snapshot = c.snapshot;
    stock_bars = c.bars;
    auto data = fetch("AAPL");
    ASSERT_FALSE(data.has_value()) << c.name;
    // Only the beginning is compared, because the malformed reply's message goes on after the
    // colon with details not fixed here.
    EXPECT_TRUE(data.error().full_text().starts_with(c.expected))
        << c.name << ": " << data.error().full_text();
  }
}

TEST_F(AlpacaSourceTest, CryptoFailuresTakePrecedenceInOrder) {
  // It does hold a price, but for another pair, which must not be used for BTC-USD.
  const Reply other_pair{200, R"({"snapshots":{"ETH/USD":{"latestTrade":{"p":1.0}}}})"};
  const Reply pair_without_price{200, R"({"snapshots":{"BTC/USD":{"prevDailyBar":{"c":1.0}}}})"};
  const Reply pair_bars{200, R"({"bars":{"BTC/USD":[{"t":"2024-03-04T00:00:00Z","c":2.0}]}})"};
  // The order differs from stocks in one place. A pair missing from the snapshots still wins over
  // a bars failure, but a pair that is there without a price does not: with broken bars the 500 is
  // reported, and only with good bars does the missing price show.
  const std::vector<PrecedenceCase> cases{
      {"snapshots failure first", LIMITED, BROKEN, RATE_LIMIT},
      {"then a missing pair", other_pair, BROKEN, "no data for 'BTC-USD' (unknown symbol?)"},
      {"no snapshots member", Reply{200, "{}"}, pair_bars,
       "no data for 'BTC-USD' (unknown symbol?)"},
      {"then the bars failure", pair_without_price, BROKEN,
       "Alpaca API 500 Internal Server Error: bars are broken"},
      {"then a missing price", pair_without_price, pair_bars,
       "no data for 'BTC-USD' (unknown symbol?)"},
  };
  for (const auto& c : cases) {
    crypto_snapshots = c.snapshot;
    crypto_bars = c.bars;
    auto data = fetch("BTC-USD");
    ASSERT_FALSE(data.has_value()) << c.name;
    EXPECT_EQ(data.error().full_text(), c.expected) << c.name;
  }
}

TEST_F(AlpacaSourceTest, MissingBarsGiveAQuoteWithoutCandles) {
  stock_bars =
      Reply{200, read_fixture("real/alpaca-stock-bars-AAPL-empty-bars-null-sdk-test.json")};
  auto stock = fetch("AAPL");
  ASSERT_TRUE(stock.has_value()) << stock.error().full_text();
  EXPECT_TRUE(stock->candles.empty());

  // The bars belong to another pair. They must not be taken for BTC-USD, and their absence is no
  // error, unlike a pair missing from the snapshots.
  crypto_bars = Reply{200, R"({"bars":{"ETH/USD":[{"t":"2024-03-04T00:00:00Z","c":2.0}]}})"};
  auto crypto = fetch("BTC-USD");
  ASSERT_TRUE(crypto.has_value()) << crypto.error().full_text();
  EXPECT_TRUE(crypto->candles.empty());
}

TEST_F(AlpacaSourceTest, TheSubscriptionReplyKeepsItsMessage) {
  // A 403 otherwise means bad keys; the message in the body has to survive the whole fetch to give
  // the better hint.
  stock_snapshot = Reply{403, read_fixture("real/alpaca-error-403-sip-subscription.json")};
  auto data = fetch("AAPL");
  ASSERT_FALSE(data.has_value());
  EXPECT_EQ(
      data.error().full_text(),
      "subscription does not permit querying recent SIP data (free plan uses ALPACA_FEED=iex)");
}

TEST_F(AlpacaSourceTest, TheFeedComesFromTheEnvironmentUnlessBlank) {
  // Spaces and tabs count as not set, so the default feed applies.
  env.set("ALPACA_FEED", " \t");
  EXPECT_EQ(make_source()->feed(), "iex");
  env.set("ALPACA_FEED", "sip");
  // The result is ignored here; what matters is that both requests carry the feed.
  fetch("AAPL");
  EXPECT_EQ(query_of(request_to("/v2/stocks/AAPL/snapshot"))["feed"], "sip");
  EXPECT_EQ(query_of(request_to("/v2/stocks/AAPL/bars"))["feed"], "sip");
}

TEST_F(AlpacaSourceTest, TheBaseUrlFallsBackWhenTheVariableIsBlank) {
  env.set("ALPACA_DATA_URL", "  ");
  EXPECT_EQ(make_source()->base(), "https://data.alpaca.markets");
  env.unset("ALPACA_DATA_URL");
  EXPECT_EQ(make_source()->base(), "https://data.alpaca.markets");
}

TEST_F(AlpacaSourceTest, AnUnreachableServerIsARequestFailureWithItsCause) {
  // Counts on nothing listening on port 1 of the local machine, so that the connection fails.
  env.set("ALPACA_DATA_URL", "http://127.0.0.1:1");
  auto data = fetch("AAPL");
  ASSERT_FALSE(data.has_value());
  EXPECT_EQ(data.error().message(), "request failed");
  // message() is the outer text alone; the reason for the failure is kept as the cause.
  ASSERT_NE(data.error().cause(), nullptr);
}

TEST(AlpacaKeys, MustBeValidHeaderValues) {
  struct Case {
    std::string key_id;
    std::string secret;
    std::optional<std::string> error;
  };
  // Keys are sent as header values, where a line break would end the header and start another. The
  // explicit length 4 keeps the NUL, at which a plain literal would be cut off. The 0x7F literal
  // is split because the "c" after it would be read as another hex digit. The last row shows what
  // is allowed: a tab, and bytes above 0x7F.
  const std::vector<Case> cases{
      {"kid\nX-Injected: 1", "s3cr", "invalid Alpaca key id"},
      {std::string("kid\0", 4), "s3cr", "invalid Alpaca key id"},
      {"kid",
       "s3\x7f"
       "cr",
       "invalid Alpaca secret"},
      {"kid", "s3\rcr", "invalid Alpaca secret"},
      {"kid\twith tab", "s3cr\xc3\xa9", std::nullopt},
  };
  for (const auto& c : cases) {
    auto made = source::alpaca::make(c.key_id, c.secret);
    if (!c.error) {
      ASSERT_TRUE(made.has_value()) << made.error().full_text();
      EXPECT_EQ((*made)->name(), "alpaca");
      continue;
    }
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().message(), *c.error);
    ASSERT_NE(made.error().cause(), nullptr);
    // The keys are secret: the message says what is wrong, never what the value was.
    EXPECT_EQ(made.error().full_text().find(c.key_id), std::string::npos);
    // Both halves of the pair are searched for, the valid one too, so a test key must not be text
    // that the message contains: "kid" does not occur in "invalid Alpaca key id".
    EXPECT_EQ(made.error().full_text().find(c.secret), std::string::npos);
  }
}

}  // namespace
