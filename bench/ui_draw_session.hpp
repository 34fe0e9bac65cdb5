/*
 * Builds the in-memory application state that a drawing benchmark renders. Session starts a
 * runtime, wires the app to it, then writes candles and a news feed straight into the app's state.
 * walk makes the candles from one random state passed on from symbol to symbol, while articles
 * calls article once per index, which picks its texts from small pools by that index modulo the
 * pool size. Prices and wording therefore repeat from run to run; only the timestamps follow the
 * clock. The app depends on the runtime, so it must be built after it and destroyed before it.
 */
#pragma once
// The application state ui-draw-bench draws: a busy session with 12 symbols, two years of daily
// candles each, the selected one with five days of one-minute candles, SMA and RSI on, and a
// 50-article ticker feed in which every article carries every field the list, the detail pane
// and the card can show, at the lengths the news service sends.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/wiring.hpp"
#include "async/channel.hpp"
#include "async/notify.hpp"
#include "async/runtime.hpp"
#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "ostrel/cmd.hpp"
#include "poller/events/source_event.hpp"
#include "source/source.hpp"
#include "util/time.hpp"

namespace bench_session {

inline constexpr std::size_t kDailyCandles = 504;    // two years of trading days
inline constexpr std::size_t kMinuteCandles = 1950;  // five sessions of 390 minutes
// Must stay at ten or more, because Session marks the first ten articles as read by index, and
// above kLongArticle, which is an index into the same list.
inline constexpr std::size_t kArticles = 50;
// The article selected in the news views and opened as the card: the longest of the feed.
inline constexpr std::size_t kLongArticle = 3;

// An xorshift step that advances the caller's state in place and returns a value in [0, 1). The
// state must not be zero: shifts and xors keep zero at zero, so every result would be 0.
inline double rand01(std::uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. The largest result is
  // therefore (2^53 - 1) / 2^53, and 1.0 itself cannot come out.
  return static_cast<double>(s >> 11) / static_cast<double>(1ULL << 53);
}

// A random walk of `n` candles of `step` seconds ending now.
inline market::TickerData walk(const std::string& symbol, double start, std::size_t n,
                               std::int64_t step, std::uint64_t& seed) {
  // Needs n of at least 2, since the previous close is read from the last candle but one. Each
  // candle takes three draws from `seed` (price, wick, volume), so a change in the number of draws
  // or candles shifts the prices of every symbol generated later.
  market::TickerData data;
  data.quote.symbol = symbol;
  data.quote.currency = "USD";
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  double price = start;
  for (std::size_t i = 0; i < n; ++i) {
    const double open = price;
    // The move is at most 0.5% of the starting price either way, not of the current price: a start
    // of 180 gives steps within 0.90. The floor of 1.0 keeps a long fall from reaching zero or
    // below.
    price = std::max(price + (rand01(seed) - 0.5) * start * 0.01, 1.0);
    const double wick = rand01(seed) * start * 0.004;
    // Times are evenly spaced, with no gaps for nights or weekends. The first candle is at now - n
    // * step and the last at now - step. The one wick value is added above and below the body, so
    // high and low always enclose open and close.
    data.candles.push_back({now - static_cast<std::int64_t>(n - i) * step, open,
                            std::max(open, price) + wick, std::min(open, price) - wick, price,
                            1e6 * rand01(seed)});
  }
  data.quote.price = price;
  // The close of the candle before the last, so for one-minute data it is the previous minute's
  // close rather than the previous day's.
  data.quote.prev_close = data.candles[n - 2].close;
  return data;
}

// ---- article text: sentence pools the fields are composed from, rotated per article

inline constexpr std::array<std::string_view, 6> kSummarySentences{
    "{S} reported quarterly revenue of $94.9 billion, ahead of the consensus estimate of $94.4 "
    "billion, as services revenue grew 12% from a year earlier to a record.",
    "Gross margin widened to 46.2%, the highest in more than a decade, helped by a richer mix "
    "and lower component costs.",
    "Management guided December-quarter revenue growth in the low to mid single digits, slightly "
    "below what some analysts had pencilled in.",
    "The board authorised an additional $90 billion of buybacks and raised the quarterly "
    "dividend by 4%.",
    "Shares rose 2.3% in extended trading before paring gains as investors weighed softer demand "
    "in Greater China against strength in the installed base.",
    "Executives said supply constraints on the newest models should ease by the end of the "
    "quarter, with channel inventory back in its target range.",
};

// Runs parallel to kCategories: both are indexed by article number modulo their size, so they must
// keep the same length and order for a headline to fit its category. Entry 3, the share sale, goes
// with "insider".
inline constexpr std::array<std::string_view, 5> kTitles{
    "{S} tops revenue estimates as services hit a record; guidance a touch light",
    "{S} shares slip after regulator opens probe into app store fees in Europe",
    "{S} supplier warns of softer orders for next quarter, citing inventory digestion",
    "Chief financial officer of {S} sells 120,000 shares under pre-arranged trading plan",
    "{S} to acquire AI chip start-up in deal valued at about $1.2 billion, sources say",
};

inline constexpr std::array<std::string_view, 5> kCategories{"earnings", "regulation", "technology",
                                                             "insider", "mergers_acquisitions"};
inline constexpr std::array<std::string_view, 3> kSentiments{"positive", "negative", "neutral"};
inline constexpr std::array<std::string_view, 3> kConfidence{"high", "medium", "low"};
// Paired by position with kDomains; equal lengths keep each source beside its own domain.
inline constexpr std::array<std::string_view, 4> kSources{"Reuters", "Bloomberg", "CNBC",
                                                          "The Wall Street Journal"};
inline constexpr std::array<std::string_view, 4> kDomains{"reuters.com", "bloomberg.com",
                                                          "cnbc.com", "wsj.com"};

// Replaces each "{S}" with the symbol; a pattern without one comes back unchanged.
inline std::string with_symbol(std::string_view pattern, std::string_view symbol) {
  std::string out(pattern);
  for (auto at = out.find("{S}"); at != std::string::npos; at = out.find("{S}", at)) {
    out.replace(at, 3, symbol);
    // Steps past the inserted text, so a symbol that itself held "{S}" would not be expanded again
    // and the loop still ends.
    at += symbol.size();
  }
  return out;
}

// `count` sentences of the pool from `first` on, wrapping around.
template <std::size_t N>
std::string sentences(const std::array<std::string_view, N>& pool, std::size_t first,
                      std::size_t count, std::string_view symbol) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (!out.empty()) out += ' ';
    // With a pool of 6, first = 4 and count = 3 this takes sentences 4, 5 and 0. A count above N
    // would repeat sentences.
    out += with_symbol(pool[(first + i) % N], symbol);
  }
  return out;
}

