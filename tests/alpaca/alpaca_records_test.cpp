/*
 * Checks how Alpaca replies become quotes, candles and error messages, without a server. Fixture
 * files and inline JSON go through read_text into plain records, which quote_from_snapshot and
 * candles_from_desc turn into market types. Other tests build the records by hand to reach a
 * single rule. The last group covers time frame names, RFC 3339 parsing and the start time of a
 * range.
 */
#include "source/alpaca_records.hpp"

#include <gtest/gtest.h>

#include "source/alpaca_time.hpp"
#include "support/env.hpp"

using namespace source::alpaca;
using testing_support::read_fixture;

namespace {

// Parses `text` and reads it with a record reader, as the source does.
template <class T>
T read_text(T (*read)(const util::json::Value&), const std::string& text) {
  // Text that does not parse throws a plain runtime_error, so it is not mistaken for the
  // DecodeError that a reader throws on a member of the wrong type.
  auto document = util::json::parse(text);
  if (!document) throw std::runtime_error(document.error().full_text());
  return read(document->root());
}

const std::string KEY_MESSAGE =
    "invalid Alpaca key id or secret, press s to update them (free keys: alpaca.markets)";

struct ErrorCase {
  int status;
  std::string body;
  std::string expected;
};

// The rows set message against status. A 403 gives the subscription text or the key message
// depending on its body, and so does a 401, while a 429 drops the reply's own message for a hint.
// The other statuses here give code, reason phrase and message, with nothing after the colon when
// the body is empty.
TEST(AlpacaErrorMessage, PicksTheBranchByMessageThenStatus) {
  const std::string sip = read_fixture("real/alpaca-error-403-sip-subscription.json");
  const std::vector<ErrorCase> cases{
      {403, sip,
       "subscription does not permit querying recent SIP data (free plan uses ALPACA_FEED=iex)"},
      // The subscription hint wins over the key message and matches in any letter case.
      {401, R"({"message":"Your SUBSCRIPTION ended"})",
       "Your SUBSCRIPTION ended (free plan uses ALPACA_FEED=iex)"},
      {401, read_fixture("real/alpaca-error-401-unauthorized-trading-api.json"), KEY_MESSAGE},
      {403, "forbidden", KEY_MESSAGE},
      {429, R"({"message":"too many requests"})",
       "Alpaca rate limit hit (200 req/min on the free plan), raise --every or drop tickers"},
      {400, read_fixture("real/alpaca-error-400-end-before-start.json"),
       "Alpaca API 400 Bad Request: end should not be before start"},
      {500, "", "Alpaca API 500 Internal Server Error: "},
      // A body that is not JSON (or has no message) is quoted as text.
      {502, "<html>bad gateway</html>", "Alpaca API 502 Bad Gateway: <html>bad gateway</html>"},
      {404, R"({"code":40410000})", R"(Alpaca API 404 Not Found: {"code":40410000})"},
  };
  for (const auto& c : cases) {
    // A failing row does not stop the loop, and the streamed status and body tell which one it
    // was.
    EXPECT_EQ(error_message(c.status, c.body), c.expected) << c.status << " " << c.body;
  }
}

// The body is 130 characters in 260 bytes. A cut at 120 bytes would keep only 60 characters, so
// the expected 240 bytes tell the two ways of counting apart.
TEST(AlpacaErrorMessage, QuotesTheFirst120CharactersNotBytes) {
  std::string body;
  for (int i = 0; i < 130; ++i) body += "é";  // two bytes each
  std::string quoted;
  for (int i = 0; i < 120; ++i) quoted += "é";
  EXPECT_EQ(error_message(500, body), "Alpaca API 500 Internal Server Error: " + quoted);
}

// Prices are added from the least to the most preferred, so each has to displace the one before:
// 3.0 from the daily bar, then 2.0 from the minute bar's close, then 1.0 from the trade.
TEST(AlpacaQuote, TakesThePriceFromTradeThenMinuteBarThenDailyBar) {
  Snapshot snapshot;
  snapshot.daily_bar = AlpacaBar{.c = 3.0};
  snapshot.minute_bar = AlpacaBar{.o = 9.0};  // a minute bar without a close does not count
  snapshot.prev_daily_bar = AlpacaBar{.c = 2.5};
  auto daily = quote_from_snapshot("AAPL", snapshot);
  ASSERT_TRUE(daily.has_value());
  EXPECT_EQ(*daily, (market::Quote{"AAPL", 3.0, 2.5, "USD"}));

  snapshot.minute_bar->c = 2.0;
  EXPECT_EQ(quote_from_snapshot("AAPL", snapshot)->price, 2.0);

  snapshot.latest_trade = Trade{1.0};
  EXPECT_EQ(quote_from_snapshot("AAPL", snapshot)->price, 1.0);

  // A previous bar that is present but has no close leaves prev_close empty; the quote itself
  // still succeeds.
  snapshot.prev_daily_bar = AlpacaBar{};
  EXPECT_EQ(quote_from_snapshot("AAPL", snapshot)->prev_close, std::nullopt);
}

TEST(AlpacaQuote, WithoutAnyPriceFailsAsAnUnknownSymbol) {
  Snapshot snapshot;
  // A trade without a price counts as no trade, and the previous close of 2.5 must not stand in
  // for the current price.
  snapshot.latest_trade = Trade{};
  snapshot.prev_daily_bar = AlpacaBar{.c = 2.5};
  auto quote = quote_from_snapshot("AAPL", snapshot);
  ASSERT_FALSE(quote.has_value());
  EXPECT_EQ(quote.error().full_text(), "no data for 'AAPL' (unknown symbol?)");
}

// The bars go in newest first and three of the seven come out, reversed. The 01:30 bar has only a
// close, so open, high and low take its 9 and the volume stays empty, whereas the reported volume
// of 0 in the oldest bar is kept as 0.0.
TEST(AlpacaCandles, ComeOutOldestFirstWithoutUnusableBars) {
  std::vector<AlpacaBar> bars{
      {.t = "2024-03-04T02:00:00Z", .o = 3, .h = 4, .l = 2, .c = 3.5, .v = 10},
      {.t = "2024-03-04T01:30:00Z", .c = 9.0},                  // no open, high, low or volume
      {.t = "2024-03-04T01:00:00Z", .o = 1, .h = 2, .l = 0.5},  // no close: dropped
      {.t = "yesterday", .c = 1.0},                             // unreadable time: dropped
      {.t = "", .c = 1.0},                                      // missing time: dropped
      {.t = "2263-01-01T00:00:00Z", .c = 1.0},                  // beyond the clock: dropped
      {.t = "2024-03-04T00:00:00Z", .o = 1, .h = 1, .l = 1, .c = 1, .v = 0},
  };
  std::vector<market::Candle> expected{
      {1709510400, 1, 1, 1, 1, 0.0},
      {1709515800, 9, 9, 9, 9, std::nullopt},
      {1709517600, 3, 4, 2, 3.5, 10.0},
  };
  EXPECT_EQ(candles_from_desc(bars), expected);
}

TEST(AlpacaRecords, ReadRealStockReplies) {
  Snapshot snapshot = read_text(
      read_snapshot, read_fixture("real/alpaca-stock-snapshot-AAPL-2022-03-18-sdk-test.json"));
  auto quote = quote_from_snapshot("AAPL", snapshot);
  ASSERT_TRUE(quote.has_value());
  EXPECT_DOUBLE_EQ(quote->price, 161.1998);
  ASSERT_TRUE(quote->prev_close.has_value());

  StockBars bars =
      read_text(read_stock_bars, read_fixture("real/alpaca-stock-bars-AAPL-1Day-iex-page1.json"));
  auto candles = candles_from_desc(bars.bars);
  // Fatal on a mismatch, because the next line indexes the list.
  ASSERT_EQ(candles.size(), 2u);
  // 1709528400 is 2024-03-04T05:00:00Z, midnight in New York, where this daily bar begins.
  EXPECT_EQ(candles[0], (market::Candle{1709528400, 176.3, 176.85, 173.79, 175.09, 1705811.0}));

  StockBars none = read_text(
      read_stock_bars, read_fixture("real/alpaca-stock-bars-AAPL-empty-bars-null-sdk-test.json"));
  // This reply has to read as an empty list, not as an error.
  EXPECT_TRUE(none.bars.empty());
}

TEST(AlpacaRecords, ReadRealCryptoReplies) {
  CryptoSnapshots snapshots = read_text(
      read_crypto_snapshots,
      read_fixture("real/alpaca-crypto-snapshots-LTC-USD-BTC-USD-2022-02-25-compact.json"));
  // The reply is keyed by "LTC/USD", but the quote carries the symbol passed in, "LTC-USD".
  ASSERT_TRUE(snapshots.snapshots.contains("LTC/USD"));
  auto ltc = quote_from_snapshot("LTC-USD", snapshots.snapshots.at("LTC/USD"));
  ASSERT_TRUE(ltc.has_value());
  EXPECT_EQ(*ltc, (market::Quote{"LTC-USD", 106.8, 103.455, "USD"}));

  CryptoBars bars =
      read_text(read_crypto_bars,
                read_fixture("real/alpaca-crypto-bars-BCH-USD-1Min-2021-11-11-compact.json"));
  ASSERT_TRUE(bars.bars.contains("BCH/USD"));
  auto candles = candles_from_desc(bars.bars.at("BCH/USD"));
  ASSERT_FALSE(candles.empty());
  EXPECT_EQ(candles.front().time, 1636629060);  // 2021-11-11T11:11:00Z
  // With a strict comparison two candles of the same time would still count as sorted.
  EXPECT_TRUE(std::is_sorted(
      candles.begin(), candles.end(),
      [](const market::Candle& a, const market::Candle& b) { return a.time < b.time; }));
}

TEST(AlpacaRecords, RejectMembersOfTheWrongType) {
  // A price written as a string is refused, not converted, and so is an object where the list of
  // bars belongs.
  EXPECT_THROW(read_text(read_snapshot, R"({"latestTrade":{"p":"161.2"}})"),
               util::json::DecodeError);
  EXPECT_THROW(read_text(read_stock_bars, R"({"bars":{}})"), util::json::DecodeError);
  // null members and null map entries are simply absent
  Snapshot empty =
      read_text(read_snapshot, R"({"latestTrade":null,"dailyBar":{"c":null,"t":null}})");
  EXPECT_FALSE(empty.latest_trade.has_value());
  // A null object is absent, but an object whose members are null is present with empty fields.
  // Its empty time is what makes candles_from_desc drop such a bar.
  ASSERT_TRUE(empty.daily_bar.has_value());
  EXPECT_EQ(empty.daily_bar->t, "");
  EXPECT_TRUE(
      read_text(read_crypto_snapshots, R"({"snapshots":{"BTC/USD":null}})").snapshots.empty());
}

TEST(AlpacaTime, TimeFramesFollowTheInterval) {
  std::vector<std::string> names;
  for (market::Interval interval : market::ALL_INTERVALS) names.emplace_back(timeframe(interval));
  // The names are compared in the order of ALL_INTERVALS, so adding or moving an interval there
  // means changing this list too.
  EXPECT_EQ(names,
            (std::vector<std::string>{"1Min", "2Min", "5Min", "15Min", "30Min", "1Hour", "1Day"}));
}

// Results are whole seconds, so the nine fraction digits of the second row vanish.
// 2024-03-04T00:00:00Z is 1709510400: the offset +01:00 makes it 3600 less, 1709506800, and -05:30
// makes it 19800 more, 1709530200. The rows without a value each break one rule, such as a missing
// zone, a space for the T or a one-digit month.
TEST(AlpacaTime, ParsesRfc3339) {
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
      {"2024-05-01T13:30:00Z", 1714570200},
      {"2022-03-18T14:33:58.448432206Z", 1647614038},
      {"2024-03-04T00:00:00+01:00", 1709506800},
      {"2024-03-04T00:00:00-05:30", 1709530200},
      {"1970-01-01t00:00:00z", 0},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T13:30:00", std::nullopt},
      {"2024-05-01 13:30:00Z", std::nullopt},
      {"2024-05-01T13:30:00.Z", std::nullopt},
      {"2024-05-01T13:30:00Zjunk", std::nullopt},
      {"2024-5-01T13:30:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_rfc3339(text), expected) << text;
}

TEST(AlpacaTime, StartTimeIsTheRangeSpanBeforeNowInWholeUtcSeconds) {
  using namespace std::chrono;
  // The 900 ms must be cut off, not rounded up to second 8.
  system_clock::time_point now = sys_days{2024y / May / 1} + 13h + 45min + 7s + 900ms;
  EXPECT_EQ(start_time(market::Range::D1, now), "2024-04-30T13:45:07Z");
  EXPECT_EQ(start_time(market::Range::Y2, now),
            "2022-05-02T13:45:07Z");  // 730 days; 2024 is a leap year
  EXPECT_EQ(format_rfc3339(0), "1970-01-01T00:00:00Z");
}

}  // namespace
