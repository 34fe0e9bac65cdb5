/*
 * Turns the text of an answer into records, all or nothing. Each public function passes its
 * top-level reader to read_body, which parses the text and runs the reader under js::decode.
 * Readers call one another down the JSON tree and return plain records, with no error value of
 * their own; decode delivers the util::Result. A reader must be declared before the one that names
 * it, so the innermost records come first.
 */
#include "ostrel/model/read.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "util/json_read.hpp"

namespace ostrel {

namespace {

using util::json::Value;
namespace js = util::json;

// Member shorthands. "Plain" members default when absent and reject null; optional members
// also accept null.
std::string text(const Value& o, std::string_view key) {
  return js::or_default<std::string>(o, key, {}, js::as_str);
}
// Keeps "absent" apart from "empty": a missing member gives none, while "" gives a present, empty
// string. text() gives an empty string for both.
std::optional<std::string> maybe_text(const Value& o, std::string_view key) {
  return js::optional<std::string>(o, key, js::as_str);
}
// A missing number reads as 0, so a caller that must tell the two apart needs maybe_integer.
std::int64_t integer(const Value& o, std::string_view key) {
  return js::or_default<std::int64_t>(o, key, 0, js::as_i64);
}
std::optional<std::int64_t> maybe_integer(const Value& o, std::string_view key) {
  return js::optional<std::int64_t>(o, key, js::as_i64);
}
bool flag(const Value& o, std::string_view key) {
  return js::or_default<bool>(o, key, false, js::as_bool);
}
// A missing list and an empty one both give an empty vector. The key is handed on as the name of
// the list being read.
template <class T, class Read>
std::vector<T> list(const Value& o, std::string_view key, const Read& read) {
  std::optional<Value> v = js::member(o, key);
  if (!v) return {};
  return js::list_of<T>(*v, key, read);
}
// A missing member gives T{}, a record with its own defaults, so callers need no check before they
// look inside.
template <class T, class Read>
T record(const Value& o, std::string_view key, const Read& read) {
  return js::or_default<T>(o, key, T{}, read);
}
// An empty object is not the same as a missing one: "insider": {} gives a present InsiderEvent
// holding defaults, while null or no member gives none.
template <class T, class Read>
std::optional<T> maybe_record(const Value& o, std::string_view key, const Read& read) {
  return js::optional<T>(o, key, read);
}

// Only the JSON types are checked here. An empty uid or a malformed time_published still passes;
// Article::ostrel_url then gives none, and for the bad time Article::age gives an empty text.
Original original(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Original{
      .uid = text(o, "uid"),
      .title = text(o, "title"),
      .url = text(o, "url"),
      .time_published = text(o, "time_published"),
      .summary = text(o, "summary"),
      .source = text(o, "source"),
      .source_domain = text(o, "source_domain"),
      .ownership_form = maybe_text(o, "ownership_form"),
  };
}

Impact impact(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Impact{
      .summary = maybe_text(o, "summary"),
      .sentiment = maybe_text(o, "sentiment"),
      .price_impact_prediction = maybe_text(o, "price_impact_prediction"),
      .confidence = maybe_text(o, "confidence"),
      .reasoning = maybe_text(o, "reasoning"),
  };
}

// An entry without impact_analysis is kept in the list. Article::impact_for stops at the first
// entry whose ticker matches, so such an entry yields null even if a later one for the same ticker
// has an analysis.
TickerAnalysis ticker_analysis(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return TickerAnalysis{
      .ticker = text(o, "ticker"),
      .impact_analysis = maybe_record<Impact>(o, "impact_analysis", impact),
  };
}

// Of the three members only information_novelty is a number; the score is text, and a JSON number
// there fails the answer.
TradingValue trading_value(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return TradingValue{
      .actionability_score = maybe_text(o, "actionability_score"),
      .information_novelty = maybe_integer(o, "information_novelty"),
      .timing_relevance = maybe_text(o, "timing_relevance"),
  };
}

Perspectives perspectives(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Perspectives{
      .contrarian_view = maybe_text(o, "contrarian_view"),
      .overlooked_factors = maybe_text(o, "overlooked_factors"),
  };
}

Insights insights(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Insights{
      .ticker_analysis = list<TickerAnalysis>(o, "ticker_analysis", ticker_analysis),
      .news_trading_value = maybe_record<TradingValue>(o, "news_trading_value", trading_value),
      .alternative_perspectives =
          maybe_record<Perspectives>(o, "alternative_perspectives", perspectives),
  };
}

KeyEntity key_entity(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return KeyEntity{
      .name = text(o, "name"),
      .type = maybe_text(o, "type"),
      .description = maybe_text(o, "description"),
  };
}

ContextEnhancement context_enhancement(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return ContextEnhancement{
      .background_context = maybe_text(o, "background_context"),
      .key_entities = list<KeyEntity>(o, "key_entities", key_entity),
      .market_relevance_summary = maybe_text(o, "market_relevance_summary"),
  };
}

// The elements of tickers are bare strings, so js::as_str serves as the element reader in the
// place where other lists name a record reader.
Enrichment enrichment(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Enrichment{
      .category = maybe_text(o, "category"),
      .tickers = list<std::string>(o, "tickers", js::as_str),
      .relevance_score = maybe_integer(o, "relevance_score"),
      .ai_trading_insights = maybe_record<Insights>(o, "ai_trading_insights", insights),
      .news_context_enhancement =
          maybe_record<ContextEnhancement>(o, "news_context_enhancement", context_enhancement),
  };
}

// Share and money figures must arrive as JSON strings and are kept unparsed: "1500" stays "1500",
// the form that fmt_usd takes and shows as "$1.5K". A missing flag reads as false.
InsiderEvent insider_event(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return InsiderEvent{
      .side = maybe_text(o, "side"),
      .transaction_code = maybe_text(o, "transaction_code"),
      .shares = maybe_text(o, "shares"),
      .avg_price_usd = maybe_text(o, "avg_price_usd"),
      .total_value_usd = maybe_text(o, "total_value_usd"),
      .is_10b5_1 = flag(o, "is_10b5_1"),
      .insider_name = text(o, "insider_name"),
      .insider_title = text(o, "insider_title"),
      .is_officer = flag(o, "is_officer"),
      .is_director = flag(o, "is_director"),
      .is_ten_percent_owner = flag(o, "is_ten_percent_owner"),
      .transaction_date = maybe_text(o, "transaction_date"),
  };
}

// original is the one member that must be there. Without enrichment the article gets an empty
// Enrichment, so impact_for finds no insights and returns null. One bad article fails the whole
// page.
Article article(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return Article{
      .original = js::required<Original>(o, "original", original),
      .enrichment = record<Enrichment>(o, "enrichment", enrichment),
      .sources_count = maybe_integer(o, "sources_count"),
      .insider = maybe_record<InsiderEvent>(o, "insider", insider_event),
  };
}

// An object with neither member reads as an empty page without a cursor, which looks the same as
// the end of a feed.
NewsPage news_page(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return NewsPage{
      .results = list<Article>(o, "results", article),
      .next_cursor = maybe_text(o, "next_cursor"),
  };
}

// The top-level value is itself the list, so there is no object to open and no cursor to read.
std::vector<Article> articles(const Value& v, std::string_view what) {
  return js::list_of<Article>(v, what, article);
}

// The counts are taken as sent: total is not compared with the sum of bullish, neutral and
// bearish.
SentimentSummary sentiment_summary(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return SentimentSummary{
      .days = integer(o, "days"),
      .total = integer(o, "total"),
      .bullish = integer(o, "bullish"),
      .neutral = integer(o, "neutral"),
      .bearish = integer(o, "bearish"),
  };
}

TopInsider top_insider(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return TopInsider{
      .name = text(o, "name"),
      .title = text(o, "title"),
      .transaction_count = integer(o, "transaction_count"),
      .net_value = maybe_text(o, "net_value"),
  };
}

// pct_10b5_1 must be a whole number: 12 is read, 12.5 fails the summary. The two values in dollars
// are optional text, so a missing one stays distinct from "0".
InsiderSummary insider_summary(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return InsiderSummary{
      .days = integer(o, "days"),
      .total_transactions = integer(o, "total_transactions"),
      .buy_count = integer(o, "buy_count"),
      .sell_count = integer(o, "sell_count"),
      .buy_value_usd = maybe_text(o, "buy_value_usd"),
      .sell_value_usd = maybe_text(o, "sell_value_usd"),
      .pct_10b5_1 = integer(o, "pct_10b5_1"),
      .top_insiders = list<TopInsider>(o, "top_insiders", top_insider),
  };
}

ErrorExtra error_extra(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return ErrorExtra{.reason = maybe_text(o, "reason")};
}

// With every member optional, {} reads as a body with nothing set, and whoever uses it must allow
// for that. A member of the wrong type still fails the read.
ErrorBody error_body(const Value& v, std::string_view what) {
  const Value o = js::as_object(v, what);
  return ErrorBody{
      .message = maybe_text(o, "message"),
      .detail = maybe_text(o, "detail"),
      .error = maybe_text(o, "error"),
      .extra = maybe_record<ErrorExtra>(o, "extra", error_extra),
  };
}

// Parses the body and reads the top-level value with `read`.
template <class T>
util::Result<T> read_body(const std::string& body, T (*read)(const Value&, std::string_view)) {
  // Text that is not valid JSON ends here, before any reader runs.
  auto parsed = js::parse(body);
  if (!parsed) return std::unexpected(parsed.error());
  // decode passes only the value, so the lambda supplies the name "answer" for the top level.
  const std::function<T(const Value&)> top = [read](const Value& v) { return read(v, "answer"); };
  // The records own their strings and vectors, so the result stays valid after parsed is destroyed
  // on return.
  return js::decode<T>(parsed->root(), top);
}

}  // namespace

// T is deduced from the reader's return type, so the reader passed in and the declared result must
// agree or the call does not compile.
util::Result<NewsPage> read_news_page(const std::string& body) {
  return read_body(body, news_page);
}
util::Result<std::vector<Article>> read_articles(const std::string& body) {
  return read_body(body, articles);
}
util::Result<SentimentSummary> read_sentiment_summary(const std::string& body) {
  return read_body(body, sentiment_summary);
}
util::Result<InsiderSummary> read_insider_summary(const std::string& body) {
  return read_body(body, insider_summary);
}
// ErrorBody has no read_answer specialisation, so Client::get_json cannot ask for it; code that
// needs an error body calls this directly.
util::Result<ErrorBody> read_error_body(const std::string& body) {
  return read_body(body, error_body);
}

}  // namespace ostrel
