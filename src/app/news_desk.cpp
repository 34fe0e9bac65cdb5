/*
 * Applies the poller's answers to the reader's state: a first page replaces a feed's bundle, a
 * further page is added to it, and a failure leaves the articles already held in place. Each of
 * these answers takes its key out of in_flight. First-page failures also go to pacing, which times
 * the next try, and a first page that arrives clears that record. The seen sets outlive the
 * bundles, through drop() and restart() alike, so articles that come with a refresh can be told
 * from those already known.
 */
#include "app/news_desk.hpp"

#include <optional>
#include <utility>

#include "config/env.hpp"
#include "ostrel/answer_error.hpp"

namespace app {

namespace {

void add_uids(std::set<std::string>& set, const std::vector<ostrel::Article>& articles) {
  for (const auto& article : articles) {
    if (!article.original.uid.empty()) set.insert(article.original.uid);
  }
}

}  // namespace

void NewsDesk::take_feed(poller::Feed feed, Instant now) {
  key_rejected = false;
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
    // The uids had to be noted before this call, which takes the articles away.
    feeds::append_page(bundle.articles, std::move(feed.articles));
    return;
  }
  feed_errors.erase(feed.key);
  pacing.forget(feed.key);
  // The first load of a feed, or a reload with another minimum, shows nothing as new.
  const bool seed = !seen.contains(feed.key) ||
                    (existing != feeds.end() && existing->second.min_score != feed.min_score);
  // Creates the set even for a page without articles, so the next load is no longer a first one
  // and its articles show as new.
  auto& seen_set = seen[feed.key];
  if (seed) add_uids(seen_set, feed.articles);
  feeds::FeedBundle bundle{.articles = std::move(feed.articles),
                           .cursor = std::move(feed.cursor),
                           .more_error = std::nullopt,
                           .payload = std::move(feed.payload),
                           .fetched_at = now,
                           .min_score = feed.min_score,
                           .limit_reached = false};
  // The key is moved from here, so this stays the last use of `feed`.
  feeds.insert_or_assign(std::move(feed.key), std::move(bundle));
}

void NewsDesk::take_feed_error(poller::FeedError error, Instant now) {
  in_flight.erase(error.key);
  // May replace the message, so it runs before the message is moved into feed_errors.
  note_key_rejection(error.key_rejected, error.message);
  pacing.failed(error.key, error.retry, now);
  feed_errors[error.key] = std::move(error.message);
}

// The failure stays with the bundle as more_error; feed_errors and pacing are not touched, since
// the first page is still good.
void NewsDesk::take_more_error(poller::MoreError error) {
  in_flight.erase(error.key);
  note_key_rejection(error.key_rejected, error.message);
  auto bundle = feeds.find(error.key);
  if (bundle == feeds.end()) return;
  bundle->second.more_error = std::move(error.message);
  if (error.limit) {
    bundle->second.limit_reached = true;
    // Without a cursor there is no further page to ask for.
    bundle->second.cursor.reset();
  }
}

void NewsDesk::note_key_rejection(bool rejected, std::string& message) {
  if (!rejected) return;
  key_rejected = true;
  const auto env = config::OSTREL_KEY.env;
  message = ostrel::rejected_key_text(config::env_setting(env) ? std::optional(env) : std::nullopt);
}

bool NewsDesk::is_unseen(const std::string& key, const ostrel::Article& item) const {
  const std::string& uid = item.original.uid;
  // add_uids skips empty uids, so without this check such an article would show as new forever.
  if (uid.empty()) return false;
  const auto set = seen.find(key);
  if (set == seen.end()) return false;
  return !set->second.contains(uid);
}

void NewsDesk::mark_seen(const std::string& key, std::size_t index) {
  const auto bundle = feeds.find(key);
  if (bundle == feeds.end() || index >= bundle->second.articles.size()) return;
  const std::string& uid = bundle->second.articles[index].original.uid;
  if (!uid.empty()) seen[key].insert(uid);
}

void NewsDesk::drop(const std::string& key) {
  feeds.erase(key);
  feed_errors.erase(key);
  pacing.forget(key);
}

void NewsDesk::restart(bool with_key) {
  enabled = with_key;
  key_rejected = false;
  feeds.clear();
  feed_errors.clear();
  in_flight.clear();
  pacing.forget_all();
}

void NewsDesk::to_top() {
  article = 0;
  detail_scroll = 0;
}

}  // namespace app
