// Jumps in the list that up/down move through: the first and last row, and a screen at a time
// (as the last frame measured it).

#include <algorithm>

#include "app/app.hpp"

namespace app {

namespace {

// Rows per page before the list has been drawn once.
constexpr std::size_t kDefaultPage = 10;

}  // namespace

void App::select_row(bool articles, std::size_t index) {
  if (!articles) {
    watchlist.select(index);
    return;
  }
  const auto* list = visible_articles();
  if (!list || list->empty()) return;
  news.article = std::min(index, list->size() - 1);
  news.detail_scroll = 0;
}

void App::move_by_page(bool articles, int direction) {
  const auto& drawn = articles ? screen.articles : screen.symbols;
  const std::size_t page =
      drawn && drawn->rows.height > 0 ? static_cast<std::size_t>(drawn->rows.height) : kDefaultPage;
  const std::size_t current = articles ? news.article : watchlist.selected;
  select_row(articles, direction < 0 ? current - std::min(current, page) : current + page);
}

}  // namespace app

namespace app {

void App::take_screen(ScreenMap map) {
  screen = std::move(map);
  if (screen.symbols) watchlist.first_row = screen.symbols->first;
  if (screen.articles) news.first_article = screen.articles->first;
  // A scroll past the end would take as many keys to come back.
  if (screen.overlay_max_scroll) {
    if (auto* help = overlay.get<KeyHelp>()) {
      help->scroll = std::min(help->scroll, *screen.overlay_max_scroll);
    }
    if (auto* card = overlay.get<ArticleCard>()) {
      card->scroll = std::min(card->scroll, *screen.overlay_max_scroll);
    }
    if (auto* warnings = overlay.get<WarningsWindow>()) {
      warnings->scroll = std::min(warnings->scroll, *screen.overlay_max_scroll);
    }
  }
  if (screen.detail_max_scroll) {
    news.detail_scroll = std::min(news.detail_scroll, *screen.detail_max_scroll);
  }
}

}  // namespace app
