#pragma once
// The Insider view: SEC Form 4 filings of the selected symbol with their 30-day summary.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "ostrel/model/records.hpp"
#include "theme/theme.hpp"
#include "tui/frame.hpp"
#include "tui/text.hpp"
#include "tui/widgets/table.hpp"
#include "ui/ui.hpp"

namespace ui {

class InsiderView : public View {
 public:
  constexpr InsiderView() : View(views::ViewId::Insider) {}
  const std::vector<Hint>& hints() const override;
  void render(tui::Frame& frame, tui::Rect area, const app::App& app,
              app::ScreenMap& screen) const override;
};

namespace insider {

// The two summary lines over the list from the feed's payload, or " 30d summary unavailable"
// when the feed carries no insider summary.
std::vector<tui::Line> summary_lines(const std::optional<ostrel::FeedPayload>& payload,
                                     const theme::Theme& theme);

// "positive" or "negative" from the filing's side or, without one, from words in its title;
// else the sentiment of its impact on `symbol`, if any.
std::optional<std::string> direction(const ostrel::Article& article, std::string_view symbol);

// One filing: age, score, direction, ownership (D/I), plan (p), value, title in the
// direction's colour.
tui::Row filing_row(const ostrel::Article& article, std::string_view symbol,
                    std::chrono::system_clock::time_point now, const theme::Theme& theme,
                    bool unseen, std::size_t title_width);

// Room left for titles in a list area of `width` columns.
std::size_t title_width(int width);

}  // namespace insider

}  // namespace ui
