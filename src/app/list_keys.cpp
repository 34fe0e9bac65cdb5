// Jumps in the list that up/down move through: the first and last row, and a screen at a time.

#include <algorithm>

#include "app/app.hpp"

namespace app {

namespace {

// Rows per page before the list has been drawn once.
constexpr std::size_t kDefaultPage = 10;

}  // namespace

void App::select_row(bool articles, std::size_t index) {
  if (!articles) {
    if (!rows.empty()) selected = std::min(index, rows.size() - 1);
    return;
  }
  const auto* list = visible_articles();
  if (!list || list->empty()) return;
  article = std::min(index, list->size() - 1);
  detail_scroll = 0;
}

void App::move_by_page(bool articles, int direction) {
  const auto& drawn = articles ? screen.articles : screen.symbols;
  const std::size_t page =
      drawn && drawn->rows.height > 0 ? static_cast<std::size_t>(drawn->rows.height) : kDefaultPage;
  const std::size_t current = articles ? article : selected;
  select_row(articles, direction < 0 ? current - std::min(current, page) : current + page);
}

}  // namespace app
