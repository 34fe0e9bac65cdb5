// Clicks and the wheel. Where things are comes from the last frame (`screen`), which the views
// fill in as they draw; the application itself knows no layout.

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
  // A half-typed prompt is not thrown away by a stray click.
  if (prompt.open()) return;
  const int step = wheel_step(mouse);
  const bool outside_overlay =
      is_left_click(mouse) &&
      !(screen.overlay && screen.overlay->contains(mouse.column, mouse.row));
  if (settings.open) {
    if (outside_overlay) settings.open = settings.welcome = false;
    return;
  }
  if (alert_window.open) {
    if (outside_overlay) alert_window = {};
    return;
  }
  if (card_open || help_open) {
    std::uint16_t& scroll = card_open ? card_scroll : help_scroll;
    if (step != 0) scroll = scrolled(scroll, step * kWheelLines);
    if (outside_overlay) {
      scroll = 0;
      (card_open ? card_open : help_open) = false;
    }
    return;
  }

  const bool articles = current_view().navigates_articles;
  if (step < 0) move_up(articles);
  if (step > 0) move_down(articles);
  if (!is_left_click(mouse)) return;
  for (const auto& [area, id] : screen.tabs) {
    if (area.contains(mouse.column, mouse.row)) switch_view(id);
  }
  if (const auto row =
          screen.symbols ? screen.symbols->row_at(mouse.column, mouse.row) : std::nullopt) {
    selected = *row;
  }
  if (const auto row =
          screen.articles ? screen.articles->row_at(mouse.column, mouse.row) : std::nullopt) {
    if (*row != article) detail_scroll = 0;
    article = *row;
  }
}

}  // namespace app
