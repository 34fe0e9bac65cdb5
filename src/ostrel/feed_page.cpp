/*
 * Chooses between 20 and 50 articles per request and learns from the outcome which one to use
 * next. The caller owns the mode and passes it to each call, so the lesson lasts from page to
 * page.
 */
#include "ostrel/feed_page.hpp"

namespace ostrel {

namespace {

// Unknown gives 20 without a cursor and 50 with one; SmallOnly gives 20 in both cases.
unsigned page_size(PageSizeMode mode, bool has_cursor) {
  if (mode == PageSizeMode::Large || (mode == PageSizeMode::Unknown && has_cursor))
    return LARGE_PAGE;
  return SMALL_PAGE;
}

async::Task<util::Result<NewsPage>> fetch_with_size(const Client& client, bool insider,
                                                    const std::optional<std::string>& symbol,
                                                    const std::optional<std::string>& cursor,
                                                    std::optional<std::uint8_t> min_score,
                                                    unsigned size) {
  if (insider) co_return co_await client.insider_news(symbol.value_or(""), cursor, size, min_score);
  co_return co_await client.news(symbol, cursor, size, min_score);
}

}  // namespace

async::Task<util::Result<NewsPage>> fetch_feed_page(const Client& client, bool insider,
                                                    std::optional<std::string> symbol,
                                                    std::optional<std::string> cursor,
                                                    std::optional<std::uint8_t> min_score,
                                                    PageSizeMode& mode) {
  const unsigned size = page_size(mode, cursor.has_value());
  auto page = co_await fetch_with_size(client, insider, symbol, cursor, min_score, size);
  // A small page shows nothing about large ones, so the mode stays as it was, whether the page
  // came or failed.
  if (size == SMALL_PAGE) co_return page;

  if (page) {
    mode = PageSizeMode::Large;
  } else if (mode == PageSizeMode::Unknown &&
             page.error().full_text().find("API 400") != std::string::npos) {
    // The status is recognised by the text "API 400" in the error, so that wording must stay in
    // step with this test. The retry keeps the same cursor and asks for 20 instead of 50. Other
    // failures leave the mode Unknown, and the next page with a cursor tries 50 again.
    mode = PageSizeMode::SmallOnly;
    co_return co_await fetch_with_size(client, insider, symbol, cursor, min_score, SMALL_PAGE);
  }
  co_return page;
}

}  // namespace ostrel
