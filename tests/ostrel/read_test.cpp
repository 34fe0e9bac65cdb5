/*
 * Checks the readers that turn the service's JSON into records, from pages and bare lists of
 * articles to summaries and error bodies. Unknown members are skipped and absent ones usually take
 * a default, but a member of the wrong type fails the whole read with a message that names it. A
 * fixture file is compared with a record built by hand, and the other inputs are written inline.
 * Each read yields either a value or an error, so the tests assert success before looking inside.
 */
#include "ostrel/model/read.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/paths.hpp"

namespace {

using namespace ostrel;

// A file that cannot be opened yields an empty string here, not an exception.
std::string sample_page() {
  std::ifstream in(std::filesystem::path(testing_support::fixtures_dir()) / "ostrel" /
                   "news_page.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// This is the record that the first article of the fixture page must equal, so a change to one
// needs the same change in the other.
Article full_article() {
  Article a;
  // Designated initializers must follow the order in which the fields are declared, here and for
  // the insider record below.
  a.original = Original{
      .uid = "a1b2c3",
      .title = "Apple's Q3 — Beats-Estimates!",
      .url = "https://news.example.com/apple-q3",
      .time_published = "2024-07-31T20:05:00Z",
      .summary = "Revenue rose 5% on services.",
      .source = "Example Wire",
      .source_domain = "news.example.com",
      .ownership_form = "D",
  };
  a.enrichment.category = "earnings";
  a.enrichment.tickers = {"AAPL", "MSFT"};
  a.enrichment.relevance_score = 8;
  Insights insights;
  // These nested records are filled by position and hold mostly strings, so swapping two values
  // would still compile. The MSFT entry covers a ticker that is listed without an analysis.
  insights.ticker_analysis = {
      TickerAnalysis{"aapl", Impact{"Services carry the quarter", "bullish", "up 2-3%", "high",
                                    "Margins beat guidance"}},
      TickerAnalysis{"MSFT", std::nullopt},
  };
  insights.news_trading_value = TradingValue{"medium", 6, "after hours"};
  insights.alternative_perspectives = Perspectives{"iPhone units fell", "China demand"};
  a.enrichment.ai_trading_insights = insights;
  a.enrichment.news_context_enhancement = ContextEnhancement{
      "Fiscal Q3 ends in June.", {KeyEntity{"Tim Cook", "person", "CEO"}}, "Largest index weight."};
  a.sources_count = 4;
  a.insider = InsiderEvent{
      .side = "sell",
      .transaction_code = "S",
      .shares = "1200",
      .avg_price_usd = "218.5",
      .total_value_usd = "262200",
      .is_10b5_1 = true,
      .insider_name = "Jane Doe",
      .insider_title = "CFO",
      .is_officer = true,
      .is_director = false,
      .is_ten_percent_owner = false,
      .transaction_date = "2024-07-30",
  };
  return a;
}

// Comparing whole records covers every compared member at once, nested ones included. The size is
// asserted first because the code then indexes into the list.
TEST(ReadNewsPage, ReadsEveryMemberAndSkipsUnknownOnes) {
  auto page = read_news_page(sample_page());
  ASSERT_TRUE(page) << page.error().full_text();
  ASSERT_EQ(page->results.size(), 2u);
  EXPECT_EQ(page->results[0], full_article());
  EXPECT_EQ(page->next_cursor, "c-2");

  // An article with nothing but `original` takes every default.
  Article bare;
  bare.original.title = "Bare";
  EXPECT_EQ(page->results[1], bare);
}

// An empty object is a valid answer: no articles and no cursor to continue from.
TEST(ReadNewsPage, AbsentMembersMeanAnEmptyLastPage) {
  auto page = read_news_page("{}");
  ASSERT_TRUE(page) << page.error().full_text();
  EXPECT_TRUE(page->results.empty());
  EXPECT_FALSE(page->next_cursor);

  // Null counts as absent for the optional members used here. For plain strings, flags and lists
  // it is an error, as the rejected cases below show.
  auto with_nulls = read_news_page(
      R"({"results":[{"original":{},"insider":null,"sources_count":null}],"next_cursor":null})");
  ASSERT_TRUE(with_nulls) << with_nulls.error().full_text();
  EXPECT_FALSE(with_nulls->results[0].insider);
  EXPECT_FALSE(with_nulls->results[0].sources_count);
  EXPECT_FALSE(with_nulls->next_cursor);
}

// One bad input. The name also becomes part of the test's name, so it must be unique and made of
// characters that GoogleTest accepts there.
struct Rejected {
  const char* name;
  std::string body;
  const char* mentions;  // part of the reader's message
};

// A page of `count` articles that hold nothing but an empty `original`.
std::string bare_articles(std::size_t count) {
  // The first article is written before the loop, so that commas fall only between articles. The
  // count must be at least 1.
  std::string list = R"({"original":{}})";
  for (std::size_t i = 1; i < count; ++i) list += R"(,{"original":{}})";
  return R"({"results":[)" + list + "]}";
}

class ReadNewsPageRejects : public testing::TestWithParam<Rejected> {};

// There is no partial result: one bad member anywhere rejects the page, even when good articles
// come before it.
TEST_P(ReadNewsPageRejects, TheWholeAnswer) {
  auto page = read_news_page(GetParam().body);
  ASSERT_FALSE(page);
  EXPECT_NE(page.error().full_text().find(GetParam().mentions), std::string::npos)
      << page.error().full_text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNewsPageRejects,
    testing::Values(
        Rejected{"MissingOriginal", R"({"results":[{"original":{}},{"enrichment":{}}]})",
                 "original"},
        Rejected{"NullOriginal", R"({"results":[{"original":null}]})", "original"},
        Rejected{"NullEnrichment", R"({"results":[{"original":{},"enrichment":null}]})",
                 "enrichment"},
        Rejected{"FractionalScore",
                 R"({"results":[{"original":{},"enrichment":{"relevance_score":7.5}}]})",
                 "relevance_score"},
        Rejected{"NumericShares", R"({"results":[{"original":{},"insider":{"shares":1200}}]})",
                 "shares"},
        Rejected{"NullInPlainString", R"({"results":[{"original":{"uid":null}}]})", "uid"},
        Rejected{"NullInPlainBool",
                 R"({"results":[{"original":{},"insider":{"is_officer":null}}]})", "is_officer"},
        Rejected{"NullResults", R"({"results":null})", "results"},
        Rejected{"NumberInList",
                 R"({"results":[{"original":{},"enrichment":{"tickers":["A",1]}}]})", "tickers"},
        Rejected{
            "DeepFractionalInteger",
            R"({"results":[{"original":{},"enrichment":{"ai_trading_insights":{"news_trading_value":{"information_novelty":0.5}}}}]})",
            "information_novelty"},
        Rejected{
            "NumberInNestedOptionalString",
            R"({"results":[{"original":{},"enrichment":{"ai_trading_insights":{"ticker_analysis":[{"ticker":"A","impact_analysis":{"sentiment":3}}]}}}]})",
            "sentiment"},
        Rejected{"ArrayInsteadOfPage", R"([])", "object"},
        Rejected{"NotJson", R"({"results":[)", "parse error"},
        Rejected{"DeeplyNested",
                 R"({"results":[{"original":{},"enrichment":{"tickers":)" +
                     std::string(100'000, '[') + std::string(100'000, ']') + "}}]}",
                 "nested deeper than 256 levels"},
        // Sixteen bytes of text become a record of about a kilobyte.
        Rejected{"TooManyRecords", bare_articles(100'000), "reply too large"}),
    [](const testing::TestParamInfo<Rejected>& info) { return std::string(info.param.name); });

// This reader wants the array itself, and a page object with "results" is refused. As with pages,
// one element without "original" fails the whole list.
TEST(ReadArticles, ReadsABareArrayAndFailsOnAnyBadElement) {
  auto articles = read_articles(R"([{"original":{"uid":"x"}},{"original":{"uid":"y"},"extra":1}])");
  ASSERT_TRUE(articles) << articles.error().full_text();
  ASSERT_EQ(articles->size(), 2u);
  EXPECT_EQ((*articles)[1].original.uid, "y");

  EXPECT_FALSE(read_articles(R"([{"original":{"uid":"x"}},{}])"));
  EXPECT_FALSE(read_articles(R"({"results":[]})"));
}

TEST(ReadSummaries, SentimentIsAllIntegers) {
  auto summary = read_sentiment_summary(
      R"({"days":7,"total":12,"bullish":6,"neutral":4,"bearish":2,"window":"7d"})");
  ASSERT_TRUE(summary) << summary.error().full_text();
  // The values are in the order days, total, bullish, neutral, bearish. The unknown "window"
  // member leaves no trace.
  EXPECT_EQ(*summary, (SentimentSummary{7, 12, 6, 4, 2}));
  EXPECT_EQ(*read_sentiment_summary("{}"), SentimentSummary{});

  // A count must be written as an integer: 1.0 is refused although its value is whole, and so are
  // null and quoted digits. The largest unsigned 64-bit number is refused too, not wrapped or
  // clamped.
  EXPECT_FALSE(read_sentiment_summary(R"({"total":1.0})"));
  EXPECT_FALSE(read_sentiment_summary(R"({"total":null})"));
  EXPECT_FALSE(read_sentiment_summary(R"({"total":"12"})"));
  EXPECT_FALSE(read_sentiment_summary(R"({"total":18446744073709551615})"));
}

TEST(ReadSummaries, InsiderSummaryWithTopInsiders) {
  auto summary = read_insider_summary(R"({
    "days": 30, "total_transactions": 9, "buy_count": 2, "sell_count": 7,
    "buy_value_usd": "150000.5", "sell_value_usd": null, "pct_10b5_1": 44,
    "top_insiders": [{"name": "Jane Doe", "title": "CFO", "transaction_count": 3,
                      "net_value": "-262200", "rank": 1}]})");
  ASSERT_TRUE(summary) << summary.error().full_text();
  // Amounts stay text, so "150000.5" is kept digit for digit, and a null amount becomes an empty
  // optional. The extra "rank" is skipped inside the nested list as well.
  InsiderSummary expected{
      30, 9, 2, 7, "150000.5", std::nullopt, 44, {TopInsider{"Jane Doe", "CFO", 3, "-262200"}}};
  EXPECT_EQ(*summary, expected);

  EXPECT_FALSE(read_insider_summary(R"({"top_insiders":[{"transaction_count":2.5}]})"));
  EXPECT_FALSE(read_insider_summary(R"({"buy_value_usd":150000})"));
}

// A null message and an absent "error" read the same, as nothing.
TEST(ReadErrorBody, AllMembersOptional) {
  auto body = read_error_body(
      R"({"message":null,"detail":"no such symbol","extra":{"reason":"archive_horizon","x":1}})");
  ASSERT_TRUE(body) << body.error().full_text();
  EXPECT_FALSE(body->message);
  EXPECT_EQ(body->detail, "no such symbol");
  EXPECT_FALSE(body->error);
  ASSERT_TRUE(body->extra);
  EXPECT_EQ(body->extra->reason, "archive_horizon");

  // A body that is not JSON fails to read, as does a detail of the wrong type, so a caller must be
  // ready for an error response without a readable body.
  EXPECT_FALSE(read_error_body("Internal Server Error"));
  EXPECT_FALSE(read_error_body(R"({"detail":404})"));
}

}  // namespace
