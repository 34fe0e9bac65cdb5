#pragma once
// The five views of the dashboard, in tab order. Their titles are spelled here once: the tabs
// show them and the configuration's default_view names them (compared ignoring case).

#include <array>
#include <cstdint>
#include <string_view>

enum class ViewId : std::uint8_t { Split, News, Table, Chart, Insider };

inline constexpr std::size_t VIEW_COUNT = 5;

inline constexpr std::array<std::string_view, VIEW_COUNT> VIEW_TITLES{"Split", "News", "Table",
                                                                      "Chart", "Insider"};

constexpr std::string_view view_title(ViewId id) {
  return VIEW_TITLES[static_cast<std::size_t>(id)];
}
