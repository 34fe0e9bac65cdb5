// When the loop must look again although no key and no event came: everything on screen that
// depends on the clock, and every rule that holds a request back until a moment.

#include "app/app.hpp"

namespace app {

namespace {

class Earliest {
 public:
  explicit Earliest(Instant after) : after_(after) {}
  // Moments already past are left out: they were seen by the pass that asks.
  void consider(Instant moment) {
    if (moment > after_ && (!earliest_ || moment < *earliest_)) earliest_ = moment;
  }
  void consider(const std::optional<Instant>& moment) {
    if (moment) consider(*moment);
  }
  std::optional<Instant> get() const { return earliest_; }

 private:
  Instant after_;
  std::optional<Instant> earliest_;
};

}  // namespace

std::optional<Instant> App::next_change() const {
  const Instant at = now();
  Earliest earliest(at);
  earliest.consider(next_deadline());
  for (const auto& [symbol, flash] : board.flashes) {
    earliest.consider(flash.first + MarketBoard::FLASH_FOR);
  }

  const auto feed = news.enabled ? active_feed() : std::nullopt;
  const auto found = feed ? news.feeds.find(feed->key) : news.feeds.end();
  if (found == news.feeds.end()) return earliest.get();
  earliest.consider(found->second.fetched_at + resolved.ttl);
  // Ages are read off the wall clock, as the views do.
  const auto wall = std::chrono::system_clock::now();
  for (const ostrel::Article& article : found->second.articles) {
    if (const auto turns = article.age_changes(wall)) {
      earliest.consider(at + std::chrono::ceil<Instant::duration>(*turns - wall));
    }
  }
  return earliest.get();
}

}  // namespace app
