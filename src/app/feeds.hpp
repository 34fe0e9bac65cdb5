#pragma once
// The application's memory of the news service: one stored feed per feed key.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/records.hpp"

namespace app::feeds {

struct FeedBundle {
  std::vector<ostrel::Article> articles;  // first page first
  std::optional<std::string> cursor;      // of the next page
  std::optional<std::string> more_error;  // of the last failed paging request
  std::optional<ostrel::FeedPayload> payload;
  std::chrono::steady_clock::time_point fetched_at;  // arrival of the first page
  std::optional<std::uint8_t> min_score;             // none for Trending
  bool limit_reached = false;
};

// Appends `page` to `articles`, leaving out articles whose non-empty uid is already in the list
// (articles without uid, and repeats within the page itself, are all appended).
void append_page(std::vector<ostrel::Article>& articles, std::vector<ostrel::Article> page);

}  // namespace app::feeds
