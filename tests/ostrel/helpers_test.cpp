/*
 * Checks the pure functions that turn raw article and filing text into what the reader sees:
 * slugs, ages, links, dollar amounts and share counts, plus the strict time parser. Ages and links
 * both depend on a published time that parses, and both come back empty when it does not. The
 * clock is handed to the age function as an argument, so results do not depend on the day the
 * tests run. Input that cannot be understood yields an empty or unchanged value, not an exception.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ostrel/model/endpoints.hpp"
#include "ostrel/model/money.hpp"
#include "ostrel/model/published_time.hpp"
#include "ostrel/model/records.hpp"
#include "ostrel/model/slug.hpp"

namespace {

using namespace ostrel;
using namespace std::chrono;

// An apostrophe vanishes without splitting its word, while a run of spaces, tabs or hyphens
// becomes a single hyphen and leaves none at either end. A title with no usable character gives an
// empty slug, which the link test below depends on.
TEST(Slugify, Table) {
  struct Case {
    const char* title;
    const char* slug;
  };
  const Case cases[] = {
      {"Apple's Q3 — Beats-Estimates!", "apples-q3-beats-estimates"},
      {"  Fed  holds\trates\n", "fed-holds-rates"},
      {"snake_case stays", "snake_case-stays"},
      {"--dashes--and -- more", "dashes-and-more"},
      {"ÉCLAIR Über Straße",
       "clair-ber-strae"},  // non-ASCII letters are dropped after lower-casing
      {"Price\u00a0jumps\u3000today", "price-jumps-today"},  // Unicode spaces split words
      {"株価", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(slugify(c.title), c.slug) << c.title;
}

// The defaults are enough to build a link ("u1" and the slug "headline"), so a test overrides just
// the part it is about.
Article published_at(const char* time, const char* uid = "u1", const char* title = "Headline") {
  Article a;
  a.original.uid = uid;
  a.original.title = title;
  a.original.time_published = time;
  return a;
}

// The rows sit on both sides of each change of unit: 3599 s is 59 whole minutes and 3600 s is
// "1h". Ages are cut down, not rounded, and days are the largest unit shown here. A time in the
// future counts as no age at all.
TEST(ArticleAge, Boundaries) {
  const auto now = sys_days{2024y / 8 / 1} + 12h;
  const Article a = published_at("2024-08-01T12:00:00Z");
  struct Case {
    seconds since;
    const char* age;
  };
  const Case cases[] = {
      {0s, "0m"},      {59s, "0m"},    {60s, "1m"},          {3599s, "59m"}, {3600s, "1h"},
      {86399s, "23h"}, {86400s, "1d"}, {10 * 86400s, "10d"}, {-120s, "0m"},  // published in the
                                                                             // future
  };
  for (const auto& c : cases) {
    EXPECT_EQ(a.age(now + c.since), c.age) << c.since.count();
  }
}

TEST(ArticleAge, FractionAndOffsetsAndBadTimes) {
  const auto now = sys_days{2024y / 8 / 1} + 12h;
  // 59.5 s ago: the fraction is dropped, so still under a minute.
  EXPECT_EQ(published_at("2024-08-01T11:59:00.5Z").age(now), "0m");
  // 08:00 at -04:00 is 12:00 UTC.
  EXPECT_EQ(published_at("2024-08-01T08:00:00-04:00").age(now + 2h), "2h");
  // An unreadable time gives an empty age, which keeps it apart from the "0m" of a new article.
  EXPECT_EQ(published_at("yesterday").age(now), "");
  EXPECT_EQ(published_at("").age(now), "");
}

TEST(PublishedTime, ParsesRfc3339Only) {
  EXPECT_EQ(parse_published_time("2024-07-31T20:05:00Z"), sys_days{2024y / 7 / 31} + 20h + 5min);
  EXPECT_EQ(parse_published_time("2024-07-31t20:05:00.25z"),
            sys_days{2024y / 7 / 31} + 20h + 5min + 250ms);
  // Five hours back from 01:05 on 1 August crosses midnight, so the UTC date becomes 31 July.
  EXPECT_EQ(parse_published_time("2024-08-01T01:05:00+05:00"),
            sys_days{2024y / 7 / 31} + 20h + 5min);
  // Each string breaks one rule: no time part, no offset, 30 February, hour 24, trailing text, no
  // seconds, a point without digits, a one-digit month.
  for (const char* bad : {"2024-07-31", "2024-07-31T20:05:00", "2024-02-30T00:00:00Z",
                          "2024-07-31T24:00:00Z", "2024-07-31T20:05:00Zjunk", "2024-07-31T20:05Z",
                          "2024-07-31T20:05:00.Z", "2024-7-31T20:05:00Z"}) {
    EXPECT_FALSE(parse_published_time(bad)) << bad;
  }
}

// An age is the clock minus the time: from times near an Instant's ends (1677, 2262) that
// overflowed, showing "0m" and a fresh mark for an article of the 17th century.
TEST(PublishedTime, OnlyTimesAClockCanBeCountedFrom) {
  const auto now = sys_days{2026y / 12 / 15};
  // The list holds the last second before 1900 and the first instant of 2200. The accepted range
  // is therefore 1900 to 2199, with the first and last second checked below.
  const char* refused[] = {"1700-01-01T00:00:00Z", "1677-09-22T00:00:00Z", "1899-12-31T23:59:59Z",
                           "2200-01-01T00:00:00Z", "2262-04-11T00:00:00Z"};
  for (const char* time : refused) {
    EXPECT_FALSE(parse_published_time(time)) << time;
    const Article article = published_at(time);
    EXPECT_EQ(article.age(now), "") << time;
    EXPECT_FALSE(article.ostrel_url()) << time;
  }
  // 126 years of 365 days plus 31 leap days reach 2026-01-01 (46,021 days), and 348 more reach 15
  // December.
  EXPECT_EQ(published_at("1900-01-01T00:00:00Z").age(now), "46369d");
  EXPECT_EQ(published_at("2199-12-31T23:59:59Z").age(now), "0m");
}

TEST(ArticleLink, BuiltFromUtcDateTrimmedUidAndSlug) {
  const std::string site = site_origin();
  // 22:30 at -04:00 is already the next day in UTC.
  EXPECT_EQ(published_at("2024-07-31T22:30:00-04:00", "  abc123 ", "Apple's Q3 — Beats-Estimates!")
                .ostrel_url(),
            site + "/news/article/08-01/abc123/apples-q3-beats-estimates");
  EXPECT_EQ(published_at("2024-03-05T10:00:00Z").ostrel_url(),
            site + "/news/article/03-05/u1/headline");

  // One unusable part withholds the whole link: a uid that is blank once trimmed, an unreadable
  // time, or a title whose slug is empty.
  EXPECT_FALSE(published_at("2024-03-05T10:00:00Z", " \t").ostrel_url());
  EXPECT_FALSE(published_at("not a time").ostrel_url());
  EXPECT_FALSE(published_at("2024-03-05T10:00:00Z", "u1", "— !!").ostrel_url());
}

Impact with_sentiment(const char* sentiment) {
  Impact impact;
  impact.sentiment = sentiment;
  return impact;
}

TEST(ArticleImpact, FirstTickerMatchIgnoringAsciiCase) {
  Article a;
  EXPECT_FALSE(a.impact_for("AAPL"));  // no insights at all

  Insights insights;
  // "aapl" stands before "AAPL", so an exact-case match later in the list must not win over the
  // earlier one.
  insights.ticker_analysis = {TickerAnalysis{"msft", with_sentiment("bearish")},
                              TickerAnalysis{"aapl", with_sentiment("bullish")},
                              TickerAnalysis{"AAPL", with_sentiment("neutral")},
                              TickerAnalysis{"TSLA", std::nullopt}};
  a.enrichment.ai_trading_insights = insights;
  ASSERT_TRUE(a.impact_for("AAPL"));
  EXPECT_EQ(a.impact_for("AAPL")->sentiment, "bullish");
  EXPECT_FALSE(a.impact_for("TSLA"));  // listed, but without analysis
  EXPECT_FALSE(a.impact_for("NVDA"));
}

// The unit is chosen before rounding: 999999 is still in thousands, and 999.999 rounds to
// "$1000.0K". 2760000000 becomes 2.76 and then "$2.8B". Text that is not wholly a finite number,
// even one with a leading space, comes back unchanged.
TEST(FmtUsd, Table) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"1500000", "$1.5M"},
      {"-2500", "-$2.5K"},
      {"12", "$12"},
      {"12.5", "$12.5"},
      {"0", "$0"},
      {"-0", "$0"},
      {"999", "$999"},
      {"1000", "$1.0K"},
      {"999999", "$1000.0K"},
      {"1000000", "$1.0M"},
      {"2760000000", "$2.8B"},
      {"-1e9", "-$1.0B"},
      {"+42", "$42"},
      {"n/a", "n/a"},
      {"", ""},
      {" 12", " 12"},
      {"12abc", "12abc"},
      {"inf", "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_usd(c.text), c.shown) << c.text;
}

// The sign stays outside the groups of three. A fraction of zero is dropped, while a real one is
// kept after the grouped digits.
TEST(FmtShares, Table) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"1200", "1,200"},     {"-1234567", "-1,234,567"},
      {"999", "999"},        {"0", "0"},
      {"100000", "100,000"}, {"1000000000", "1,000,000,000"},
      {"1200.0", "1,200"},   {"1234.5", "1,234.5"},
      {"n/a", "n/a"},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_shares(c.text), c.shown) << c.text;
}

}  // namespace
