// The News view: the header line of the scope, the article list with its selection and bottom
// hint, and (when there is room, or in the stacked layout) the selected article's card.

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "tui/widgets/paragraph.hpp"
#include "tui/widgets/table.hpp"
#include "ui/article.hpp"
#include "ui/news.hpp"
#include "ui/screen_map.hpp"

namespace ui {

namespace {

using tui::Constraint;
using tui::Span;

// Lays out the news screen from top to bottom: a header line, the article list and, if there is an
// area for it, the selected article's card. The gate comes first, since the rest relies on the
// feed being present. One clamped index then drives the highlight, the bottom hint and the card,
// so they refer to the same article. Rendering leaves the app untouched and reports the list's
// geometry and the card's scroll limit through the ScreenMap.
constexpr tui::Style kDim = tui::modifier(tui::Modifier::Dim);
constexpr int kSideDetailMinWidth = 90;

tui::Line sentiment_header(const ostrel::SentimentSummary& s, const theme::Theme& theme) {
  return tui::Line{
      Span(fmt::format(" {}d sentiment  ", s.days), kDim),
      Span(fmt::format("▲ {} bullish", s.bullish), tui::fg(theme.pos)),
      Span(" · ", kDim),
      Span(fmt::format("{} neutral", s.neutral), kDim),
      Span(" · ", kDim),
      Span(fmt::format("▼ {} bearish", s.bearish), tui::fg(theme.neg)),
      Span(fmt::format("  ({} scored)", s.total), kDim),
  };
}

// The scope is checked before the payload, so the sentiment summary appears only for a single
// ticker. If the payload is missing or of another kind, the line is blank but still takes up its
// row.
tui::Line header_line(const app::App& app, const app::feeds::FeedBundle& bundle) {
  switch (app.news.scope) {
    case config::NewsScope::Trending: {
      const std::string* symbol = app.watchlist.selected_symbol();
      return tui::Line(fmt::format(" trending · top 10 of the last 48h · f: back to {}",
                                   symbol ? *symbol : std::string()),
                       kDim);
    }
    case config::NewsScope::Market:
      return tui::Line(" market-wide feed · reprints collapsed (×N = outlets) · f: trending", kDim);
    case config::NewsScope::Ticker:
      break;
  }
  if (bundle.payload) {
    if (const auto* summary = std::get_if<ostrel::SentimentSummary>(&*bundle.payload)) {
      return sentiment_header(*summary, app.theme);
    }
  }
  return tui::Line("");
}

// An empty `detail` means the list has the whole body and no card is drawn.
struct BodyAreas {
  tui::Rect list;
  std::optional<tui::Rect> detail;
};

// The stacked layout keeps its card at any width, with the list above it. Otherwise the width
// decides: at 100 columns the body splits into 55 and 45, while at 89 the list takes it all.
BodyAreas split_body(tui::Rect body, config::NewsLayout layout) {
  if (layout == config::NewsLayout::Stacked) {
    auto parts =
        tui::Layout::vertical({Constraint::Min(3), Constraint::Percentage(45)}).split(body);
    return {parts[0], parts[1]};
  }
  if (body.width >= kSideDetailMinWidth) {
    auto parts = tui::Layout::horizontal({Constraint::Percentage(55), Constraint::Percentage(45)})
                     .split(body);
    return {parts[0], parts[1]};
  }
  return {body, std::nullopt};
}

}  // namespace

const std::vector<Hint>& NewsView::hints() const {
  // Built on the first call and kept from then on, so the returned reference stays valid.
  static const std::vector<Hint> kHints{
      {{keymap::Action::Quit}, {}, "quit"},
      {{keymap::Action::Up, keymap::Action::Down}, {}, "article"},
      {{keymap::Action::Left, keymap::Action::Right}, {}, "ticker"},
      {{keymap::Action::Open}, {}, "open"},
      {{keymap::Action::Card}, {}, "card"},
      {{keymap::Action::CycleLayout}, {}, "layout"},
      {{keymap::Action::CycleScope}, {}, "scope"},
      {{keymap::Action::ScoreUp, keymap::Action::ScoreDown}, {}, "score"},
      {{keymap::Action::Refresh}, {}, "refresh"},
      {{keymap::Action::Help}, {}, "help"},
  };
  return kHints;
}

// The early returns for a gate or an empty feed leave `screen` as it was passed in; its fields are
// written only after the list has been drawn.
void NewsView::render(tui::Frame& frame, tui::Rect area, const app::App& app,
                      app::ScreenMap& screen) const {
  const std::string key = app.news_cache_key();
  tui::Block panel = app.theme.panel_titled(news::panel_title(app));
  if (news::render_gate(frame, area, panel, app, key)) return;

  const auto& bundle = app.news.feeds.at(key);
  // The header takes exactly one row, and the list with its card shares the remainder.
  auto rows = tui::Layout::vertical({Constraint::Length(1), Constraint::Min(3)}).split(area);
  frame.render(tui::Paragraph(tui::Text(header_line(app, bundle))), rows[0]);

  const auto& articles = bundle.articles;
  if (articles.empty()) {
    news::render_message(frame, rows[1], panel, news::empty_feed_text(app));
    return;
  }

  const bool stacked = app.news.layout == config::NewsLayout::Stacked;
  const BodyAreas body = split_body(rows[1], app.news.layout);
  // The stored index can lie beyond the feed's end: 30 in a feed of 20 becomes 19. The subtraction
  // relies on the empty case having returned above, as 0 - 1 would wrap.
  const std::size_t selected = std::min(app.news.article, articles.size() - 1);
  tui::TableState list_state{.selected = selected, .offset = app.news.first_article};

  // The hint has to be set before the panel is handed to the table below, or the drawn border
  // would lack it. A set cursor stands for more pages to load.
  if (auto hint = news::feed_bottom_hint(
          bundle.limit_reached, bundle.more_error, bundle.cursor.has_value(),
          app.news.in_flight.contains(key), selected + 1 == articles.size(), app.theme)) {
    panel.title_bottom(std::move(*hint));
  }

  const bool multi_symbol = app.news.scope != config::NewsScope::Ticker;
  auto widths = news::article_widths(multi_symbol, stacked);
  const std::string* symbol = app.watchlist.selected_symbol();
  const std::string_view symbol_text = symbol ? std::string_view(*symbol) : std::string_view();
  // Subtracts two columns more than the Split panel does, the width of the "▶ " marker. In the
  // stacked layout with a single symbol the fixed part is 24, so a list 100 wide leaves 100 - 27 =
  // 73 for titles.
  const news::RowContext ctx{
      .symbol = symbol_text,
      .title_width = static_cast<std::size_t>(
          std::max(0, body.list.width - (news::fixed_columns_width(widths) + 3))),
      .theme = app.theme,
      .now = news::Clock::now(),
      .multi_symbol = multi_symbol,
      .novelty = stacked,
  };
  tui::Table table(news::article_rows(articles, ctx, app, key));
  table.widths(std::move(widths))
      .block(panel)
      .highlight_style(tui::modifier(tui::Modifier::Reversed))
      .highlight_symbol("▶ ");
  frame.render(table, body.list, list_state);
  // Uses the same panel, area and state as the drawn table, so that the recorded list matches what
  // is on screen.
  screen.articles = screen_map::list_area(panel, body.list, 0, list_state, articles.size());

  // Without a card, detail_max_scroll is left unchanged. The index is valid here because it was
  // clamped to a non-empty list.
  if (body.detail) {
    screen.detail_max_scroll = article::render_pane(frame, *body.detail, &articles[selected],
                                                    symbol_text, app.news.detail_scroll, app.theme);
  }
}

}  // namespace ui
