// Which feed the current view shows, when it is requested, paged and filtered, and what counts
// as new in it.

#include <algorithm>
#include <utility>

#include "app/app.hpp"
#include "ostrel/model/feed_keys.hpp"

namespace app {

const std::string* App::selected_symbol() const {
  if (rows.empty()) return nullptr;
  return &rows[std::min(selected, rows.size() - 1)];
}

std::string App::news_cache_key() const {
  switch (scope) {
    case config::NewsScope::Market:
      return std::string(ostrel::MARKET_KEY);
    case config::NewsScope::Trending:
      return std::string(ostrel::TRENDING_KEY);
    case config::NewsScope::Ticker:
      break;
  }
  const std::string* symbol = selected_symbol();
  return symbol ? *symbol : std::string();
}

// Without a watchlist the symbol's feeds have no key; the market-wide ones still do.
std::optional<ActiveFeed> App::active_feed() const {
  const auto kind = current_view().feed;
  if (!kind) return std::nullopt;
  const std::string* symbol = selected_symbol();
  if (*kind == views::FeedKind::Insider) {
    if (!symbol) return std::nullopt;
    return ActiveFeed{ostrel::insider_key(*symbol), true};
  }
  if (scope == config::NewsScope::Ticker && !symbol) return std::nullopt;
  return ActiveFeed{news_cache_key(), false};
}

const std::vector<ostrel::Article>* App::visible_articles() const {
  if (!current_view().navigates_articles) return nullptr;
  const auto feed = active_feed();
  if (!feed) return nullptr;
  const auto bundle = feeds.find(feed->key);
  return bundle == feeds.end() ? nullptr : &bundle->second.articles;
}

void App::mark_selected_seen() {
  const auto* articles = visible_articles();
  if (!articles || article >= articles->size()) return;
  const std::string& uid = (*articles)[article].original.uid;
  if (!uid.empty()) seen[active_feed()->key].insert(uid);
}

bool App::is_unseen(const std::string& key, const ostrel::Article& item) const {
  const std::string& uid = item.original.uid;
  if (uid.empty()) return false;
  const auto set = seen.find(key);
  if (set == seen.end()) return false;
  return !set->second.contains(uid);
}

void App::request_active_feed() {
  const Instant at = now();
  pacing.observe_symbol(selected_symbol(), at);
  if (!news_enabled || settings.open || card_open || help_open || rows.empty()) return;
  const auto feed = active_feed();
  if (!feed) return;
  const bool per_symbol = feed->insider || scope == config::NewsScope::Ticker;
  if (per_symbol && !pacing.symbol_settled(at)) return;
  const std::uint8_t min = feed->insider ? insider_min_score : news_min_score;
  const bool ignore_min = !feed->insider && scope == config::NewsScope::Trending;

  if (const auto found = feeds.find(feed->key); found != feeds.end()) {
    const auto& bundle = found->second;
    const bool min_changed = !ignore_min && bundle.min_score && *bundle.min_score != min;
    // A stale feed waits while the reader has scrolled away from the top.
    const bool stale = article == 0 && at - bundle.fetched_at > feed_ttl;
    if (!min_changed && !stale) return;
  }
  if (in_flight.contains(feed->key)) return;
  // A failure that cannot pass by itself stays until a refresh or a new key.
  if (feed_errors.contains(feed->key) && !pacing.retry_due(feed->key, at)) return;

  in_flight.insert(feed->key);
  const std::string& symbol = *selected_symbol();
  if (feed->insider) {
    send(ostrel::cmd::Insider{symbol, std::nullopt, insider_min_score});
  } else if (scope == config::NewsScope::Trending) {
    send(ostrel::cmd::Trending{});
  } else if (scope == config::NewsScope::Market) {
    send(ostrel::cmd::News{std::nullopt, std::nullopt, news_min_score});
  } else {
    send(ostrel::cmd::News{symbol, std::nullopt, news_min_score});
  }
}

std::optional<Instant> App::next_deadline() const {
  const auto feed = active_feed();
  const bool failed = feed && feed_errors.contains(feed->key);
  return pacing.next_deadline(failed ? &feed->key : nullptr, now());
}

void App::request_more_articles() {
  if (!current_view().navigates_articles) return;
  const auto feed = active_feed();
  if (!feed) return;
  const auto found = feeds.find(feed->key);
  if (found == feeds.end() || !found->second.cursor || in_flight.contains(feed->key)) return;

  in_flight.insert(feed->key);
  const std::string* symbol = selected_symbol();
  const std::string& cursor = *found->second.cursor;
  if (feed->insider) {
    send(ostrel::cmd::Insider{*symbol, cursor, insider_min_score});
  } else {
    std::optional<std::string> news_symbol;
    if (scope == config::NewsScope::Ticker) news_symbol = *symbol;
    send(ostrel::cmd::News{std::move(news_symbol), cursor, news_min_score});
  }
}

void App::adjust_min_score(int step) {
  const auto feed = active_feed();
  if (!feed) return;
  std::uint8_t& score = feed->insider ? insider_min_score : news_min_score;
  const auto next = static_cast<std::uint8_t>(std::clamp(score + step, 1, 10));
  if (next == score) return;
  score = next;
  article = 0;
  detail_scroll = 0;
}

void App::send(ostrel::Cmd cmd) {
  // A worker that has ended takes nothing more; the request is dropped.
  cmd_tx.send(std::move(cmd));
}

}  // namespace app
