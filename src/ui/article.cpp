// Drawing the card: how far it can scroll, the News view's detail pane and the full-screen window.

#include "ui/article.hpp"

#include <algorithm>
#include <limits>

#include "tui/widgets/clear.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/news.hpp"

namespace ui::article {

namespace {

constexpr int kCardMaxWidth = 94;
constexpr int kCardMaxHeight = 26;
constexpr int kCardMargin = 4;

}  // namespace

// Word wrapping can break rows early and take more of them than this, as the estimate fills every
// row to its width.
int estimated_height(const std::vector<tui::Line>& lines, tui::Rect area) {
  const int inner = area.width - 2;
  if (lines.empty() || inner <= 0) return 0;
  long long rows = 0;
  // Rounds up: with 40 inner columns, a line of 81 takes 3 rows. An empty line gives 0, which max
  // raises to the one row it occupies.
  for (const auto& line : lines) rows += std::max(1, (line.width() + inner - 1) / inner);
  return static_cast<int>(std::min<long long>(rows, std::numeric_limits<int>::max()));
}

std::uint16_t render_card(tui::Buffer& buf, tui::Rect area, tui::Block block,
                          std::vector<tui::Line> lines, std::uint16_t scroll) {
  // The 2 rows taken off are the borders. Clamping to 0 covers a card that fits whole, and 65535
  // is the most the return type holds. This has to come before the lines are moved into the
  // paragraph.
  const auto max_scroll = static_cast<std::uint16_t>(
      std::clamp(estimated_height(lines, area) - (area.height - 2), 0, 65535));
  tui::Paragraph(tui::Text(std::move(lines)))
      .block(std::move(block))
      .wrap()
      .scroll(std::min(scroll, max_scroll))
      .render(area, buf);
  // The limit is returned even when the scroll passed in was beyond it, so the caller can correct
  // its stored offset.
  return max_scroll;
}

std::uint16_t render_pane(tui::Frame& frame, tui::Rect area, const ostrel::Article* article,
                          std::string_view symbol, std::uint16_t scroll,
                          const theme::Theme& theme) {
  tui::Block block =
      news::bordered_block(theme, tui::fg(theme.border))
          .title_bottom(news::hint_title(" card ", "· pgup/pgdn scroll · v full ", theme));
  if (!article) {
    frame.render(block, area);
    return 0;
  }
  return render_card(frame.buffer(), area, std::move(block), card_lines(*article, symbol, theme),
                     scroll);
}

tui::Rect card_window(tui::Rect frame) {
  // The margin is the total for both sides. A 120 × 40 frame gives a 94 × 26 window at offset 13,
  // 7; a frame smaller than the margin gives size 0, not a negative one.
  const int width = std::clamp(frame.width - kCardMargin, 0, kCardMaxWidth);
  const int height = std::clamp(frame.height - kCardMargin, 0, kCardMaxHeight);
  return tui::Rect{frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2,
                   width, height};
}

void render(tui::Frame& frame, const app::App& app, const app::ArticleCard& card,
            app::ScreenMap& screen) {
  const auto* articles = app.visible_articles();
  // The index is checked on each draw, as it may point past the end of the current list. Nothing
  // is drawn then and the overlay is not set.
  if (!articles || app.news.article >= articles->size()) return;
  const tui::Rect window = card_window(frame.area());
  screen.overlay = window;
  frame.render(tui::Clear{}, window);
  tui::Block block =
      news::bordered_block(app.theme, tui::fg(app.theme.accent))
          .title(tui::Line(" Article ", tui::fg(app.theme.accent).with(tui::Modifier::Bold)));
  const std::string* symbol = app.watchlist.selected_symbol();
  // With no symbol selected the card gets an empty view. The limit goes into the screen map next
  // to the overlay's area.
  screen.overlay_max_scroll = render_card(
      frame.buffer(), window, std::move(block),
      card_lines((*articles)[app.news.article], symbol ? *symbol : std::string_view(), app.theme),
      card.scroll);
}

}  // namespace ui::article
