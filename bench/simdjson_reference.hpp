/*
 * Turns a parsed on-demand document into a record in one forward pass. The functions that take a
 * document walk its top-level members and hand nested values to the record readers, which are
 * built on each_member and list and bottom out in the small scalar readers. Members are matched by
 * name as they come, so their order in the reply does not matter, an unknown name is passed over
 * and a repeated one overwrites the earlier value. A member that is absent leaves its field as the
 * record's constructor set it. On-demand values are read from the parser's current position, so a
 * value has to be consumed before the walk moves on.
 */
#pragma once
// The reference decoders of yahoo-decode-bench: the same replies read with simdjson's on-demand
// API into the same records as the program's own readers, so that both rows end in the same
// candles, quotes and articles. Type mismatches throw (simdjson's exceptions), as the program's
// readers refuse them; the hardening limits of the program's reader have no counterpart here.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/model/records.hpp"
#include "source/alpaca_records.hpp"
#include "source/finnhub.hpp"
#include "source/yahoo.hpp"

namespace reference {

namespace od = simdjson::ondemand;

// Copies the characters, because the view from get_string points into the parser's buffer, which
// the next parsed document reuses. Null is not a string, so it throws here; maybe_text is the
// reader for members that may be null.
inline std::string text(od::value v) { return std::string(std::string_view(v.get_string())); }
inline std::optional<std::string> maybe_text(od::value v) {
  if (v.is_null()) return std::nullopt;
  return text(v);
}
// Tests for null first, since get_double throws on it. Integer literals are accepted: 189 reads as
// 189.0.
inline std::optional<double> maybe_number(od::value v) {
  if (v.is_null()) return std::nullopt;
  return double(v.get_double());
}
// Stricter than maybe_number about the literal: get_int64 throws on 1.5 instead of rounding it.
inline std::optional<std::int64_t> maybe_integer(od::value v) {
  if (v.is_null()) return std::nullopt;
  return std::int64_t(v.get_int64());
}

// Calls read(key, value) for every member of the object.
template <class Read>
void each_member(od::value v, Read read) {
  // Takes the unescaped key exactly once per field, because simdjson consumes the key on that
  // call. The view passed to read is good only while the document is being read, so a callback
  // that wants to keep the key must copy it.
  for (auto field : v.get_object()) read(std::string_view(field.unescaped_key()), field.value());
}
// Keeps the elements in document order, one result per element, so read has to return something
// for a null element or throw. A null in place of the array throws in get_array; callers that
// allow null test for it before calling.
template <class T, class Read>
std::vector<T> list(od::value v, Read read) {
  std::vector<T> out;
  for (auto element : v.get_array()) out.push_back(read(element.value()));
  return out;
}

// Yahoo chart reply.
inline source::yahoo::Series series(od::value v) {
  // Two levels of null are kept apart: a null series becomes nullopt as a whole, while a null
  // inside it stays as an empty entry in its place. So [1.5, null, 2] gives three entries and
  // later values do not shift to a lower index.
  if (v.is_null()) return std::nullopt;
  return list<std::optional<double>>(v, maybe_number);
}

inline source::yahoo::ChartResult chart_result(od::value v) {
  source::yahoo::ChartResult result;
  each_member(v, [&](std::string_view key, od::value member) {
    // Chained with else, and the value is used in one branch only. The ifs without else further in
    // are equally exclusive, as a key can equal just one of the names, so no value is read twice.
    if (key == "meta") {
      each_member(member, [&](std::string_view k, od::value m) {
        if (k == "symbol") result.meta.symbol = text(m);
        if (k == "regularMarketPrice") result.meta.regular_market_price = maybe_number(m);
        if (k == "previousClose") result.meta.previous_close = maybe_number(m);
        if (k == "chartPreviousClose") result.meta.chart_previous_close = maybe_number(m);
        if (k == "currency") result.meta.currency = maybe_text(m);
      });
    } else if (key == "timestamp" && !member.is_null()) {
      // Unlike prices, the elements may not be null: the conversion to an integer throws. Only a
      // null for the whole array is let through, leaving timestamp as constructed.
      result.timestamp = list<std::int64_t>(member, [](od::value t) { return std::int64_t(t); });
    } else if (key == "indicators") {
      each_member(member, [&](std::string_view k, od::value quotes) {
        if (k != "quote") return;
        result.quote = list<source::yahoo::QuoteBlock>(quotes, [](od::value q) {
          source::yahoo::QuoteBlock block;
          each_member(q, [&](std::string_view name, od::value s) {
            if (name == "open") block.open = series(s);
            if (name == "high") block.high = series(s);
            if (name == "low") block.low = series(s);
            if (name == "close") block.close = series(s);
            if (name == "volume") block.volume = series(s);
          });
          return block;
        });
      });
    }
  });
  return result;
}

inline source::yahoo::ChartResponse chart_response(od::document& document) {
  source::yahoo::ChartResponse response;
  for (auto field : document.get_object()) {
    // A skipped value is never read; the iterator steps over it when the loop advances.
    if (std::string_view(field.unescaped_key()) != "chart") continue;
    each_member(field.value(), [&](std::string_view key, od::value v) {
      // A null result or error leaves the response field untouched, so a reply with "error": null
      // does not end up holding an empty ApiError.
      if (key == "result" && !v.is_null()) {
        response.result = list<source::yahoo::ChartResult>(v, chart_result);
      }
      if (key == "error" && !v.is_null()) {
        source::yahoo::ApiError error;
        each_member(v, [&](std::string_view k, od::value m) {
          if (k == "code") error.code = maybe_text(m);
          if (k == "description") error.description = maybe_text(m);
        });
        response.error = error;
      }
    });
  }
  return response;
}

// Alpaca stock bars reply.
inline source::alpaca::AlpacaBar alpaca_bar(od::value v) {
  source::alpaca::AlpacaBar bar;
  each_member(v, [&](std::string_view key, od::value m) {
    // A null time becomes the empty string, the same as text that is empty, whereas the numbers
    // below keep null as nullopt.
    if (key == "t") bar.t = maybe_text(m).value_or("");
    if (key == "o") bar.o = maybe_number(m);
    if (key == "h") bar.h = maybe_number(m);
    if (key == "l") bar.l = maybe_number(m);
    if (key == "c") bar.c = maybe_number(m);
    if (key == "v") bar.v = maybe_number(m);
  });
  return bar;
}

inline source::alpaca::StockBars stock_bars(od::document& document) {
  source::alpaca::StockBars bars;
  for (auto field : document.get_object()) {
    if (std::string_view(field.unescaped_key()) != "bars") continue;
    od::value v = field.value();
    // A null list is read as no bars. The test is needed because list would throw on null.
    bars.bars = v.is_null() ? std::vector<source::alpaca::AlpacaBar>{}
                            : list<source::alpaca::AlpacaBar>(v, alpaca_bar);
  }
  return bars;
}

// Finnhub quote reply.
inline source::finnhub::FhQuote finnhub_quote(od::document& document) {
  source::finnhub::FhQuote quote;
  for (auto field : document.get_object()) {
    // Held in a local because it is compared several times and unescaped_key may be called only
    // once per field.
    const std::string_view key = field.unescaped_key();
    // These three numbers are required to be numbers when present: null throws here, unlike in the
    // maybe_ readers.
    if (key == "c") quote.c = double(field.value().get_double());
    if (key == "pc") quote.pc = double(field.value().get_double());
    if (key == "t") quote.t = std::int64_t(field.value().get_int64());
  }
  return quote;
}

// The news service's page.
inline ostrel::Impact impact(od::value v) {
  ostrel::Impact i;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "summary") i.summary = maybe_text(m);
    if (k == "sentiment") i.sentiment = maybe_text(m);
    if (k == "price_impact_prediction") i.price_impact_prediction = maybe_text(m);
    if (k == "confidence") i.confidence = maybe_text(m);
    if (k == "reasoning") i.reasoning = maybe_text(m);
  });
  return i;
}

