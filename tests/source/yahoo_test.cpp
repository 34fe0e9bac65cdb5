/*
 * Follows a Yahoo chart reply from its JSON text to ticker data, and then the whole fetch over
 * HTTP. The mapping tests pass a body through map_text(), without a network, and check the
 * candles, the price, the previous close and the error texts. The fetch tests point YAHOO_API_URL
 * at a local server, which records the request and answers with the status and body set by the
 * test. The last ones use an address where nothing answers and replies that break off, to tell
 * failures of the transfer from failures of the content.
 */
#include "source/yahoo.hpp"

#include <gtest/gtest.h>

#include "async/block_on.hpp"
#include "support/env.hpp"
#include "support/fake_server.hpp"
#include "support/raw_server.hpp"

using testing_support::FakeServer;
using testing_support::read_fixture;
using testing_support::ScopedEnv;

namespace {

// Takes the same steps for each body: parse the text, decode the chart reply, map it to ticker
// data. The first step that fails supplies the error, so a test can tell broken JSON from a
// missing field and from a chart without prices.
util::Result<market::TickerData> map_text(const std::string& body,
                                          market::Interval interval = market::Interval::M5) {
  auto document = util::json::parse(body);
  if (!document) return std::unexpected(document.error());
  std::function<source::yahoo::ChartResponse(const util::json::Value&)> reader =
      source::yahoo::read_chart_response;
  // The name given here ends up in the error text, as in "bad JSON from yahoo: missing field
  // `chart`".
  auto response =
      source::http::decode_as<source::yahoo::ChartResponse>(document->root(), "yahoo", reader);
  if (!response) return std::unexpected(response.error());
  return source::yahoo::to_ticker_data(*response, interval);
}

// A reply with one result; `meta` and `quote` are spliced in as JSON text.
std::string reply(const std::string& meta, const std::string& timestamps,
                  const std::string& quote) {
  // The pieces have to bring their own commas: meta starts with one because it follows the symbol,
  // and timestamps ends with one because the indicators come next. Both may be left empty.
  return R"({"chart":{"result":[{"meta":{"symbol":"AAPL")" + meta + R"(},)" + timestamps +
         R"("indicators":{"quote":[)" + quote + R"(]}}],"error":null}})";
}

}  // namespace

// The close decides whether a bar exists: the one at 20 has none and is dropped. Other missing
// prices take the bar's close, so the open at 10 becomes 1.0 and the low at 30 becomes 3.0. A
// missing volume stays missing, as no other value could stand for it.
TEST(YahooMapping, CandlesSkipMissingClosesAndFillMissingPrices) {
  auto data = map_text(reply(R"(,"regularMarketPrice":5)", R"("timestamp":[10,20,30],)",
                             R"({"open":[null,2,2.5],"high":[1.5,null,3.5],"low":[0.5,null,null],)"
                             R"("close":[1.0,null,3.0],"volume":[100,200,null]})"));
  ASSERT_TRUE(data) << data.error().full_text();
  ASSERT_EQ(data->candles.size(), 2u);
  EXPECT_EQ(data->candles[0], (market::Candle{10, 1.0, 1.5, 0.5, 1.0, 100.0}));
  EXPECT_EQ(data->candles[1], (market::Candle{30, 2.5, 3.5, 3.0, 3.0, std::nullopt}));
  EXPECT_EQ(data->quote.price, 5.0);
}

// A chart subtracts and extrapolates bar times; near the 64-bit ends that wrapped into garbage.
TEST(YahooMapping, BarsWithTimesNoClockHoldsAreSkipped) {
  // Six bars, of which the two in the middle, with closes 3 and 4, are kept. Their times,
  // 9223372035 seconds before and after zero, are the last accepted on either side; one second
  // further out is already skipped. 2^63 nanoseconds are about 9223372036.85 seconds.
  auto data = map_text(reply(R"(,"regularMarketPrice":5)",
                             R"("timestamp":[-9223372036854775808,-9223372036,-9223372035,)"
                             R"(9223372035,9223372036,9223372036854775807],)",
                             R"({"close":[1,2,3,4,5,6]})"));
  ASSERT_TRUE(data) << data.error().full_text();
  ASSERT_EQ(data->candles.size(), 2u);
  EXPECT_EQ(data->candles[0].time, -9223372035);
  EXPECT_EQ(data->candles[1].time, 9223372035);
}

