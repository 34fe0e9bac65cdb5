// Terminal events as the loop takes them: the keys that belong to the terminal rather than to
// the dashboard (they work in every mode and no key map can take them), the small-terminal
// rule, then key presses, pastes and mouse reports. Focus reports are dropped; a resize takes
// effect at the next draw.

#include "app/terminal_input.hpp"

#include <variant>

#include "app/screen_size.hpp"
#include "tui/terminal.hpp"

namespace app {

namespace {

bool is_ctrl(const tui::KeyEvent& key, char32_t c) {
  return key.code.kind == tui::KeyCode::Kind::Char && key.code.ch == c &&
         tui::has(key.modifiers, tui::KeyModifiers::Ctrl);
}

// Over the "terminal too small" notice nothing else is visible, so no key may change what
// cannot be seen: only the quitting ones act.
bool quits_when_too_small(const tui::KeyEvent& key) {
  const bool q = key.code.kind == tui::KeyCode::Kind::Char && key.code.ch == U'q';
  return q || key.code.kind == tui::KeyCode::Kind::Esc || is_ctrl(key, U'c');
}

}  // namespace

bool take_input(App& app, tui::Terminal& terminal, const tui::Event& event) {
  if (const auto* paste = std::get_if<tui::PasteEvent>(&event)) {
    if (!too_small(terminal.size())) take_paste(app, *paste);
    return true;
  }
  if (const auto* mouse = std::get_if<tui::MouseEvent>(&event)) {
    if (!too_small(terminal.size())) app.handle_mouse(*mouse);
    return true;
  }
  const auto* key = std::get_if<tui::KeyEvent>(&event);
  if (key == nullptr || key->kind != tui::KeyEventKind::Press) return true;
  if (is_ctrl(*key, U'z')) {
    terminal.suspend();
    return true;
  }
  if (is_ctrl(*key, U'l')) {
    terminal.invalidate();
    return true;
  }
  if (too_small(terminal.size())) return !quits_when_too_small(*key);
  return app.handle_key(*key);
}

void take_paste(App& app, const tui::PasteEvent& paste) {
  if (auto* settings = app.overlay.get<SettingsState>()) {
    settings_paste(*settings, paste);
  } else {
    app.paste_into_prompt(paste.text);
  }
}

}  // namespace app
