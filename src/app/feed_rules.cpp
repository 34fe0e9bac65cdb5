// Which feed the current view shows, when it is requested, paged and filtered, and what counts
// as new in it.

#include <algorithm>
#include <utility>

#include "app/app.hpp"
#include "ostrel/model/feed_keys.hpp"

namespace app {

std::string App::news_cache_key() const {
  switch (news.scope) {
    case config::NewsScope::Market:
      return std::string(ostrel::MARKET_KEY);
    case config::NewsScope::Trending:
      return std::string(ostrel::TRENDING_KEY);
    case config::NewsScope::Ticker:
      break;
  }
  const std::string* symbol = watchlist.selected_symbol();
  return symbol ? *symbol : std::string();
}

// Without a watchlist the symbol's feeds have no key; the market-wide ones still do.
std::optional<ActiveFeed> App::active_feed() const {
  const auto kind = current_view().feed;
  if (!kind) return std::nullopt;
  const std::string* symbol = watchlist.selected_symbol();
  if (*kind == views::FeedKind::Insider) {
    if (!symbol) return std::nullopt;
    return ActiveFeed{ostrel::insider_key(*symbol), true};
  }
  if (news.scope == config::NewsScope::Ticker && !symbol) return std::nullopt;
  return ActiveFeed{news_cache_key(), false};
}

const std::vector<ostrel::Article>* App::visible_articles() const {
  if (!current_view().navigates_articles) return nullptr;
  const auto feed = active_feed();
  if (!feed) return nullptr;
  const auto bundle = news.feeds.find(feed->key);
  return bundle == news.feeds.end() ? nullptr : &bundle->second.articles;
}

void App::request_active_feed() {
  const Instant at = now();
  const std::string* selected = watchlist.selected_symbol();
  news.pacing.observe_symbol(selected, at);
  if (!news.enabled || overlay.pauses_feeds() || !selected) return;
  const auto feed = active_feed();
  if (!feed) return;
  const auto scope = news.scope;
  const bool per_symbol = feed->insider || scope == config::NewsScope::Ticker;
  if (per_symbol && !news.pacing.symbol_settled(at)) return;
  const std::uint8_t min = feed->insider ? news.insider_min_score : news.news_min_score;
  const bool ignore_min = !feed->insider && scope == config::NewsScope::Trending;

  if (const auto found = news.feeds.find(feed->key); found != news.feeds.end()) {
    const auto& bundle = found->second;
    const bool min_changed = !ignore_min && bundle.min_score && *bundle.min_score != min;
    // A stale feed waits while the reader has scrolled away from the top.
    const bool stale = news.article == 0 && at - bundle.fetched_at > resolved.ttl;
    if (!min_changed && !stale) return;
  }
  if (news.in_flight.contains(feed->key)) return;
  // A failure that cannot pass by itself stays until a refresh or a new key.
  if (news.feed_errors.contains(feed->key) && !news.pacing.retry_due(feed->key, at)) return;

  news.in_flight.insert(feed->key);
  const std::string& symbol = *selected;
  if (feed->insider) {
    send(ostrel::cmd::Insider{symbol, std::nullopt, news.insider_min_score});
  } else if (scope == config::NewsScope::Trending) {
    send(ostrel::cmd::Trending{});
  } else if (scope == config::NewsScope::Market) {
    send(ostrel::cmd::News{std::nullopt, std::nullopt, news.news_min_score});
  } else {
    send(ostrel::cmd::News{symbol, std::nullopt, news.news_min_score});
  }
}

std::optional<Instant> App::next_deadline() const {
  const auto feed = active_feed();
  const bool failed = feed && news.feed_errors.contains(feed->key);
  return news.pacing.next_deadline(failed ? &feed->key : nullptr, now());
}

void App::request_more_articles() {
  if (!current_view().navigates_articles) return;
  const auto feed = active_feed();
  if (!feed) return;
  const auto found = news.feeds.find(feed->key);
  if (found == news.feeds.end() || !found->second.cursor || news.in_flight.contains(feed->key)) {
    return;
  }

  news.in_flight.insert(feed->key);
  const std::string* symbol = watchlist.selected_symbol();
  const std::string& cursor = *found->second.cursor;
  if (feed->insider) {
    send(ostrel::cmd::Insider{*symbol, cursor, news.insider_min_score});
  } else {
    std::optional<std::string> news_symbol;
    if (news.scope == config::NewsScope::Ticker) news_symbol = *symbol;
    send(ostrel::cmd::News{std::move(news_symbol), cursor, news.news_min_score});
  }
}

void App::adjust_min_score(int step) {
  const auto feed = active_feed();
  if (!feed) return;
  std::uint8_t& score = feed->insider ? news.insider_min_score : news.news_min_score;
  const auto next = static_cast<std::uint8_t>(std::clamp(score + step, 1, 10));
  if (next == score) return;
  score = next;
  news.to_top();
}

void App::send(ostrel::Cmd cmd) {
  // A worker that has ended takes nothing more; the request is dropped.
  tasks.cmd_tx.send(std::move(cmd));
}

}  // namespace app

namespace app {

void App::settle() {
  const auto* articles = visible_articles();
  // The selection stays on the list when the list shrinks (another feed, a reload).
  if (articles && !articles->empty()) news.article = std::min(news.article, articles->size() - 1);
  // The card shows one article; without it there is no card.
  if (!articles || articles->empty()) {
    if (overlay.get<ArticleCard>()) overlay.close();
    return;
  }
  news.mark_seen(active_feed()->key, news.article);
}

}  // namespace app
