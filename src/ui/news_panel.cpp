// The Split view's news panel: the current scope's feed as a compact list that always starts at
// its first row and never selects.

#include <fmt/format.h>

#include "ostrel/model/endpoints.hpp"
#include "tui/widgets/table.hpp"
#include "ui/news.hpp"

namespace ui::news {

// Draws the current feed as a plain table inside a titled panel, or a one-line message or gate
// when there is no list to show. Each of those cases returns early, so the feed lookup runs only
// once render_gate has confirmed that the key exists. The table is rendered without a state
// object, hence no selection or scroll position.
void render_panel(tui::Frame& frame, tui::Rect area, const app::App& app) {
  const tui::Block panel = app.theme.panel_titled(panel_title(app));
  // Tested ahead of render_gate, which would otherwise draw its longer key instructions; here a
  // single line is enough.
  if (!app.news.enabled) {
    render_message(frame, area, panel,
                   fmt::format(" AI news needs a free Ostrel key from {}, press s to add it",
                               ostrel::site_origin()));
    return;
  }
  const std::string key = app.news_cache_key();
  if (render_gate(frame, area, panel, app, key)) return;

  const auto& articles = app.news.feeds.at(key).articles;
  if (articles.empty()) {
    render_message(frame, area, panel, empty_feed_text(app));
    return;
  }
  const bool multi_symbol = app.news.scope != config::NewsScope::Ticker;
  auto widths = article_widths(multi_symbol, false);
  const std::string* symbol = app.watchlist.selected_symbol();
  // The novelty column is off here and in the widths above, and the two must agree. For a single
  // symbol the fixed part is 21, so an area 60 wide leaves 60 - 22 = 38 for titles; narrower areas
  // stop at 0.
  const RowContext ctx{
      .symbol = symbol ? std::string_view(*symbol) : std::string_view(),
      .title_width =
          static_cast<std::size_t>(std::max(0, area.width - (fixed_columns_width(widths) + 1))),
      .theme = app.theme,
      .now = Clock::now(),
      .multi_symbol = multi_symbol,
      .novelty = false,
  };
  tui::Table table(article_rows(articles, ctx, app, key));
  table.widths(std::move(widths)).block(panel);
  frame.render(table, area);
}

}  // namespace ui::news
