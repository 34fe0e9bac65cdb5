#pragma once
// Notes in the screen map where this frame drew what a click can reach.

#include <cstddef>

#include "app/app.hpp"
#include "tui/rect.hpp"
#include "tui/text.hpp"
#include "tui/widgets/block.hpp"
#include "tui/widgets/table.hpp"

namespace ui::screen_map {

// The tabs among the header line's spans, drawn from the left of `row`.
void note_tabs(app::ScreenMap& screen, const tui::Line& header, tui::Rect row);

// The rows of a table drawn in `area` inside `block`, below `header_rows` header lines.
app::ListArea list_area(const tui::Block& block, tui::Rect area, int header_rows,
                        const tui::TableState& state, std::size_t count);

}  // namespace ui::screen_map
