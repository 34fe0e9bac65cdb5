#pragma once
// The article reader: one article as a card of styled lines (headline, facts, summary, trade,
// impact analyses, trading value, context, other views), shown in the News view's detail pane
// and as a full-screen card. The card is rebuilt on every draw; only the scroll offsets live in
// the application state, and drawing reports how far each can go.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "ostrel/model/records.hpp"
#include "theme/theme.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"

namespace ui::article {

// The card's lines for the article read for `symbol`; empty lines separate the sections.
std::vector<tui::Line> card_lines(const ostrel::Article& article, std::string_view symbol,
                                  const theme::Theme& theme);

// Rows the lines take when wrapped inside a bordered `area` (an estimate: whole lines divided
// by the inner width, rounded up, at least one each).
int estimated_height(const std::vector<tui::Line>& lines, tui::Rect area);

// Draws the lines word-wrapped in `block`, scrolled by `scroll` but no farther than the last
// row reaching the bottom; returns that farthest scroll.
std::uint16_t render_card(tui::Buffer& buf, tui::Rect area, tui::Block block,
                          std::vector<tui::Line> lines, std::uint16_t scroll);

// The News view's detail pane for the selected article (an empty block without one); returns
// how far it can scroll.
std::uint16_t render_pane(tui::Frame& frame, tui::Rect area, const ostrel::Article* article,
                          std::string_view symbol, std::uint16_t scroll, const theme::Theme& theme);

// The full-screen card's window in a frame: at most 94 × 26, 2 cells free on every side,
// centred.
tui::Rect card_window(tui::Rect frame);

// The full-screen card over everything (nothing when its article is gone).
void render(tui::Frame& frame, const app::App& app, const app::ArticleCard& card,
            app::ScreenMap& screen);

}  // namespace ui::article