// Three times but two closes: the bar at 30 has no close and is dropped, with no reading past the
// end of the shorter list. Without the other series, open, high and low equal the close.
TEST(YahooMapping, ShortCloseListAndMissingSeries) {
  auto data = map_text(
      reply(R"(,"regularMarketPrice":5)", R"("timestamp":[10,20,30],)", R"({"close":[1.0,2.0]})"));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->candles.size(), 2u);
  EXPECT_EQ(data->candles[1], (market::Candle{20, 2.0, 2.0, 2.0, 2.0, std::nullopt}));
}

// The price is the market price, or else the last close. For the previous close, previousClose
// comes first. Without it a daily chart uses the close before the last, 10.0 here, in preference
// to chartPreviousClose, while the five minute chart takes chartPreviousClose, 9. If none of these
// is given, it stays empty.
TEST(YahooMapping, PriceAndPreviousCloseFallbacks) {
  struct Case {
    const char* name;
    std::string meta;
    market::Interval interval;
    std::optional<double> price;
    std::optional<double> prev_close;
  };
  const std::string two_bars = R"("timestamp":[10,20],)";
  const std::string closes = R"({"close":[10.0,11.0]})";
  const Case cases[] = {
      {"price from last close", R"(,"chartPreviousClose":9)", market::Interval::M5, 11.0, 9.0},
      {"daily uses second-to-last close", R"(,"chartPreviousClose":9)", market::Interval::D1, 11.0,
       10.0},
      {"previousClose wins", R"(,"previousClose":8,"chartPreviousClose":9)", market::Interval::D1,
       11.0, 8.0},
      {"market price wins", R"(,"regularMarketPrice":12)", market::Interval::M5, 12.0,
       std::nullopt},
  };
  for (const auto& c : cases) {
    auto data = map_text(reply(c.meta, two_bars, closes), c.interval);
    ASSERT_TRUE(data) << c.name;
    EXPECT_EQ(data->quote.price, c.price) << c.name;
    EXPECT_EQ(data->quote.prev_close, c.prev_close) << c.name;
  }
}

// An error in the reply wins even when a usable result stands beside it. Its text is the code, a
// colon and the description, so a description alone reads ": gone".
TEST(YahooMapping, Failures) {
  struct Case {
    const char* name;
    std::string body;
    std::string message;
  };
  const Case cases[] = {
      {"no price at all", reply("", "", "{}"), "no price data"},
      {"error wins over result",
       R"({"chart":{"result":[{"meta":{"symbol":"A","regularMarketPrice":1},"indicators":{"quote":[]}}],)"
       R"("error":{"code":"Not Found","description":"No data found"}}})",
       "Not Found: No data found"},
      {"description alone", R"({"chart":{"error":{"description":"gone"}}})", ": gone"},
      {"null result", R"({"chart":{"result":null,"error":null}})", "empty chart result"},
      {"empty result", R"({"chart":{"result":[]}})", "empty chart result"},
      {"meta without symbol", R"({"chart":{"result":[{"meta":{},"indicators":{"quote":[]}}]}})",
       "bad JSON from yahoo: missing field `symbol`"},
      {"string price", reply(R"(,"regularMarketPrice":"1")", "", "{}"), "bad JSON from yahoo"},
      {"no chart", R"({"finance":{}})", "bad JSON from yahoo: missing field `chart`"},
  };
  for (const auto& c : cases) {
    auto data = map_text(c.body);
    ASSERT_FALSE(data) << c.name;
    // Compares just the beginning, since for some cases, such as the price given as a string, the
    // text goes on with details that are not written out in the table.
    EXPECT_EQ(data.error().full_text().substr(0, c.message.size()), c.message) << c.name;
  }
}

