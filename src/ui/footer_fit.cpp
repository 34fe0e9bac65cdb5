/*
 * Fits key hints and an optional error into one line by measuring first and building afterwards.
 * The hint widths are recorded up front, the number of leading hints is lowered until the line
 * fits, and then the spans are moved into place. Any shortage left after that is taken from the
 * error text.
 */
#include "ui/footer_fit.hpp"

#include <algorithm>
#include <numeric>

#include "tui/unicode.hpp"

namespace ui {

namespace {

constexpr std::string_view kLead = " ";
constexpr std::string_view kSeparator = " · ";
// Kept apart from kSeparator.size(), which counts bytes: the dot takes two in UTF-8, making 4
// bytes for 3 cells.
constexpr int kSeparatorCells = 3;

// The cells of the first `kept` hints and the last one, with the lead and the separators.
int hints_width(const std::vector<int>& widths, std::size_t kept) {
  if (widths.empty()) return 0;
  // The cap keeps the last hint from being counted twice. Widths {4, 6, 5} with kept = 1 give 1 +
  // 4 + 5 + 3 = 13.
  const std::size_t count = std::min(kept, widths.size() - 1) + 1;
  const int first = std::accumulate(widths.begin(), widths.begin() + (count - 1), 0);
  return static_cast<int>(kLead.size()) + first + widths.back() +
         kSeparatorCells * static_cast<int>(count - 1);
}

}  // namespace

std::string cut_to_cells(std::string_view text, int cells) {
  if (cells <= 0) return {};
  if (tui::display_width(text) <= cells) return std::string(text);
  std::string out;
  int used = 0;
  tui::GraphemeReader reader(text);
  tui::Grapheme g;
  // One cell is reserved for the ellipsis, so a two-cell character that would reach into it is
  // left out whole.
  while (reader.next(g) && used + g.width <= cells - 1) {
    out += g.bytes;
    used += g.width;
  }
  return out + "…";
}

tui::Line fit_footer(std::vector<tui::Span> hints, std::optional<tui::Span> error, int width) {
  std::vector<int> widths;
  widths.reserve(hints.size());
  for (const tui::Span& hint : hints) widths.push_back(hint.width());
  const int error_width = error ? error->width() : 0;

  // How many hints before the last one stay: as many as leave room for the whole error.
  std::size_t kept = hints.empty() ? 0 : hints.size() - 1;
  while (kept > 0 && hints_width(widths, kept) + error_width > width) --kept;

  tui::Line line;
  if (!hints.empty()) {
    // Copied before the loop moves the first hint away.
    const tui::Style separator = hints.front().style;
    line.spans.emplace_back(kLead, separator);
    for (std::size_t i = 0; i < kept; ++i) {
      line.spans.push_back(std::move(hints[i]));
      line.spans.emplace_back(kSeparator, separator);
    }
    line.spans.push_back(std::move(hints.back()));
  }
  if (error) {
    // Uses the recorded widths, since the hints have been moved from. Zero or negative room
    // empties the error, which is then left out.
    const int room = width - hints_width(widths, kept);
    if (room < error_width) error->content = cut_to_cells(error->content, room);
    if (!error->content.empty()) line.spans.push_back(std::move(*error));
  }
  return line;
}

}  // namespace ui
