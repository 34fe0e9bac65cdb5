#pragma once
// The screen: header, the current view's body, footer, and the overlays (article card, key
// help, settings window). Drawn afresh from the application state on every loop pass.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "keymap/keymap.hpp"
#include "resolved/view_id.hpp"
#include "tui/frame.hpp"
#include "tui/rect.hpp"

namespace ui {

// One footer hint: the keys of `actions` (or the fixed `keys` when there are none) and a label.
struct Hint {
  std::vector<Action> actions;
  std::string_view keys;
  std::string_view label;
};

// A view of the body. The answers other than id, title and render have defaults (the Table
// view's hints; no feed; no article navigation; no chart panel).
class View {
 public:
  virtual ~View() = default;
  virtual ViewId id() const = 0;
  virtual std::string_view title() const = 0;
  virtual const std::vector<Hint>& hints() const;
  virtual std::optional<app::FeedKind> feed_shown() const { return std::nullopt; }
  virtual bool navigates_articles() const { return false; }
  virtual bool has_chart_panel() const { return false; }
  virtual void render(tui::Frame& frame, tui::Rect area, app::App& app) const = 0;
};

// The five views in tab order (the digit keys 1-5 count from here).
extern const std::array<const View*, VIEW_COUNT> VIEWS;
inline const View& view(ViewId id) { return *VIEWS[static_cast<std::size_t>(id)]; }

// Draws one whole screen.
void draw(tui::Frame& frame, app::App& app);

// " {keys} {label} · {keys} {label} ..." for a hint list.
std::string footer_line(std::span<const Hint> hints, const Keymap& keymap);

// The text cut to `max` characters (Unicode scalar values) with "…" as the last one; unchanged
// when max is 0 or the text is short enough.
std::string ellipsize(std::string_view text, std::size_t max);

}  // namespace ui
