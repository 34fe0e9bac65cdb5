/*
 * Turns the open prompt, if there is one, into a complete footer line, and the kept filter into a
 * span for the ordinary footer. Both pass typed text through the same shortening, so a long entry
 * keeps its end in view.
 */
#include "ui/footer_prompt.hpp"

#include <fmt/format.h>

#include "util/utf8.hpp"

namespace ui::footer_prompt {

namespace {

using tui::Modifier;

// Typed text longer than this shows its end, where the cursor is.
constexpr std::size_t kShownChars = 40;
constexpr std::string_view kCursor = "▏";

std::string typed(std::string_view text) {
  // Counts characters, not cells. 40 are shown as they are; 41 become the ellipsis plus the last
  // 39, again 40.
  if (util::char_count(text) <= kShownChars) return std::string(text);
  return "…" + std::string(util::last_chars(text, kShownChars - 1));
}

}  // namespace

std::optional<tui::Line> prompt_line(const app::App& app) {
  const tui::Style accent = tui::fg(app.theme.accent).with(Modifier::Bold);
  const tui::Style dim = tui::modifier(Modifier::Dim);
  const app::Prompt* prompt = app.overlay.get<app::Prompt>();
  // No overlay of the prompt type means the caller gets nullopt and no prompt line.
  if (!prompt) return std::nullopt;
  switch (prompt->kind) {
    case app::PromptKind::Add:
      return tui::Line{tui::Span(" add symbol: ", accent),
                       tui::Span(typed(prompt->text) + std::string(kCursor)),
                       tui::Span("  ⏎ add · esc cancel", dim)};
    case app::PromptKind::Remove:
      // Asks for a single key, so it has no cursor, and the symbol is shown unshortened.
      return tui::Line{tui::Span(fmt::format(" remove {}? y/n", prompt->text), accent)};
    case app::PromptKind::Filter:
      return tui::Line{tui::Span(" filter: ", accent),
                       tui::Span(typed(prompt->text) + std::string(kCursor)),
                       tui::Span("  ⏎ keep · esc clear", dim)};
  }
  return std::nullopt;
}

std::vector<tui::Span> status_spans(const app::App& app) {
  std::vector<tui::Span> spans;
  if (!app.watchlist.filter.empty()) {
    spans.emplace_back("filter: " + typed(app.watchlist.filter), tui::fg(app.theme.accent));
  }
  return spans;
}

}  // namespace ui::footer_prompt
