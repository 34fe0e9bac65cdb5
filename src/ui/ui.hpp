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
#include "tui/frame.hpp"
#include "tui/rect.hpp"
#include "views/views.hpp"

namespace ui {

// One footer hint: the keys of `actions` (or the fixed `keys` when there are none) and a label.
struct Hint {
  std::vector<keymap::Action> actions;
  std::string_view keys;
  std::string_view label;
};

// A view of the body: what it is comes from views::VIEW_TRAITS, how it is drawn from here. Views
// other than the Table view give hints of their own.
class View {
 public:
  constexpr explicit View(views::ViewId id) : id_(id) {}
  constexpr views::ViewId id() const { return id_; }
  std::string_view title() const { return views::view_title(id_); }
  virtual const std::vector<Hint>& hints() const;
  // Draws the view's body from the state; what a click can reach goes into `screen`.
  virtual void render(tui::Frame& frame, tui::Rect area, const app::App& app,
                      app::ScreenMap& screen) const = 0;

 protected:
  // The views are constants that live as long as the program and are never deleted through a
  // View: a trivial destructor lets them be built and checked at compile time.
  ~View() = default;

 private:
  views::ViewId id_;
};

// The five views in tab order (the digit keys 1-5 count from here).
extern const std::array<const View*, views::VIEW_COUNT> VIEWS;
inline const View& view(views::ViewId id) { return *VIEWS[static_cast<std::size_t>(id)]; }

// Draws one whole screen from the state, which it only reads, and returns what it measured.
app::ScreenMap draw(tui::Frame& frame, const app::App& app);

// " {keys} {label} · {keys} {label} ..." for a hint list.
std::string footer_line(std::span<const Hint> hints, const keymap::Keymap& keymap);

// The text cut to `max` characters (Unicode scalar values) with "…" as the last one; unchanged
// when max is 0 or the text is short enough.
std::string ellipsize(std::string_view text, std::size_t max);

}  // namespace ui
