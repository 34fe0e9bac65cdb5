// What each key-map action does in the main mode.

#include <algorithm>

#include "app/app.hpp"
#include "app/scroll.hpp"
#include "theme/presets.hpp"

namespace app {

namespace {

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

bool App::perform(Action action) {
  const bool articles = current_view().navigates_articles;
  switch (action) {
    case Action::Quit:
      return false;
    case Action::NextView:
      switch_view(views::step_view(view, 1));
      break;
    case Action::PrevView:
      switch_view(views::step_view(view, -1));
      break;
    case Action::Settings:
      open_settings();
      break;
    case Action::Help:
      help_scroll = 0;
      help_open = true;
      break;
    case Action::Refresh:
      manual_refresh();
      break;
    case Action::Up:
      move_up(articles);
      break;
    case Action::Down:
      move_down(articles);
      break;
    case Action::Left:
    case Action::Right:
      if (articles) step_symbol(action == Action::Left ? -1 : 1);
      break;
    case Action::PageUp:
    case Action::PageDown:
      if (current_view().detail_pane)
        detail_scroll = scrolled(detail_scroll, action == Action::PageUp ? -10 : 10);
      break;
    case Action::Open:
      open_selected_article();
      break;
    case Action::Card:
      if (const auto* list = visible_articles(); list && !list->empty()) {
        card_scroll = 0;
        card_open = true;
      }
      break;
    case Action::CycleScope:
      if (current_view().feed == views::FeedKind::News) {
        scope = next_scope(scope);
        article = 0;
        detail_scroll = 0;
      }
      break;
    case Action::CycleLayout:
      if (current_view().news_layout) {
        layout = layout == config::NewsLayout::Side ? config::NewsLayout::Stacked
                                                    : config::NewsLayout::Side;
        detail_scroll = 0;
      }
      break;
    case Action::ScoreUp:
    case Action::ScoreDown:
      if (current_view().feed) adjust_min_score(action == Action::ScoreUp ? 1 : -1);
      break;
    case Action::ChartStyle:
      if (current_view().chart_panel) line_chart = !line_chart;
      break;
    case Action::ToggleSma:
      if (current_view().chart_panel) show_sma = !show_sma;
      break;
    case Action::ToggleRsi:
      if (current_view().chart_panel) show_rsi = !show_rsi;
      break;
    case Action::NextPreset:
      step_preset(1);
      break;
    case Action::PrevPreset:
      step_preset(-1);
      break;
    case Action::NextTheme:
      set_theme(presets::step_preset(theme_name, 1));
      break;
    case Action::PrevTheme:
      set_theme(presets::step_preset(theme_name, -1));
      break;
    case Action::Count:
      break;
  }
  return true;
}

void App::move_up(bool articles) {
  if (articles) {
    article = article > 0 ? article - 1 : 0;
    detail_scroll = 0;
  } else if (selected > 0) {
    --selected;
  }
}

void App::move_down(bool articles) {
  if (!articles) {
    if (selected + 1 < symbols.size()) ++selected;
    return;
  }
  const auto* list = visible_articles();
  if (list && article + 1 < list->size()) {
    ++article;
    detail_scroll = 0;
  } else {
    request_more_articles();
  }
}

void App::step_symbol(int step) {
  if (step < 0 && selected > 0) --selected;
  if (step > 0 && selected + 1 < symbols.size()) ++selected;
  article = 0;
  detail_scroll = 0;
}

}  // namespace app
