#pragma once
// The records of the news-scoring service's JSON answers, as the program keeps them. Members a
// record may lack are std::optional; everything else takes an empty default when absent.
// The readers live in ostrel/read.hpp.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrel {

struct Original {
  std::string uid;
  std::string title;
  std::string url;             // the publisher's own page
  std::string time_published;  // RFC 3339
  std::string summary;
  std::string source;
  std::string source_domain;
  std::optional<std::string> ownership_form;

  bool operator==(const Original&) const = default;
};

struct Impact {
  std::optional<std::string> summary;
  std::optional<std::string> sentiment;
  std::optional<std::string> price_impact_prediction;
  std::optional<std::string> confidence;
  std::optional<std::string> reasoning;

  bool operator==(const Impact&) const = default;
};

struct TickerAnalysis {
  std::string ticker;
  std::optional<Impact> impact_analysis;

  bool operator==(const TickerAnalysis&) const = default;
};

struct TradingValue {
  std::optional<std::string> actionability_score;
  std::optional<std::int64_t> information_novelty;
  std::optional<std::string> timing_relevance;

  bool operator==(const TradingValue&) const = default;
};

struct Perspectives {
  std::optional<std::string> contrarian_view;
  std::optional<std::string> overlooked_factors;

  bool operator==(const Perspectives&) const = default;
};

struct Insights {
  std::vector<TickerAnalysis> ticker_analysis;
  std::optional<TradingValue> news_trading_value;
  std::optional<Perspectives> alternative_perspectives;

  bool operator==(const Insights&) const = default;
};

struct KeyEntity {
  std::string name;
  std::optional<std::string> type;
  std::optional<std::string> description;

  bool operator==(const KeyEntity&) const = default;
};

struct ContextEnhancement {
  std::optional<std::string> background_context;
  std::vector<KeyEntity> key_entities;
  std::optional<std::string> market_relevance_summary;

  bool operator==(const ContextEnhancement&) const = default;
};

struct Enrichment {
  std::optional<std::string> category;
  std::vector<std::string> tickers;
  std::optional<std::int64_t> relevance_score;
  std::optional<Insights> ai_trading_insights;
  std::optional<ContextEnhancement> news_context_enhancement;

  bool operator==(const Enrichment&) const = default;
};

// The transaction behind an insider filing. Money and share figures stay decimal strings.
struct InsiderEvent {
  std::optional<std::string> side;
  std::optional<std::string> transaction_code;
  std::optional<std::string> shares;
  std::optional<std::string> avg_price_usd;
  std::optional<std::string> total_value_usd;
  bool is_10b5_1 = false;
  std::string insider_name;
  std::string insider_title;
  bool is_officer = false;
  bool is_director = false;
  bool is_ten_percent_owner = false;
  std::optional<std::string> transaction_date;

  bool operator==(const InsiderEvent&) const = default;
};

// One news article or insider filing.
struct Article {
  Original original;
  Enrichment enrichment;
  std::optional<std::int64_t> sources_count;
  std::optional<InsiderEvent> insider;

  // The article's page on the service's web site; none without uid, valid time or slug.
  std::optional<std::string> ostrel_url() const;
  // The impact analysis for `symbol` (ASCII case ignored), if the service gave one; null
  // otherwise. A pointer into the article, as list rows ask for it every frame and an impact
  // carries long texts.
  const Impact* impact_for(std::string_view symbol) const;
  // "12m", "5h", "3d" since publication; empty when the time does not parse.
  std::string age(std::chrono::system_clock::time_point now) const;
  // The first moment after `now` at which age() reads otherwise (and so whether the article
  // counts as fresh, which turns at a whole minute); none when the time does not parse.
  std::optional<std::chrono::system_clock::time_point> age_changes(
      std::chrono::system_clock::time_point now) const;

  bool operator==(const Article&) const = default;
};

// One page of a news or insider feed.
struct NewsPage {
  std::vector<Article> results;
  std::optional<std::string> next_cursor;  // none on the last page

  bool operator==(const NewsPage&) const = default;
};

struct SentimentSummary {
  std::int64_t days = 0;
  std::int64_t total = 0;
  std::int64_t bullish = 0;
  std::int64_t neutral = 0;
  std::int64_t bearish = 0;

  bool operator==(const SentimentSummary&) const = default;
};

struct TopInsider {
  std::string name;
  std::string title;
  std::int64_t transaction_count = 0;
  std::optional<std::string> net_value;

  bool operator==(const TopInsider&) const = default;
};

struct InsiderSummary {
  std::int64_t days = 0;
  std::int64_t total_transactions = 0;
  std::int64_t buy_count = 0;
  std::int64_t sell_count = 0;
  std::optional<std::string> buy_value_usd;
  std::optional<std::string> sell_value_usd;
  std::int64_t pct_10b5_1 = 0;
  std::vector<TopInsider> top_insiders;

  bool operator==(const InsiderSummary&) const = default;
};

struct ErrorExtra {
  std::optional<std::string> reason;  // "archive_horizon": the page lies beyond the plan's reach

  bool operator==(const ErrorExtra&) const = default;
};

// The body of a non-success answer.
struct ErrorBody {
  std::optional<std::string> message;
  std::optional<std::string> detail;
  std::optional<std::string> error;
  std::optional<ErrorExtra> extra;

  bool operator==(const ErrorBody&) const = default;
};

// The summary that travels with the first page of a feed: a sentiment summary for a ticker's
// news, an insider summary for its insider filings.
using FeedPayload = std::variant<SentimentSummary, InsiderSummary>;

}  // namespace ostrel
