/*
 * Records in cells where the tabs and table rows ended up, by repeating the placement used for
 * drawing them, so a change in how either is drawn has to be matched here.
 */
#include "ui/screen_map.hpp"

#include <fmt/format.h>

#include "ui/ui.hpp"
#include "util/text.hpp"

namespace ui::screen_map {

void note_tabs(app::ScreenMap& screen, const tui::Line& header, tui::Rect row) {
  int x = row.x;
  for (const tui::Span& span : header.spans) {
    const int width = span.width();
    // A tab reads "{digit}:{title}", however it is padded, or "{digit}" alone when the header
    // is short of room.
    const std::string_view text = util::trim(span.content);
    for (std::size_t i = 0; i < VIEWS.size(); ++i) {
      if (text == fmt::format("{}:{}", i + 1, VIEWS[i]->title()) ||
          text == fmt::format("{}", i + 1)) {
        // Clipped because the spans together can be wider than the row.
        const tui::Rect tab = tui::Rect{x, row.y, width, 1}.intersection(row);
        screen.tabs.emplace_back(tab, VIEWS[i]->id());
      }
    }
    // Spans that are no tab count too, or later tabs would be noted too far left.
    x += width;
  }
}

app::ListArea list_area(const tui::Block& block, tui::Rect area, int header_rows,
                        const tui::TableState& state, std::size_t count) {
  tui::Rect rows = block.inner(area);
  // With 1 inner line and 2 header lines, header is 1 and the height ends at 0, not -1.
  const int header = std::min(header_rows, rows.height);
  rows.y += header;
  rows.height -= header;
  return app::ListArea{rows, state.offset, count};
}

}  // namespace ui::screen_map
