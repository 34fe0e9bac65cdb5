/*
 * Joins a further page to a stored feed in two passes: the uids already held are collected first,
 * then the new articles are picked out and moved to the end in page order.
 */
#include "app/feeds.hpp"

#include <set>
#include <string_view>

namespace app::feeds {

void append_page(std::vector<ostrel::Article>& articles, std::vector<ostrel::Article> page) {
  std::set<std::string_view> known;
  for (const auto& article : articles) {
    if (!article.original.uid.empty()) known.insert(article.original.uid);
  }
  // `known` views strings of `articles`; growing the vector would move them.
  std::vector<ostrel::Article> fresh;
  for (auto& article : page) {
    if (article.original.uid.empty() || !known.contains(article.original.uid)) {
      fresh.push_back(std::move(article));
    }
  }
  // `known` is not read past this point.
  articles.insert(articles.end(), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
}

}  // namespace app::feeds
