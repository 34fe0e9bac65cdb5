// Clicks and the wheel. Where things are comes from the last frame (`screen`), which drawing
// measured; the application itself knows no layout.

#include <type_traits>

#include "app/app.hpp"
#include "app/scroll.hpp"

namespace app {

namespace {

using Button = tui::MouseButton;

// Lines the wheel scrolls an overlay by per notch.
constexpr int kWheelLines = 3;

int wheel_step(const tui::MouseEvent& mouse) {
  if (mouse.kind != tui::MouseEvent::Kind::Wheel) return 0;
  return mouse.button == Button::WheelUp ? -1 : mouse.button == Button::WheelDown ? 1 : 0;
}

bool is_left_click(const tui::MouseEvent& mouse) {
  return mouse.kind == tui::MouseEvent::Kind::Press && mouse.button == Button::Left;
}

}  // namespace

void App::handle_mouse(const tui::MouseEvent& mouse) {
  const int step = wheel_step(mouse);
  const bool outside_overlay =
      is_left_click(mouse) &&
      !(screen.overlay && screen.overlay->contains(mouse.column, mouse.row));
  const bool on_dashboard = overlay.visit([&](auto& open) {
    using T = std::decay_t<decltype(open)>;
    if constexpr (std::is_same_v<T, Prompt>) {
      // A half-typed prompt is not thrown away by a stray click.
    } else if constexpr (std::is_same_v<T, ArticleCard> || std::is_same_v<T, KeyHelp> ||
                         std::is_same_v<T, WarningsWindow>) {
      if (step != 0) open.scroll = scrolled(open.scroll, step * kWheelLines);
      if (outside_overlay) overlay.close();
    } else if constexpr (!std::is_same_v<T, std::monostate>) {
      if (outside_overlay) overlay.close();
    }
    return std::is_same_v<T, std::monostate>;
  });
  if (!on_dashboard) return;

  const bool articles = current_view().navigates_articles;
  if (step < 0) move_up(articles);
  if (step > 0) move_down(articles);
  if (!is_left_click(mouse)) return;
  for (const auto& [area, id] : screen.tabs) {
    if (area.contains(mouse.column, mouse.row)) switch_view(id);
  }
  if (const auto row =
          screen.symbols ? screen.symbols->row_at(mouse.column, mouse.row) : std::nullopt) {
    watchlist.selected = *row;
  }
  if (const auto row =
          screen.articles ? screen.articles->row_at(mouse.column, mouse.row) : std::nullopt) {
    if (*row != news.article) news.detail_scroll = 0;
    news.article = *row;
  }
}

}  // namespace app
