#pragma once
// Page requests with the page size the user's plan accepts. Large pages save requests when
// paging back, but some plans reject them; the mode remembers what the service has shown.

#include <cstdint>
#include <optional>
#include <string>

#include "async/runtime.hpp"
#include "ostrel/client.hpp"
#include "ostrel/model/records.hpp"
#include "util/error.hpp"

namespace ostrel {

inline constexpr unsigned SMALL_PAGE = 20;
inline constexpr unsigned LARGE_PAGE = 50;

enum class PageSizeMode : std::uint8_t {
  SmallOnly = 0,  // the plan rejected a large page
  Large = 1,      // a large page was accepted
  Unknown = 2,    // not tried yet: first pages stay small, further pages try large
};

// Fetches one news page (or insider page when `insider`) and updates `mode`: a large page that
// succeeds settles on Large; one the plan rejects with a 400 while still Unknown settles on
// SmallOnly and is asked again, once, with the small size. `mode` must outlive the task.
async::Task<util::Result<NewsPage>> fetch_feed_page(const Client& client, bool insider,
                                                    std::optional<std::string> symbol,
                                                    std::optional<std::string> cursor,
                                                    std::optional<std::uint8_t> min_score,
                                                    PageSizeMode& mode);

}  // namespace ostrel