// `i` only selects sentiment and confidence. Both pools have three entries, so they move in step:
// "positive" always comes with "high", "negative" with "medium" and "neutral" with "low".
inline ostrel::Impact impact(std::string_view ticker, std::size_t i, bool long_text) {
  ostrel::Impact out;
  out.summary = with_symbol(
      "Beat on services and margins supports the {S} multiple; the soft guide is mostly "
      "priced in after the run into the print.",
      ticker);
  out.sentiment = std::string(kSentiments[i % kSentiments.size()]);
  out.price_impact_prediction =
      "+1% to +3% over the next five sessions, fading if the index loses momentum";
  out.confidence = std::string(kConfidence[i % kConfidence.size()]);
  out.reasoning = with_symbol(
      "Services growth and margin expansion matter more for {S}'s valuation than unit volumes; "
      "the guide implies flat hardware, which the street already models after supplier "
      "commentary in recent weeks.",
      ticker);
  // Has to follow the assignments above, because it dereferences both fields. It makes the summary
  // longer by repeating the reasoning in it.
  if (long_text) *out.summary += " " + *out.reasoning;
  return out;
}

// Only the background text grows with `long_text`; the entities and the relevance summary are the
// same length for each article, apart from the symbol.
inline ostrel::ContextEnhancement context(std::string_view symbol, bool long_text) {
  ostrel::ContextEnhancement out;
  out.background_context = with_symbol(
      "{S} has leaned on its services business (app store, cloud storage, payments and "
      "subscriptions) to offset a maturing hardware cycle. Services now make up roughly a "
      "quarter of revenue but close to 45% of gross profit, which is why investors watch its "
      "growth rate and the regulatory pressure on app store fees more closely than unit sales.",
      symbol);
  if (long_text) {
    *out.background_context +=
        " Regulators in the EU, the UK, Japan and South Korea have all moved against app store "
        "commission rules over the past two years, and a US court ruling on anti-steering "
        "provisions is still under appeal.";
  }
  out.key_entities = {
      {with_symbol("{S}", symbol), "company",
       "consumer electronics maker and the article's subject"},
      {"Luca Maestri", "person", "chief financial officer, who presented the quarter's results"},
      {"European Commission", "regulator",
       "enforces the Digital Markets Act against designated gatekeepers"},
      {"Foxconn", "company", "largest contract assembler of the company's phones"},
      {"Counterpoint Research", "organization", "market research firm tracking handset sales"},
  };
  out.market_relevance_summary =
      "Sets the tone for mega-cap technology into the rest of earnings season; options had "
      "priced a 4% move and the index weight magnifies any follow-through.";
  return out;
}

