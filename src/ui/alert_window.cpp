/*
 * Builds the alert window's text first, one line per field and then a message, since the number of
 * lines sets the window's height. It then records the area in the screen map, blanks it and draws
 * a bordered paragraph there. The field being edited gets an arrow, a bold label and a cursor.
 */
#include "ui/alert_window.hpp"

#include <array>
#include <string>
#include <vector>

#include "tui/widgets/block.hpp"
#include "tui/widgets/clear.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/help.hpp"
#include "util/utf8.hpp"

namespace ui::alert_window {

namespace {

using tui::Modifier;

constexpr int kWidth = 44;
constexpr std::size_t kLabelWidth = 16;
constexpr std::string_view kCursor = "▏";

// Indexed by the position in window.fields, so the order here must match the fields' order and
// there must be a label for each.
constexpr std::array<std::string_view, market::ALERT_KIND_COUNT> kLabels{
    "above (price)", "below (price)", "move (Δ% ±)"};

}  // namespace

void render(tui::Frame& frame, const app::App& app, const app::AlertWindow& window,
            app::ScreenMap& screen) {
  std::vector<tui::Line> lines;
  for (std::size_t i = 0; i < window.fields.size(); ++i) {
    const bool active = i == window.field;
    std::string label(active ? " ▶ " : "   ");
    util::append_padded(label, kLabels[i], kLabelWidth);
    std::string value = window.fields[i];
    // The cursor is added to a copy, after the last character; the field itself is not changed.
    if (active) value += kCursor;
    lines.push_back(tui::Line{
        tui::Span(std::move(label), active ? tui::modifier(Modifier::Bold) : tui::Style{}),
        tui::Span(std::move(value), tui::fg(app.theme.accent)),
    });
  }
  lines.emplace_back();
  // The error takes the place of the hint on the same row, so the window keeps its height when one
  // appears.
  if (window.error) {
    lines.emplace_back(" " + *window.error, tui::fg(app.theme.error).with(Modifier::Bold));
  } else {
    lines.emplace_back(" empty: no limit; fires once per crossing", tui::modifier(Modifier::Dim));
  }

  // The 2 rows added are the top and bottom borders. The lines are counted here, before they are
  // moved into the paragraph.
  const tui::Rect area = help::centred(frame.area(), kWidth, static_cast<int>(lines.size()) + 2);
  screen.overlay = area;
  frame.render(tui::Clear{}, area);
  tui::Block block;
  block.borders(tui::Borders::All)
      .border_type(app.theme.borders == theme::Borders::Plain ? tui::BorderType::Plain
                                                              : tui::BorderType::Rounded)
      .border_style(tui::fg(app.theme.border))
      .title(tui::Line(" Alert " + window.symbol + " ", tui::fg(app.theme.accent)))
      .title_bottom(
          tui::Line(" enter save · del clear · esc cancel ", tui::modifier(Modifier::Dim)));
  frame.render(tui::Paragraph(tui::Text(std::move(lines))).block(std::move(block)), area);
}

}  // namespace ui::alert_window
