// The five views in tab order. Split, News and Insider have files of their own; the two views
// that only fill the body with one panel live here.

#include "ui/chart.hpp"
#include "ui/insider.hpp"
#include "ui/news.hpp"
#include "ui/split.hpp"
#include "ui/table.hpp"
#include "ui/ui.hpp"

namespace ui {
namespace {

class TableView : public View {
 public:
  constexpr TableView() : View(views::ViewId::Table) {}
  void render(tui::Frame& frame, tui::Rect area, const app::App& app,
              app::ScreenMap& screen) const override {
    table::render_table(frame, area, app, screen);
  }
};

class ChartView : public View {
 public:
  constexpr ChartView() : View(views::ViewId::Chart) {}
  const std::vector<Hint>& hints() const override {
    static const std::vector<Hint> hints{
        {{keymap::Action::Quit}, "", "quit"},
        {{}, "tab/1-9", "view"},
        {{keymap::Action::Up, keymap::Action::Down}, "", "select"},
        {{keymap::Action::ChartStyle}, "", "style"},
        {{keymap::Action::ToggleSma}, "", "sma"},
        {{keymap::Action::ToggleRsi}, "", "rsi"},
        {{keymap::Action::NextPreset}, "", "interval"},
        {{keymap::Action::Refresh}, "", "refresh"},
        {{keymap::Action::Settings}, "", "settings"},
        {{keymap::Action::Help}, "", "help"},
    };
    return hints;
  }
  void render(tui::Frame& frame, tui::Rect area, const app::App& app,
              app::ScreenMap& /*screen*/) const override {
    chart::render_chart(frame, area, app);
  }
};

constexpr SplitView kSplit;
constexpr NewsView kNews;
constexpr TableView kTable;
constexpr ChartView kChart;
constexpr InsiderView kInsider;

}  // namespace

constexpr std::array<const View*, views::VIEW_COUNT> VIEWS{&kSplit, &kNews, &kTable, &kChart,
                                                           &kInsider};

namespace {

// A view left out, or two in each other's place, fails the build instead of drawing a null
// pointer or another view's body.
constexpr bool views_in_tab_order() {
  for (std::size_t i = 0; i < views::VIEW_COUNT; ++i) {
    if (VIEWS[i] == nullptr || VIEWS[i]->id() != static_cast<views::ViewId>(i)) return false;
  }
  return true;
}
static_assert(views_in_tab_order(), "VIEWS needs one view per views::ViewId, in tab order");

}  // namespace

}  // namespace ui