// The interval matters to the mapping as well as the request, because daily charts find the
// previous close by another rule. Two of the replies have no bars at all and still give a quote: a
// chart without candles is no failure as long as a price is known.
TEST(YahooMapping, RealRecordedReplies) {
  struct Case {
    const char* file;
    market::Interval interval;
    const char* symbol;
    double price;
    std::optional<double> prev_close;
    std::size_t candles;
  };
  const Case cases[] = {
      {"yahoo-chart-AAPL-1d-2020-08-31-to-2020-11-07.json", market::Interval::D1, "AAPL", 160.55,
       119.02999877929688, 49},
      {"yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json", market::Interval::D1, "AAPL", 227.55,
       229.0399932861328, 10},
      {"yahoo-chart-AAPL-1h-empty-range.json", market::Interval::M60, "AAPL", 132.54, 131.46, 0},
      {"yahoo-chart-AAPL-1m-weekend-no-bars.json", market::Interval::M1, "AAPL", 244.87, 244.47, 0},
      {"yahoo-chart-BTC-USD-1d-2020-01-01-to-01-03.json", market::Interval::D1, "BTC-USD", 84613.16,
       6985.47021484375, 3},
      {"yahoo-chart-TNX-1d-5m.json", market::Interval::M5, "^TNX", 4.275, 4.227, 15},
      {"yahoo-chart-TSLA-30m-2021-11-22-prepost.json", market::Interval::M30, "TSLA", 1156.87,
       1137.06, 30},
      // The middle bar is all null and is dropped.
      {"yahoo-chart-WSU.DE-1d-2023-08-04-to-08-09-nulls.json", market::Interval::D1, "WSU.DE",
       33.35, 34.45000076293945, 2},
  };
  for (const auto& c : cases) {
    auto data = map_text(read_fixture(std::string("real/") + c.file), c.interval);
    ASSERT_TRUE(data) << c.file << ": " << data.error().full_text();
    EXPECT_EQ(data->quote.symbol, c.symbol) << c.file;
    EXPECT_DOUBLE_EQ(data->quote.price, c.price) << c.file;
    EXPECT_EQ(data->quote.prev_close, c.prev_close) << c.file;
    EXPECT_EQ(data->candles.size(), c.candles) << c.file;
    // Starts at 1, so charts with no candle or one pass without a comparison. Strictly rising
    // times also rule out duplicates.
    for (std::size_t i = 1; i < data->candles.size(); ++i) {
      EXPECT_LT(data->candles[i - 1].time, data->candles[i].time) << c.file;
    }
  }
  // No price anywhere, null currency.
  auto none = map_text(read_fixture("real/yahoo-chart-CAPIO.ST-no-data-null-currency.json"));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().full_text(), "no price data");
  // The recorded file holds just the error member, so it is wrapped into a full reply here.
  auto error = map_text(R"({"chart":{"result":null,"error":)" +
                        read_fixture("real/yahoo-chart-error-member-notfound.json") + "}}");
  ASSERT_FALSE(error);
  EXPECT_EQ(error.error().full_text(), "Not Found: No data found, symbol may be delisted");
}

// For a failed request the text is built from the status and its standard phrase, followed by a
// message if the body has one at the top level. The code nested under chart is not used for it,
// and a body that is not JSON adds nothing.
TEST(YahooErrorMessage, StatusWithAndWithoutMessage) {
  EXPECT_EQ(source::yahoo::error_message(
                404, R"({"chart":{"result":null,"error":{"code":"Not Found"}}})"),
            "yahoo API 404 Not Found");
  EXPECT_EQ(source::yahoo::error_message(500, R"({"message":"boom"})"),
            "yahoo API 500 Internal Server Error: boom");
  EXPECT_EQ(source::yahoo::error_message(502, "<html>bad gateway</html>"),
            "yahoo API 502 Bad Gateway");
}

// Runs a local server in place of Yahoo. A test sets body, and status if it is not 200, before it
// calls fetch(), and reads the recorded requests afterwards. The server is declared after the
// mutex, the lists and the reply, so it is destroyed before the data its handler uses.
class YahooFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.server.Get(R"(/v8/finance/chart/(.*))",
                    [this](const httplib::Request& q, httplib::Response& r) {
                      // The handler runs on a thread of the server, so the recorded requests are
                      // written under the lock.
                      std::lock_guard lock(mutex);
                      targets.push_back(q.target);
                      agents.push_back(q.get_header_value("User-Agent"));
                      r.status = status;
                      r.set_content(body, "application/json");
                    });
    fake.start();
    // The address is asked for after the start and set before fetch() makes its source, so the
    // request goes to this server.
    env.set("YAHOO_API_URL", fake.url());
  }

  util::Result<market::TickerData> fetch(const std::string& symbol, market::Range range,
                                         market::Interval interval) {
    auto source = source::yahoo::make();
    // An ASSERT cannot be used here: it returns without a value, and this function has to return a
    // result.
    EXPECT_TRUE(source);
    return async::block_on(runtime, (*source)->fetch(symbol, range, interval));
  }

  std::mutex mutex;
  std::vector<std::string> targets, agents;
  int status = 200;
  std::string body;
  FakeServer fake;
  ScopedEnv env;
  async::Runtime runtime{2};
};

