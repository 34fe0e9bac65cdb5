#pragma once
// Fitting the footer into the screen's width. The footer explains the screen: which keys do what,
// and, when something failed, why. On a narrow terminal the reason must not be the first thing
// to go, nor the way to the key help.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/text.hpp"

namespace ui {

// " {hint} · {hint} · ..." followed by `error`, in at most `width` cells. When that is too wide,
// hints are dropped from the right, except the last one (the key help), until the line fits; only
// when the last hint and the error alone are still too wide is the error cut, ending in "…".
// Without an error the hints are dropped the same way. The separators take the first hint's
// style.
tui::Line fit_footer(std::vector<tui::Span> hints, std::optional<tui::Span> error, int width);

// The text in at most `cells` display cells: unchanged when it fits, else cut at a character
// boundary with "…" as its last cell. Empty when `cells` is not positive.
std::string cut_to_cells(std::string_view text, int cells);

}  // namespace ui
