// The Insider view: summary over the filing list, the list in its panel, the selected filing
// below.

#include "ui/insider.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ostrel/model/feed_keys.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/news.hpp"
#include "ui/screen_map.hpp"

namespace ui {

namespace {

using tui::Constraint;

constexpr int kSummaryHeight = 2;
constexpr int kDetailHeight = 6;

// One width per column, in the order of the cells in a filing row. The fixed columns add up to 18
// cells, and the last takes the rest, with a minimum of 20.
std::vector<Constraint> filing_widths() {
  return {Constraint::Length(4), Constraint::Length(2), Constraint::Length(2),
          Constraint::Length(1), Constraint::Length(1), Constraint::Length(8),
          Constraint::Min(20)};
}

std::string empty_text(std::string_view symbol, std::uint8_t min_score) {
  // Below 2 the filter is not mentioned, so the advice to lower it appears only from score 2 up.
  if (min_score < 2) return fmt::format("no Form 4 activity for {} in the feed", symbol);
  return fmt::format("no Form 4 activity for {} with score {}+ (press - to lower the filter)",
                     symbol, min_score);
}

}  // namespace

const std::vector<Hint>& InsiderView::hints() const {
  // Built on the first call and kept for the program's lifetime, which makes returning a reference
  // valid.
  static const std::vector<Hint> kHints{
      {{keymap::Action::Quit}, {}, "quit"},
      {{}, "1-9", "view"},
      {{keymap::Action::Up, keymap::Action::Down}, {}, "article"},
      {{keymap::Action::Left, keymap::Action::Right}, {}, "ticker"},
      {{keymap::Action::Open}, {}, "open"},
      {{keymap::Action::Card}, {}, "card"},
      {{keymap::Action::ScoreUp, keymap::Action::ScoreDown}, {}, "size"},
      {{keymap::Action::Refresh}, {}, "refresh"},
      {{keymap::Action::Settings}, {}, "settings"},
      {{keymap::Action::Help}, {}, "help"},
  };
  return kHints;
}

// Works from the outside in: the gate first, then the bottom hint, the split into three parts and
// the list. The detail comes last because it needs the index chosen for the list.
void InsiderView::render(tui::Frame& frame, tui::Rect area, const app::App& app,
                         app::ScreenMap& screen) const {
  const std::string* selected_symbol = app.watchlist.selected_symbol();
  // Without a selected symbol the key and the title are built from an empty string.
  const std::string symbol = selected_symbol ? *selected_symbol : std::string();
  const std::string key = ostrel::insider_key(symbol);
  tui::Block panel = app.theme.panel_titled(
      fmt::format(" Insider · {} (SEC Form 4) · score {}+ ", symbol, app.news.insider_min_score));
  // When the gate returns true, drawing ends here. The lookup below needs an entry for `key`, as
  // at() throws without one.
  if (news::render_gate(frame, area, panel, app, key)) return;

  const auto& bundle = app.news.feeds.at(key);
  const auto& articles = bundle.articles;
  // The last argument before the theme tells whether the selection has reached the last article;
  // it also holds for an empty list. The hint must be set before the panel is used by either
  // branch below.
  if (auto hint = news::feed_bottom_hint(
          bundle.limit_reached, bundle.more_error, bundle.cursor.has_value(),
          app.news.in_flight.contains(key), app.news.article + 1 >= articles.size(), app.theme)) {
    panel.title_bottom(std::move(*hint));
  }
  // An area 30 rows high is split into 2, 22 and 6.
  const auto parts = tui::Layout::vertical({Constraint::Length(kSummaryHeight), Constraint::Min(3),
                                            Constraint::Length(kDetailHeight)})
                         .split(area);
  frame.render(tui::Paragraph(tui::Text(insider::summary_lines(bundle.payload, app.theme))),
               parts[0]);
  // Returning here also protects articles.size() - 1 below from wrapping, and leaves
  // screen.articles as it was.
  if (articles.empty()) {
    news::render_message(frame, parts[1], panel, empty_text(symbol, app.news.insider_min_score));
    return;
  }

  // Read once, so that all rows are built against the same moment.
  const auto now = std::chrono::system_clock::now();
  const std::size_t title_width = insider::title_width(parts[1].width);
  std::vector<tui::Row> rows;
  rows.reserve(articles.size());
  for (const auto& article : articles) {
    rows.push_back(insider::filing_row(article, symbol, now, app.theme,
                                       app.news.is_unseen(key, article), title_width));
  }
  // The stored index can lie past the end of a shorter list: 9 with 5 articles selects 4. The
  // application state is const here, so only the local value is corrected.
  const std::size_t selected = std::min(app.news.article, articles.size() - 1);
  tui::TableState list_state{.selected = selected, .offset = app.news.first_article};
  tui::Table table(std::move(rows));
  table.widths(filing_widths())
      .block(panel)
      .highlight_style(tui::modifier(tui::Modifier::Reversed))
      .highlight_symbol("▶ ");
  frame.render(table, parts[1], list_state);
  // Comes after the table is rendered, so it works from list_state as the drawing left it. The
  // panel is still needed here, which is why the table was not given it by move.
  screen.articles = screen_map::list_area(panel, parts[1], 0, list_state, articles.size());
  news::render_detail(frame, parts[2], &articles[selected], symbol, app.theme);
}

}  // namespace ui