TEST_F(YahooFetch, RequestsTheChartWithRangeAndIntervalAndTheBrowserAgent) {
  // The server gives this recording to any request, so it need not match the range and interval
  // asked for below. They are checked in the address alone.
  body = read_fixture("real/yahoo-chart-TNX-1d-5m.json");
  auto data = fetch("^TNX", market::Range::D5, market::Interval::M15);
  ASSERT_TRUE(data) << data.error().full_text();
  EXPECT_EQ(data->quote.symbol, "^TNX");
  // One fetch must send one request. The assertion also keeps the reads of the first entries
  // within the lists.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], "/v8/finance/chart/%5ETNX?range=5d&interval=15m");
  EXPECT_EQ(agents[0], source::yahoo::USER_AGENT);
}

TEST_F(YahooFetch, SymbolStaysOnePathSegment) {
  body = read_fixture("real/yahoo-chart-TNX-1d-5m.json");
  ASSERT_TRUE(fetch("A/B?x#y", market::Range::D1, market::Interval::M1));
  ASSERT_EQ(targets.size(), 1u);
  // The slash, question mark and hash of the symbol arrive as %2F, %3F and %23. Left as they are,
  // the slash would begin another path segment, the question mark would start the query and the
  // hash would cut the address short.
  EXPECT_EQ(targets[0], "/v8/finance/chart/A%2FB%3Fx%23y?range=1d&interval=1m");
}

TEST_F(YahooFetch, StatusAndBodyFailures) {
  status = 404;
  body = R"({"chart":{"result":null,"error":{"code":"Not Found","description":"x"}}})";
  auto missing = fetch("NOPE", market::Range::D1, market::Interval::M5);
  ASSERT_FALSE(missing);
  // The description "x" inside the chart error does not appear: on a failed status the reply is
  // not mapped as a chart.
  EXPECT_EQ(missing.error().full_text(), "yahoo API 404 Not Found");

  status = 200;
  body = "not json";
  auto garbled = fetch("AAPL", market::Range::D1, market::Interval::M5);
  ASSERT_FALSE(garbled);
  EXPECT_EQ(garbled.error().message(), "bad JSON from yahoo");
  // message() is the outer text alone. What the parser objected to is kept as the cause, so it
  // must be present.
  ASSERT_NE(garbled.error().cause(), nullptr);
}

TEST(YahooTransport, UnreachableServerIsRequestFailed) {
  ScopedEnv env;
  // Nothing is expected to listen on this port, so the connection fails before there is any
  // status. That is reported as "request failed", with the reason as its cause.
  env.set("YAHOO_API_URL", "http://127.0.0.1:1");
  async::Runtime runtime(2);
  auto source = source::yahoo::make();
  ASSERT_TRUE(source);
  auto data =
      async::block_on(runtime, (*source)->fetch("AAPL", market::Range::D1, market::Interval::M5));
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error().message(), "request failed");
  ASSERT_NE(data.error().cause(), nullptr);
}

// A body that breaks off after the status cannot be read: bad JSON on a success, and no message
// taken from it on a failure.
TEST(YahooTransport, BodiesCutShortAreReadingFailures) {
  struct Case {
    std::string reply;
    std::string text;
  };
  // The first body has 9 of the 100 bytes announced, which leaves the 91 in the message. The
  // second holds a complete JSON object with a message, but the transfer was cut short, so "gone"
  // must not be used.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"chart\":",
       "bad JSON from yahoo: transfer closed with 91 bytes remaining to read"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 100\r\n\r\n{\"message\":\"gone\"}",
       "yahoo API 404 Not Found"},
  };
  async::Runtime runtime(2);
  for (const auto& c : cases) {
    testing_support::RawServer raw(c.reply);
    ScopedEnv env;
    // Each case has a server of its own, so the address is set again before the source is made.
    env.set("YAHOO_API_URL", raw.url());
    auto source = source::yahoo::make();
    ASSERT_TRUE(source);
    auto data =
        async::block_on(runtime, (*source)->fetch("AAPL", market::Range::D1, market::Interval::M5));
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().full_text(), c.text);
  }
}
