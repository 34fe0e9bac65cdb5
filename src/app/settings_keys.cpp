// Key presses while the settings screen is open: browsing the rows, editing a text row, and the
// Save that hands a new configuration to the settings hook.

#include <algorithm>
#include <string_view>

#include "app/app.hpp"
#include "app/settings.hpp"
#include "app/settings_rows.hpp"
#include "app/terminal_input.hpp"
#include "app/typing.hpp"
#include "theme/presets.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace app {

namespace {

using Kind = tui::KeyCode::Kind;
using RowKind = SettingsRow::Kind;

// Compares only the character, not the modifiers, so a caller that cares about Ctrl has to test it
// itself, as settings_key does for ctrl-c.
bool is_char(const tui::KeyEvent& key, char32_t c) {
  return key.code.kind == Kind::Char && key.code.ch == c;
}

const SettingsRow& selected_row(const SettingsState& state) {
  const auto& rows = app::settings_rows::ROWS;
  // The row list always holds its fixed rows, so size() - 1 cannot wrap; an index past the end
  // gives the last row.
  return rows[std::min(state.selected, rows.size() - 1)];
}

void start_edit(SettingsState& state) {
  const auto& row = selected_row(state);
  // The buffer is a copy, so the row keeps its value until Enter. For a key field without an
  // entry, operator[] adds an empty one.
  state.buffer =
      row.kind == RowKind::Key ? state.key_values[std::string(row.key.name)] : state.every_text;
  state.editing = true;
}

// Works on the buffer alone until Enter stores it or Esc drops it. The interval text is stored
// unchecked; save parses it.
void edit_key(SettingsState& state, const tui::KeyEvent& key) {
  if (key.code.kind == Kind::Char) {
    if (typable(key.code.ch)) util::append_utf8(state.buffer, key.code.ch);
  } else if (key.code.kind == Kind::Backspace) {
    util::pop_char(state.buffer);
  } else if (key.code.kind == Kind::Enter) {
    std::string value(util::trim(state.buffer));
    const auto& row = selected_row(state);
    if (row.kind == RowKind::Key) {
      state.key_values[std::string(row.key.name)] = std::move(value);
    } else {
      state.every_text = std::move(value);
    }
    state.editing = false;
  } else if (key.code.kind == Kind::Esc) {
    state.editing = false;
  }
}

void change_value(App& app, SettingsState& state, int step) {
  switch (selected_row(state).kind) {
    case RowKind::Source:
      state.source_name = app::settings::step_source(state.source_name, step);
      break;
    case RowKind::NewsOpen:
      state.link_target = app::settings::toggle_link_target(state.link_target);
      break;
    case RowKind::Theme:
      // Applied at once so the user sees the colours while choosing; only Save keeps them.
      app.set_theme(theme::presets::step_preset(state.theme_name, step));
      state.theme_name = app.theme_name;
      break;
    default:
      break;
  }
}

void save(App& app, SettingsState& state) {
  // build_config needs an interval that has passed parse_every, so this check comes first; a
  // refused text leaves the screen open with the message.
  if (!app::settings::parse_every(state.every_text)) {
    state.status = std::string(app::settings::EVERY_MESSAGE);
    return;
  }
  // A successful apply_settings closes the overlay that holds state, so nothing may use state
  // after this call.
  app.apply_settings(app::settings::build_config(state, app.config),
                     app::settings::whole_config(state, app.config, app.watchlist.symbols));
}

// False when the program must quit.
bool browse_key(App& app, SettingsState& state, const tui::KeyEvent& key) {
  const std::size_t last = app::settings_rows::ROWS.size() - 1;
  const Kind code = key.code.kind;
  if (code == Kind::Up || is_char(key, U'k')) {
    // Clamped first so that an index past the end still moves: with last 8, 20 becomes 8 and then
    // 7.
    state.selected = std::min(state.selected, last);
    if (state.selected > 0) --state.selected;
  } else if (code == Kind::Down || code == Kind::Tab || is_char(key, U'j')) {
    state.selected = std::min(state.selected + 1, last);
  } else if (code == Kind::Right || is_char(key, U' ')) {
    change_value(app, state, +1);
  } else if (code == Kind::Left) {
    change_value(app, state, -1);
  } else if (code == Kind::Enter) {
    switch (selected_row(state).kind) {
      case RowKind::Key:
      case RowKind::Every:
        start_edit(state);
        break;
      case RowKind::Save:
        save(app, state);
        break;
      default:
        change_value(app, state, +1);
    }
  } else if (code == Kind::Esc) {
    app.overlay.close();
  } else if (is_char(key, U'q')) {
    return false;
  }
  return true;
}

}  // namespace

void settings_paste(SettingsState& state, const tui::PasteEvent& paste) {
  if (state.editing) {
    state.buffer += typable_text(paste.text);
    return;
  }
  const auto kind = selected_row(state).kind;
  if (kind != RowKind::Key && kind != RowKind::Every) return;
  // start_edit loads the old value, so it must run before the next line, which replaces that value
  // with the paste.
  start_edit(state);
  state.buffer = typable_text(paste.text);
}

bool App::settings_key(const tui::KeyEvent& key) {
  if (key.kind != tui::KeyEventKind::Press) return true;
  // Tested before the editing branch, where edit_key ignores modifiers and would type the c into
  // the field.
  if (is_char(key, U'c') && tui::has(key.modifiers, tui::KeyModifiers::Ctrl)) return false;
  // The caller must have the settings screen open, since the result of get is dereferenced
  // directly.
  SettingsState& settings = *overlay.get<SettingsState>();
  if (settings.editing) {
    edit_key(settings, key);
    return true;
  }
  return browse_key(*this, settings, key);
}

}  // namespace app