inline ostrel::Insights insights(od::value v) {
  ostrel::Insights in;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "ticker_analysis") {
      // Not guarded against null, so "ticker_analysis": null throws, while the two objects handled
      // below may be null.
      in.ticker_analysis = list<ostrel::TickerAnalysis>(m, [](od::value t) {
        ostrel::TickerAnalysis a;
        each_member(t, [&](std::string_view name, od::value x) {
          if (name == "ticker") a.ticker = text(x);
          if (name == "impact_analysis" && !x.is_null()) a.impact_analysis = impact(x);
        });
        return a;
      });
    } else if (k == "news_trading_value" && !m.is_null()) {
      // Filled locally and assigned once at the end, so an empty object still sets the field,
      // while null leaves it as constructed.
      ostrel::TradingValue t;
      each_member(m, [&](std::string_view name, od::value x) {
        if (name == "actionability_score") t.actionability_score = maybe_text(x);
        if (name == "information_novelty") t.information_novelty = maybe_integer(x);
        if (name == "timing_relevance") t.timing_relevance = maybe_text(x);
      });
      in.news_trading_value = t;
    } else if (k == "alternative_perspectives" && !m.is_null()) {
      ostrel::Perspectives p;
      each_member(m, [&](std::string_view name, od::value x) {
        if (name == "contrarian_view") p.contrarian_view = maybe_text(x);
        if (name == "overlooked_factors") p.overlooked_factors = maybe_text(x);
      });
      in.alternative_perspectives = p;
    }
  });
  return in;
}

