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
  ViewId id() const override { return ViewId::Table; }
  std::string_view title() const override { return view_title(ViewId::Table); }
  void render(tui::Frame& frame, tui::Rect area, app::App& app) const override {
    table::render_table(frame, area, app);
  }
};

class ChartView : public View {
 public:
  ViewId id() const override { return ViewId::Chart; }
  std::string_view title() const override { return view_title(ViewId::Chart); }
  const std::vector<Hint>& hints() const override {
    static const std::vector<Hint> hints{
        {{Action::Quit}, "", "quit"},
        {{}, "tab/1-9", "view"},
        {{Action::Up, Action::Down}, "", "select"},
        {{Action::ChartStyle}, "", "style"},
        {{Action::ToggleSma}, "", "sma"},
        {{Action::ToggleRsi}, "", "rsi"},
        {{Action::NextPreset}, "", "interval"},
        {{Action::Refresh}, "", "refresh"},
        {{Action::Settings}, "", "settings"},
        {{Action::Help}, "", "help"},
    };
    return hints;
  }
  bool has_chart_panel() const override { return true; }
  void render(tui::Frame& frame, tui::Rect area, app::App& app) const override {
    chart::render_chart(frame, area, app);
  }
};

const SplitView kSplit;
const NewsView kNews;
const TableView kTable;
const ChartView kChart;
const InsiderView kInsider;

}  // namespace

const std::array<const View*, VIEW_COUNT> VIEWS{&kSplit, &kNews, &kTable, &kChart, &kInsider};

}  // namespace ui
