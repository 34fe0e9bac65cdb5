#pragma once
// The news desk: the feeds the news service sent, which articles were seen, what is being asked
// for, when feeds may be asked for again, the reader's scope, layout and minimum scores, and
// where the reader is in the list on screen.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/clock.hpp"
#include "app/feeds.hpp"
#include "app/pacing.hpp"
#include "config/resolved/resolved.hpp"
#include "poller/events/source_event.hpp"

namespace app {

class NewsDesk {
 public:
  std::map<std::string, feeds::FeedBundle> feeds;
  std::map<std::string, std::set<std::string>> seen;  // uids by feed key
  std::map<std::string, std::string> feed_errors;
  std::set<std::string> in_flight;
  bool enabled = false;  // a key for the service is set
  // The service answered 401 with the key in use; cleared by a page that arrives, or a new key.
  bool key_rejected = false;
  config::NewsScope scope = config::NewsScope::Ticker;
  config::NewsLayout layout = config::NewsLayout::Side;
  std::uint8_t news_min_score = 7;
  std::uint8_t insider_min_score = 4;
  // When feeds may be asked for: the selection settle, merged refreshes, retries of failures.
  Pacing pacing;

  std::size_t article = 0;          // the selected article of the list on screen
  std::uint16_t detail_scroll = 0;  // of the selected article's pane
  std::size_t first_article = 0;    // the first row the list showed, kept while it scrolls

  // A page arrived (first or further).
  void take_feed(poller::Feed feed, Instant now);
  void take_feed_error(poller::FeedError error, Instant now);
  void take_more_error(poller::MoreError error);
  // The answer to a request ended without a page.
  void take_done(const std::string& key) { in_flight.erase(key); }

  bool is_unseen(const std::string& key, const ostrel::Article& article) const;
  // The article at `index` of the feed `key`, if there is one, counts as seen.
  void mark_seen(const std::string& key, std::size_t index);
  // Forgets a feed so that it is asked for afresh.
  void drop(const std::string& key);
  // A new key: nothing sent with the old one counts.
  void restart(bool with_key);
  // Another list of articles: from its top.
  void to_top();

 private:
  // Takes note of a 401 and puts the advice that fits where the key came from in its place.
  void note_key_rejection(bool rejected, std::string& message);
};

}  // namespace app
