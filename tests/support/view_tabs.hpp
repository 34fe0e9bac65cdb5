#pragma once
// The views as the header, the digit keys and the configuration present them, built from
// views::VIEW_TRAITS: a test that spells the tabs, presses a view's digit or lists the view names
// follows the table, so a new view changes no test that is not about it.

#include <fmt/format.h>

#include <cstddef>
#include <optional>
#include <string>

#include "util/text.hpp"
#include "views/views.hpp"

namespace testing_support {

inline constexpr views::ViewId FIRST_VIEW = views::ViewId{0};
inline constexpr views::ViewId LAST_VIEW = static_cast<views::ViewId>(views::VIEW_COUNT - 1);

// The view's place in tab order counted from 1: the number on its tab and its digit key.
inline std::size_t tab_number(views::ViewId id) { return static_cast<std::size_t>(id) + 1; }

// The key that opens the view: '1' for the first.
inline char view_digit(views::ViewId id) { return static_cast<char>('0' + tab_number(id)); }

// " 3:Table ": a tab that shows its title.
inline std::string titled_tab(views::ViewId id) {
  return fmt::format(" {}:{} ", tab_number(id), views::view_title(id));
}

// Every tab in order as the header draws it: " 1:Split  2:News ...". When `titled` is given only
// that tab shows its title and the others their number alone (the header's narrower form).
inline std::string view_tabs(std::optional<views::ViewId> titled = std::nullopt) {
  std::string tabs;
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    tabs +=
        !titled || row.id == *titled ? titled_tab(row.id) : fmt::format(" {} ", tab_number(row.id));
  }
  return tabs;
}

// The names [ui] default_view takes, as its warnings list them: "split, news, ...".
inline std::string view_names() {
  std::string names;
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    if (!names.empty()) names += ", ";
    names += util::ascii_lower(row.title);
  }
  return names;
}

}  // namespace testing_support
