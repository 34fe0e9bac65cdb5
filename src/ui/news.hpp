#pragma once
// The News view and the news pieces that other views share (the Split view's panel, the gate,
// the cell builders and the Insider view's detail pane).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "ostrel/model/records.hpp"
#include "theme/theme.hpp"
#include "tui/frame.hpp"
#include "tui/layout.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"
#include "tui/widgets/table.hpp"
#include "ui/ui.hpp"

namespace ui {

class NewsView : public View {
 public:
  constexpr NewsView() : View(views::ViewId::News) {}
  const std::vector<Hint>& hints() const override;
  void render(tui::Frame& frame, tui::Rect area, const app::App& app,
              app::ScreenMap& screen) const override;
};

namespace news {

using Clock = std::chrono::system_clock;

// The Split view's news panel: the list without selection, or the key text, gate or empty text.
void render_panel(tui::Frame& frame, tui::Rect area, const app::App& app);

// Draws the gate inside `panel` when the feed under `key` cannot be listed (no service key,
// the last fetch failed, the first page is still loading); true when it drew one.
bool render_gate(tui::Frame& frame, tui::Rect area, const tui::Block& panel, const app::App& app,
                 const std::string& key);

// The short label of a service category; empty for a category it does not know, or none.
std::string_view category_label(const std::optional<std::string>& category);

// 8 to 10 stand out, 6 and 7 are plain, everything else (absent included) recedes.
tui::Style score_style(std::optional<std::int64_t> score, const theme::Theme& theme);

// Widths of the article list's columns in order: age, score, [novelty], tickers and reprints
// (multi-symbol scopes) or sentiment, category, and the title taking the rest (at least 20).
std::vector<tui::Constraint> article_widths(bool multi_symbol, bool stacked);
// Sum of the fixed widths and the number of columns of a column set.
int fixed_columns_width(const std::vector<tui::Constraint>& widths);

// What every row of one list shares.
struct RowContext {
  std::string_view symbol;  // the selected watchlist symbol
  std::size_t title_width = 0;
  const theme::Theme& theme;
  Clock::time_point now;
  bool multi_symbol = false;  // tickers and reprints instead of the sentiment
  bool novelty = false;       // the stacked layout's novelty column
};

tui::Row article_row(const ostrel::Article& article, const RowContext& ctx, bool unseen);
// One row per article of the feed under `key`, in feed order, unseen ones marked.
std::vector<tui::Row> article_rows(const std::vector<ostrel::Article>& articles,
                                   const RowContext& ctx, const app::App& app,
                                   const std::string& key);

// The title cut to `width` characters, after an accent "● " when the article is unseen.
tui::Line title_cell(std::string_view title, tui::Style style, bool unseen,
                     const theme::Theme& theme, std::size_t width);

// "▲" for exactly "positive", "▼" for exactly "negative", "·" for any other word, " " for none.
tui::Line sentiment_cell(const std::optional<std::string>& sentiment, const theme::Theme& theme);

// Published less than 15 minutes before `now` (or in the future).
bool is_fresh(const ostrel::Article& article, Clock::time_point now);

// The article's short facts for the symbol: publisher, age, category, score, novelty, impact,
// actionability, the insider trade, reprints and tickers, each only when known.
std::vector<std::string> meta_line(const ostrel::Article& article, std::string_view symbol,
                                   Clock::time_point now = Clock::now());

// A two-span line: the label in bold accent, the rest dim.
tui::Line hint_title(std::string_view label, std::string_view rest, const theme::Theme& theme);

// The list's bottom hint, by precedence: the plan's archive limit, the paging error, a request
// on its way, older pages to load (accent while the last row is selected).
std::optional<tui::Line> feed_bottom_hint(bool limit_reached,
                                          const std::optional<std::string>& paging_error,
                                          bool more_pages, bool loading, bool on_last_row,
                                          const theme::Theme& theme);

// A block bordered on all sides in the theme's line set and the given border style.
tui::Block bordered_block(const theme::Theme& theme, tui::Style border_style);

// The Insider view's detail pane: title, facts and summary of the article, or an empty block.
void render_detail(tui::Frame& frame, tui::Rect area, const ostrel::Article* article,
                   std::string_view symbol, const theme::Theme& theme);

// The "{label}" of panel titles and empty texts: the symbol, "market" or "trending".
std::string scope_label(const app::App& app);

// " News · {label} · score {min}+ " (no score part for trending).
std::string panel_title(const app::App& app);

// The dim line shown instead of an empty list.
std::string empty_feed_text(const app::App& app);

// One dim line of text inside `panel`.
void render_message(tui::Frame& frame, tui::Rect area, const tui::Block& panel, std::string text);

}  // namespace news

}  // namespace ui
