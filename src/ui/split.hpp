#pragma once
// The Split view: watchlist and chart side by side, the news panel under them when the body is
// tall enough for all three to be read.

#include "app/app.hpp"
#include "tui/frame.hpp"
#include "ui/ui.hpp"

namespace ui {

class SplitView : public View {
 public:
  // Below this many body lines the news panel is left out.
  static constexpr int kMinLinesForNews = 16;

  constexpr SplitView() : View(views::ViewId::Split) {}
  const std::vector<Hint>& hints() const override;
  void render(tui::Frame& frame, tui::Rect area, const app::App& app,
              app::ScreenMap& screen) const override;
};

}  // namespace ui