inline ostrel::ContextEnhancement context(od::value v) {
  ostrel::ContextEnhancement c;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "background_context") c.background_context = maybe_text(m);
    if (k == "market_relevance_summary") c.market_relevance_summary = maybe_text(m);
    if (k == "key_entities") {
      // As with ticker_analysis, a null list throws here, and so does an entity whose name is
      // null; its type and description may be null.
      c.key_entities = list<ostrel::KeyEntity>(m, [](od::value e) {
        ostrel::KeyEntity entity;
        each_member(e, [&](std::string_view name, od::value x) {
          if (name == "name") entity.name = text(x);
          if (name == "type") entity.type = maybe_text(x);
          if (name == "description") entity.description = maybe_text(x);
        });
        return entity;
      });
    }
  });
  return c;
}

inline ostrel::Enrichment enrichment(od::value v) {
  ostrel::Enrichment e;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "category") e.category = maybe_text(m);
    // Passes text itself as the element reader, so a null or non-string ticker throws.
    if (k == "tickers") e.tickers = list<std::string>(m, text);
    if (k == "relevance_score") e.relevance_score = maybe_integer(m);
    if (k == "ai_trading_insights" && !m.is_null()) e.ai_trading_insights = insights(m);
    if (k == "news_context_enhancement" && !m.is_null()) e.news_context_enhancement = context(m);
  });
  return e;
}

inline ostrel::InsiderEvent insider(od::value v) {
  ostrel::InsiderEvent i;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "side") i.side = maybe_text(m);
    if (k == "transaction_code") i.transaction_code = maybe_text(m);
    // Share counts and amounts are read as strings; a bare JSON number in their place throws.
    if (k == "shares") i.shares = maybe_text(m);
    if (k == "avg_price_usd") i.avg_price_usd = maybe_text(m);
    if (k == "total_value_usd") i.total_value_usd = maybe_text(m);
    // The flags have no null form: get_bool throws on null as well as on the text "true".
    if (k == "is_10b5_1") i.is_10b5_1 = bool(m.get_bool());
    if (k == "insider_name") i.insider_name = text(m);
    if (k == "insider_title") i.insider_title = text(m);
    if (k == "is_officer") i.is_officer = bool(m.get_bool());
    if (k == "is_director") i.is_director = bool(m.get_bool());
    if (k == "is_ten_percent_owner") i.is_ten_percent_owner = bool(m.get_bool());
    if (k == "transaction_date") i.transaction_date = maybe_text(m);
  });
  return i;
}

inline ostrel::Article article(od::value v) {
  ostrel::Article a;
  each_member(v, [&](std::string_view k, od::value m) {
    if (k == "original") {
      each_member(m, [&](std::string_view name, od::value x) {
        if (name == "uid") a.original.uid = text(x);
        if (name == "title") a.original.title = text(x);
        if (name == "url") a.original.url = text(x);
        if (name == "time_published") a.original.time_published = text(x);
        if (name == "summary") a.original.summary = text(x);
        if (name == "source") a.original.source = text(x);
        if (name == "source_domain") a.original.source_domain = text(x);
        if (name == "ownership_form") a.original.ownership_form = maybe_text(x);
      });
    }
    // Goes straight to each_member, so a null enrichment throws, whereas a null insider is
    // skipped.
    if (k == "enrichment") a.enrichment = enrichment(m);
    if (k == "sources_count") a.sources_count = maybe_integer(m);
    if (k == "insider" && !m.is_null()) a.insider = insider(m);
  });
  return a;
}

inline ostrel::NewsPage news_page(od::document& document) {
  ostrel::NewsPage page;
  for (auto field : document.get_object()) {
    const std::string_view key = field.unescaped_key();
    if (key == "results") page.results = list<ostrel::Article>(field.value(), article);
    // A null cursor and a missing member differ only in that null assigns nullopt explicitly.
    if (key == "next_cursor") page.next_cursor = maybe_text(field.value());
  }
  return page;
}

}  // namespace reference
