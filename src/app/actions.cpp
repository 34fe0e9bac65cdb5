// What each key-map action does in the main mode.

#include <algorithm>
#include <cstdint>

#include "app/app.hpp"
#include "app/scroll.hpp"
#include "theme/presets.hpp"

namespace app {

namespace {

// The cycle is Ticker, Market, Trending and back to Ticker. Trending leaves the switch for the
// shared return at the end, so a value outside the three cases would also land on Ticker.
config::NewsScope next_scope(config::NewsScope scope) {
  switch (scope) {
    case config::NewsScope::Ticker:
      return config::NewsScope::Market;
    case config::NewsScope::Market:
      return config::NewsScope::Trending;
    case config::NewsScope::Trending:
      break;
  }
  return config::NewsScope::Ticker;
}

}  // namespace

// Only Quit returns false, which ends the program. An action that does not suit the view on screen
// does nothing and still returns true, so each case tests the view's traits itself before it
// touches any state.
bool App::perform(keymap::Action action) {
  const bool articles = current_view().navigates_articles;
  switch (action) {
    case keymap::Action::Quit:
      return false;
    case keymap::Action::NextView:
      switch_view(views::step_view(view, 1));
      break;
    case keymap::Action::PrevView:
      switch_view(views::step_view(view, -1));
      break;
    case keymap::Action::Settings:
      open_settings();
      break;
    case keymap::Action::Help:
      overlay.show(KeyHelp{});
      break;
    case keymap::Action::Refresh:
      manual_refresh();
      break;
    case keymap::Action::Up:
      move_up(articles);
      break;
    case keymap::Action::Down:
      move_down(articles);
      break;
    case keymap::Action::Left:
    case keymap::Action::Right:
      // Up and Down walk the articles in such a view, so Left and Right take over stepping through
      // the watchlist. In other views they do nothing.
      if (articles) step_symbol(action == keymap::Action::Left ? -1 : 1);
      break;
    case keymap::Action::PageUp:
    case keymap::Action::PageDown:
      // The detail pane comes first: where a view has one, the page keys shift its text by 10 and
      // leave the selected row alone, even if the view also navigates articles.
      if (current_view().detail_pane) {
        news.detail_scroll =
            scrolled(news.detail_scroll, action == keymap::Action::PageUp ? -10 : 10);
      } else {
        move_by_page(articles, action == keymap::Action::PageUp ? -1 : 1);
      }
      break;
    case keymap::Action::Open:
      open_selected_article();
      break;
    case keymap::Action::Card:
      // The list can be null as well as empty, and in both cases there is no article for a card to
      // show.
      if (const auto* list = visible_articles(); list && !list->empty()) {
        overlay.show(ArticleCard{});
      }
      break;
    case keymap::Action::CycleScope:
      // A view with the insider feed, or with no feed, ignores the key. The selection restarts at
      // the top because its index counted within the previous scope's list.
      if (current_view().feed == views::FeedKind::News) {
        news.scope = next_scope(news.scope);
        news.to_top();
      }
      break;
    case keymap::Action::CycleLayout:
      if (current_view().news_layout) {
        news.layout = news.layout == config::NewsLayout::Side ? config::NewsLayout::Stacked
                                                              : config::NewsLayout::Side;
        // The offset was reached in the other layout, so the text starts again from its beginning.
        news.detail_scroll = 0;
      }
      break;
    case keymap::Action::ScoreUp:
    case keymap::Action::ScoreDown:
      if (current_view().feed) adjust_min_score(action == keymap::Action::ScoreUp ? 1 : -1);
      break;
    case keymap::Action::ChartStyle:
      if (current_view().chart_panel) chart.line_chart = !chart.line_chart;
      break;
    case keymap::Action::ToggleSma:
      if (current_view().chart_panel) chart.show_sma = !chart.show_sma;
      break;
    case keymap::Action::ToggleRsi:
      if (current_view().chart_panel) chart.show_rsi = !chart.show_rsi;
      break;
    case keymap::Action::NextPreset:
      step_preset(1);
      break;
    case keymap::Action::PrevPreset:
      step_preset(-1);
      break;
    case keymap::Action::NextTheme:
      // Stepping starts from theme_name, which set_theme updates, so repeated presses walk on
      // through the presets.
      set_theme(theme::presets::step_preset(theme_name, 1));
      theme_unsaved = true;
      break;
    case keymap::Action::PrevTheme:
      set_theme(theme::presets::step_preset(theme_name, -1));
      theme_unsaved = true;
      break;
    case keymap::Action::AddSymbol:
      overlay.show(Prompt{PromptKind::Add, {}});
      break;
    case keymap::Action::RemoveSymbol:
      // The prompt is given the symbol's name, not its row, so the question stays about this
      // symbol if the rows are reordered meanwhile.
      if (const std::string* symbol = watchlist.selected_symbol()) {
        overlay.show(Prompt{PromptKind::Remove, *symbol});
      }
      break;
    case keymap::Action::MoveSymbolUp:
    case keymap::Action::MoveSymbolDown:
      move_selected(action == keymap::Action::MoveSymbolUp ? -1 : 1);
      break;
    case keymap::Action::CycleSort:
      step_sort();
      break;
    case keymap::Action::Filter:
      overlay.show(Prompt{PromptKind::Filter, watchlist.filter});
      break;
    case keymap::Action::First:
    case keymap::Action::Last:
      // SIZE_MAX stands for "the last row", since the length of the list is not known here;
      // select_row has to bring it into range.
      select_row(articles, action == keymap::Action::First ? 0 : SIZE_MAX);
      break;
    case keymap::Action::Alert:
      open_alert_window();
      break;
    case keymap::Action::Warnings:
      overlay.show(WarningsWindow{});
      warnings_seen = true;
      break;
    // Not an action; it is listed so that the switch can do without a default, which lets the
    // compiler point out an action added later.
    case keymap::Action::Count:
      break;
  }
  return true;
}

// The index is unsigned, so 0 is held rather than decremented. The detail text returns to its
// start even then.
void App::move_up(bool articles) {
  if (articles) {
    news.article = news.article > 0 ? news.article - 1 : 0;
    news.detail_scroll = 0;
  } else {
    watchlist.select_previous();
  }
}

void App::move_down(bool articles) {
  if (!articles) {
    watchlist.select_next();
    return;
  }
  const auto* list = visible_articles();
  // Adding 1 to the index avoids size() - 1, which would wrap round on an empty list. With 20
  // articles, index 18 moves to 19; at 19 the selection stays and more articles are requested, as
  // they are when there is no list.
  if (list && news.article + 1 < list->size()) {
    ++news.article;
    news.detail_scroll = 0;
  } else {
    request_more_articles();
  }
}

// Only the sign of the step counts: -3 moves one symbol back, just as -1 does.
void App::step_symbol(int step) {
  if (step < 0) watchlist.select_previous();
  if (step > 0) watchlist.select_next();
  news.to_top();
}

}  // namespace app
