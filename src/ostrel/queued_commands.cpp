#include "ostrel/queued_commands.hpp"

#include <algorithm>
#include <variant>

#include "ostrel/model/feed_keys.hpp"

namespace ostrel {

namespace {

enum class Lane { None, News, Insider };

// The news feeds of every scope share one panel; the insider feed has its own view.
Lane lane_of(const Cmd& command) {
  if (std::holds_alternative<cmd::News>(command) || std::holds_alternative<cmd::Trending>(command))
    return Lane::News;
  if (std::holds_alternative<cmd::Insider>(command)) return Lane::Insider;
  return Lane::None;
}

}  // namespace

std::optional<std::string> command_key(const Cmd& command) {
  if (const auto* news = std::get_if<cmd::News>(&command)) return news_key(news->symbol);
  if (std::holds_alternative<cmd::Trending>(command)) return std::string(TRENDING_KEY);
  if (const auto* insider = std::get_if<cmd::Insider>(&command))
    return insider_key(insider->symbol);
  return std::nullopt;
}

std::optional<std::string> superseded_key(const Cmd& command, const std::deque<Cmd>& later) {
  const Lane lane = lane_of(command);
  if (lane == Lane::None) return std::nullopt;
  auto key = command_key(command);
  // A second request for the same key is the application's own business (it keeps one at a
  // time per key); only a move to another feed makes this one stale.
  const bool moved_on = std::any_of(later.begin(), later.end(), [&](const Cmd& next) {
    return lane_of(next) == lane && command_key(next) != key;
  });
  if (!moved_on) return std::nullopt;
  return key;
}

}  // namespace ostrel
