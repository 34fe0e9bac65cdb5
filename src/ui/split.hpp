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

  ViewId id() const override { return ViewId::Split; }
  std::string_view title() const override { return view_title(ViewId::Split); }
  const std::vector<Hint>& hints() const override;
  std::optional<app::FeedKind> feed_shown() const override { return app::FeedKind::News; }
  bool has_chart_panel() const override { return true; }
  void render(tui::Frame& frame, tui::Rect area, app::App& app) const override;
};

}  // namespace ui
