// Applying what the poller and the news worker send.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/app.hpp"
#include "config/env.hpp"
#include "ostrel/answer_error.hpp"

namespace app {

namespace {

// The larger or smaller of two prices where a NaN counts as missing.
double max_known(double a, double b) {
  return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}
double min_known(double a, double b) {
  return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

// The last candle follows the live price between fetches of the candle series.
void patch_last_candle(market::TickerData& data) {
  if (data.candles.empty()) return;
  auto& last = data.candles.back();
  const double price = data.quote.price;
  last.close = price;
  last.high = max_known(last.high, price);
  last.low = min_known(last.low, price);
}

void add_uids(std::set<std::string>& set, const std::vector<ostrel::Article>& articles) {
  for (const auto& article : articles) {
    if (!article.original.uid.empty()) set.insert(article.original.uid);
  }
}

}  // namespace

void App::drain_events() {
  while (auto event = events.try_recv()) apply(std::move(*event));
}

void App::apply(poller::SourceEvent event) {
  std::visit(
      [this](auto&& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, poller::Data>) {
          apply_data(std::move(e));
        } else if constexpr (std::is_same_v<E, poller::SymbolError>) {
          if (!lists(e.symbol)) return;
          symbol_errors[e.symbol] = std::move(e.message);
        } else if constexpr (std::is_same_v<E, poller::Feed>) {
          apply_feed(std::move(e));
        } else if constexpr (std::is_same_v<E, poller::FeedError>) {
          in_flight.erase(e.key);
          note_key_rejection(e.key_rejected, e.message);
          pacing.failed(e.key, e.retry, now());
          feed_errors[e.key] = std::move(e.message);
        } else if constexpr (std::is_same_v<E, poller::MoreError>) {
          apply_more_error(std::move(e));
        } else {
          in_flight.erase(e.key);
        }
      },
      std::move(event));
}

void App::apply_data(poller::Data data) {
  if (!lists(data.symbol)) return;
  symbol_errors.erase(data.symbol);
  const double price = data.data.quote.price;
  if (auto old = tickers.find(data.symbol); old != tickers.end()) {
    const double previous = old->second.quote.price;
    // A NaN on either side compares unequal, which counts as a change.
    if (!(previous == price)) flashes[data.symbol] = {now(), price > previous};
  }
  patch_last_candle(data.data);
  const auto stored = tickers.insert_or_assign(std::move(data.symbol), std::move(data.data));
  watch_alerts(stored.first->first);
  last_update = std::chrono::system_clock::now();
  if (sort != config::SortOrder::List) refresh_rows();
}

bool App::market_data_stale() const {
  return !symbols.empty() && std::ranges::all_of(symbols, [this](const std::string& symbol) {
    return symbol_errors.contains(symbol);
  });
}

void App::note_key_rejection(bool rejected, std::string& message) {
  if (!rejected) return;
  news_key_rejected = true;
  const auto env = config::OSTREL_KEY.env;
  message = ostrel::rejected_key_text(config::env_setting(env) ? std::optional(env) : std::nullopt);
}

void App::apply_feed(poller::Feed feed) {
  news_key_rejected = false;
  in_flight.erase(feed.key);
  auto existing = feeds.find(feed.key);
  if (feed.append) {
    // Older articles whose feed was dropped (a refresh) would stand alone as the whole feed;
    // without a bundle the loop asks for the first page again.
    if (existing == feeds.end()) return;
    feed_errors.erase(feed.key);
    auto& bundle = existing->second;
    bundle.cursor = std::move(feed.cursor);
    bundle.more_error.reset();
    // Pages reached by scrolling are not news to the reader.
    add_uids(seen[feed.key], feed.articles);
    feeds::append_page(bundle.articles, std::move(feed.articles));
    return;
  }
  feed_errors.erase(feed.key);
  pacing.forget(feed.key);
  // The first load of a feed, or a reload with another minimum, shows nothing as new.
  const bool seed = !seen.contains(feed.key) ||
                    (existing != feeds.end() && existing->second.min_score != feed.min_score);
  auto& seen_set = seen[feed.key];
  if (seed) add_uids(seen_set, feed.articles);
  feeds::FeedBundle bundle{.articles = std::move(feed.articles),
                           .cursor = std::move(feed.cursor),
                           .more_error = std::nullopt,
                           .payload = std::move(feed.payload),
                           .fetched_at = now(),
                           .min_score = feed.min_score,
                           .limit_reached = false};
  feeds.insert_or_assign(std::move(feed.key), std::move(bundle));
}

void App::apply_more_error(poller::MoreError error) {
  in_flight.erase(error.key);
  note_key_rejection(error.key_rejected, error.message);
  auto bundle = feeds.find(error.key);
  if (bundle == feeds.end()) return;
  bundle->second.more_error = std::move(error.message);
  if (error.limit) {
    bundle->second.limit_reached = true;
    bundle->second.cursor.reset();
  }
}

}  // namespace app
