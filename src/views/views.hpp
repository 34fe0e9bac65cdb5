#pragma once
// What each of the five views of the dashboard is, in tab order: its title (the tabs show it and
// the configuration's default_view names it, compared ignoring case), the feed it shows and the
// rules that depend on it. The application reads this table; the screen draws each view.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "util/wrap.hpp"

namespace views {

// Count is not a view: it counts them, so that the table below must have a row for every one.
enum class ViewId : std::uint8_t { Split, News, Table, Chart, Insider, Count };

inline constexpr std::size_t VIEW_COUNT = static_cast<std::size_t>(ViewId::Count);

// Which feed of the news service a view shows.
enum class FeedKind : std::uint8_t { News, Insider };

struct ViewTraits {
  ViewId id;
  std::string_view title;
  std::optional<FeedKind> feed;  // the feed requested while the view is on screen
  bool navigates_articles;       // up/down move through articles, left/right through symbols
  bool chart_panel;              // the chart keys (style, sma, rsi) act
  bool detail_pane;              // page up/down scroll an article's detail pane
  bool news_layout;              // the side/stacked layout key acts
  bool service_links;            // open follows the configured link (news page or original)
};

inline constexpr std::array<ViewTraits, VIEW_COUNT> VIEW_TRAITS{{
    // id               title      feed               articles chart  detail layout links
    {ViewId::Split, "Split", FeedKind::News, false, true, false, false, false},
    {ViewId::News, "News", FeedKind::News, true, false, true, true, true},
    {ViewId::Table, "Table", std::nullopt, false, false, false, false, false},
    {ViewId::Chart, "Chart", std::nullopt, false, true, false, false, false},
    {ViewId::Insider, "Insider", FeedKind::Insider, true, false, false, false, false},
}};

// A missing or misplaced row is a build error, not a view that borrows another's rules.
constexpr bool rows_in_enum_order() {
  for (std::size_t i = 0; i < VIEW_COUNT; ++i) {
    if (VIEW_TRAITS[i].id != static_cast<ViewId>(i) || VIEW_TRAITS[i].title.empty()) return false;
  }
  return true;
}
static_assert(rows_in_enum_order(), "VIEW_TRAITS needs one row per ViewId, in enum order");

constexpr const ViewTraits& traits(ViewId id) { return VIEW_TRAITS[static_cast<std::size_t>(id)]; }
constexpr std::string_view view_title(ViewId id) { return traits(id).title; }

// The view `step` tabs away, wrapping around.
constexpr ViewId step_view(ViewId from, int step) {
  return static_cast<ViewId>(util::wrapped_index(static_cast<std::size_t>(from), step, VIEW_COUNT));
}

}  // namespace views
