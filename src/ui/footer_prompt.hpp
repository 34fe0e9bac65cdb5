#pragma once
// The footer's part in editing and finding in the watchlist: the prompt that replaces the hints
// while it is open, and what goes in front of them otherwise (a kept filter, a failed save).

#include <optional>
#include <vector>

#include "app/app.hpp"
#include "tui/text.hpp"

namespace ui::footer_prompt {

// The whole footer while an add, remove or filter prompt is open.
std::optional<tui::Line> prompt_line(const app::App& app);

// The spans that go before the hints; none when there is no filter.
std::vector<tui::Span> status_spans(const app::App& app);

}  // namespace ui::footer_prompt