// The amounts are decimal strings and agree with each other: 120000 shares at 227.48 make
// 27297600. The share count also matches the insider headline in kTitles.
inline ostrel::InsiderEvent insider_trade() {
  ostrel::InsiderEvent out;
  out.side = "sell";
  out.transaction_code = "S";
  out.shares = "120000";
  out.avg_price_usd = "227.48";
  out.total_value_usd = "27297600";
  out.is_10b5_1 = true;
  out.insider_name = "Luca Maestri";
  out.insider_title = "Senior Vice President, Chief Financial Officer";
  out.is_officer = true;
  out.transaction_date = "2024-08-02";
  return out;
}

// Builds article `i` purely from its index, the symbols and `now`. `symbols` needs at least two
// entries, as the related tickers are taken modulo size - 1.
inline ostrel::Article article(const std::vector<std::string>& symbols, std::size_t i,
                               std::chrono::system_clock::time_point now) {
  const std::string& symbol = symbols[0];
  const bool long_text = i == kLongArticle;
  ostrel::Article a;
  a.original.uid = "uid-" + std::to_string(i);
  a.original.title = with_symbol(kTitles[i % kTitles.size()], symbol);
  a.original.url = "https://news.example.com/markets/story-" + std::to_string(i);
  a.original.source = std::string(kSources[i % kSources.size()]);
  a.original.source_domain = std::string(kDomains[i % kDomains.size()]);
  // Articles are 7 minutes apart, newest first: article 0 is 2 minutes old and article 49 is 2 + 7
  // * 49 = 345 minutes old.
  const auto published = now - std::chrono::minutes(2 + 7 * i);
  a.original.time_published = util::format_rfc3339(
      std::chrono::duration_cast<std::chrono::seconds>(published.time_since_epoch()).count());
  // The long article asks for 6 sentences starting at 3, which wraps to 3, 4, 5, 0, 1, 2 and so
  // uses the whole pool once. Others get 3 when `i` is even and 4 when it is odd.
  a.original.summary = sentences(kSummarySentences, i, long_text ? 6 : 3 + i % 2, symbol);

  auto& enrichment = a.enrichment;
  enrichment.category = std::string(kCategories[i % kCategories.size()]);
  // The symbol first, then one to three others of the watchlist.
  const std::size_t others = long_text ? 3 : 1 + i % 3;
  enrichment.tickers.push_back(symbol);
  for (std::size_t k = 0; k < others; ++k) {
    // The leading 1 + skips the main symbol, so it is not listed twice. With 12 symbols and i =
    // 10, two others are added: 1 + 10 % 11 = 11, then 1 + 11 % 11 = 1.
    enrichment.tickers.push_back(symbols[1 + (i + k) % (symbols.size() - 1)]);
  }
  // Stays within 7 to 10: articles 0, 1, 2 and 3 score 10, 9, 8 and 7, then the cycle repeats.
  enrichment.relevance_score = static_cast<std::int64_t>((i * 7 + 3) % 4 + 7);

  ostrel::Insights insights;
  for (std::size_t k = 0; k < enrichment.tickers.size(); ++k) {
    const std::string& ticker = enrichment.tickers[k];
    // Adding `k` gives neighbouring tickers of one article different sentiments.
    insights.ticker_analysis.push_back({ticker, impact(ticker, i + k, long_text)});
  }
  insights.news_trading_value = ostrel::TradingValue{
      .actionability_score = i % 2 ? "high" : "medium",
      .information_novelty = static_cast<std::int64_t>(i % 9 + 1),
      .timing_relevance = "immediate: the reaction plays out over the next one to two sessions",
  };
  insights.alternative_perspectives = ostrel::Perspectives{
      .contrarian_view = with_symbol(
          "The beat came from a one-off licensing payment and a weaker dollar; strip those out "
          "and {S}'s services growth slowed for a third straight quarter.",
          symbol),
      .overlooked_factors =
          "Capital spending on data centres doubled from a year ago, which will weigh on free "
          "cash flow and the pace of buybacks next year.",
  };
  enrichment.ai_trading_insights = std::move(insights);
  enrichment.news_context_enhancement = context(symbol, long_text);
  a.sources_count = static_cast<std::int64_t>(i % 4 + 1);
  // True for every index with i % 5 == 3, which includes kLongArticle, so the longest article
  // carries the insider block as well.
  if (enrichment.category == "insider") a.insider = insider_trade();
  return a;
}

