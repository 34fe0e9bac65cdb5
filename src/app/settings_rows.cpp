/*
 * Builds the one list of rows the settings screen steps through and names each row by its kind; a
 * Key row takes its label from its field in the source registry's list.
 */
#include "app/settings_rows.hpp"

#include "source/registry.hpp"

namespace app {

std::string_view SettingsRow::label() const {
  switch (kind) {
    case Kind::Source:
      return "Price source";
    case Kind::Key:
      return key.label;
    case Kind::Every:
      return "Poll every";
    case Kind::NewsOpen:
      return "News opens";
    case Kind::Theme:
      return "Theme";
    case Kind::Save:
      return "[ Save and close ]";
  }
  return {};
}

}  // namespace app

namespace app::settings_rows {

namespace {

const std::vector<app::SettingsRow>& build() {
  using Kind = app::SettingsRow::Kind;
  static const std::vector<app::SettingsRow> rows = [] {
    std::vector<app::SettingsRow> list{{Kind::Source}};
    for (const config::KeyField& field : source::registry::key_fields()) {
      list.push_back({Kind::Key, field});
    }
    // Save stays last, so selected_row in the key handling falls back to it when the index is past
    // the end.
    for (Kind kind : {Kind::Every, Kind::NewsOpen, Kind::Theme, Kind::Save}) list.push_back({kind});
    return list;
  }();
  return rows;
}

}  // namespace

const std::vector<app::SettingsRow>& ROWS = build();

}  // namespace app::settings_rows