inline std::vector<ostrel::Article> articles(const std::vector<std::string>& symbols) {
  // Read once for the whole feed, so the spacing between articles is exact.
  const auto now = std::chrono::system_clock::now();
  std::vector<ostrel::Article> out;
  for (std::size_t i = 0; i < kArticles; ++i) out.push_back(article(symbols, i, now));
  return out;
}

// The application with its channels; the background tasks' ends are held but never used.
struct Session {
  // Declared first so that it exists before wire_app needs its executor and is destroyed last,
  // after the members that depend on it.
  std::unique_ptr<async::Runtime> runtime = std::make_unique<async::Runtime>(1);
  // Optional because the channel ends exist only once wire_app has returned, and so that the
  // destructor can release them at a chosen point.
  std::optional<async::Sender<poller::SourceEvent>> events;
  std::optional<async::Receiver<ostrel::Cmd>> commands;
  std::unique_ptr<app::App> app;

  Session() {
    // If the source cannot be made, the app is given a null one and construction goes on; the
    // candles and news below do not come from it.
    auto source = source::make_source("yahoo", config::Config{});
    auto wired = app::wire_app(
        runtime->executor(), app::AppSetup{
                                 .resolved = config::resolve(config::Config{}),
                                 .symbols = {"AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL",
                                             "META", "NFLX", "SPY", "QQQ", "BTC-USD", "ETH-USD"},
                                 .source = source ? *source : nullptr,
                                 .source_name = "yahoo",
                                 .period = market::Period{market::Range::D5, market::Interval::M1},
                                 .news_enabled = true,
                             });
    app = std::move(wired.app);
    events.emplace(std::move(wired.events));
    commands.emplace(std::move(wired.commands));
    // A fixed, nonzero seed gives the same price series in every run, which keeps the drawn charts
    // comparable.
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 0; i < app->watchlist.symbols.size(); ++i) {
      const std::string& symbol = app->watchlist.symbols[i];
      const double start = 40.0 + 37.0 * static_cast<double>(i);
      // The first symbol gets the minute candles, matching the D5/M1 period set above. The others
      // start at 40 + 37 * i, from 77 for i = 1 to 447 for i = 11, so their prices differ in
      // scale.
      app->board.tickers[symbol] = i == 0 ? walk(symbol, 180.0, kMinuteCandles, 60, seed)
                                          : walk(symbol, start, kDailyCandles, 86'400, seed);
    }
    app->chart.show_sma = true;
    app->chart.show_rsi = true;
    app->board.last_update = std::chrono::system_clock::now();
    app::feeds::FeedBundle bundle;
    bundle.articles = articles(app->watchlist.symbols);
    // The three counts add up to the total: 118 + 61 + 33 = 212. Keep that when changing one.
    bundle.payload = ostrel::SentimentSummary{
        .days = 7, .total = 212, .bullish = 118, .neutral = 61, .bearish = 33};
    bundle.cursor = "next";
    bundle.fetched_at = std::chrono::steady_clock::now();
    bundle.min_score = app->news.news_min_score;
    // Read marks and feed are stored under this same key, so they refer to the same list.
    const std::string key = app->news_cache_key();
    // The first ten have been read, so the rest carry the unseen mark.
    for (std::size_t i = 0; i < 10; ++i)
      app->news.seen[key].insert(bundle.articles[i].original.uid);
    // The move must come after the loop above, which still reads the article uids from `bundle`.
    app->news.feeds[key] = std::move(bundle);
    app->news.article = kLongArticle;
  }
  // The body runs before any member is destroyed, so the app and both channel ends are gone while
  // the runtime is still alive.
  ~Session() {
    app.reset();  // its channel ends belong to the runtime
    events.reset();
    commands.reset();
  }
  // With copying deleted and no move operations declared, a Session stays where it was built and
  // is passed by reference.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace bench_session
