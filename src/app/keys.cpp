// Key dispatch: Ctrl+C everywhere, then whatever overlays the screen takes the key, else the
// main mode's fixed keys and key-map actions.

#include <algorithm>
#include <type_traits>

#include "app/app.hpp"
#include "app/scroll.hpp"
#include "util/text.hpp"

namespace app {

namespace {

using Kind = tui::KeyCode::Kind;

bool is_char(const tui::KeyEvent& key, char32_t c) {
  return key.code.kind == Kind::Char && key.code.ch == c;
}

// The scroll change of up/down/page_up/page_down in an overlay; 0 for any other action.
int scroll_delta(keymap::Action action) {
  // Paging moves a fixed ten lines whatever the window's height; take_screen() later pulls a
  // scroll past the end back to the measured maximum.
  switch (action) {
    case keymap::Action::Up:
      return -1;
    case keymap::Action::Down:
      return 1;
    case keymap::Action::PageUp:
      return -10;
    case keymap::Action::PageDown:
      return 10;
    default:
      return 0;
  }
}

}  // namespace

// False asks the program to end; true keeps it running, also for keys that do nothing.
bool App::handle_key(const tui::KeyEvent& key) {
  // Other kinds of key event return before the notice is cleared, so letting go of a key does not
  // wipe a message its press brought up.
  if (key.kind != tui::KeyEventKind::Press) return true;
  // A notice lasts until the next press. Clearing comes before the dispatch because a handler may
  // set a new one, as open_selected_article() does.
  notice.reset();
  if (is_char(key, U'c') && tui::has(key.modifiers, tui::KeyModifiers::Ctrl)) return false;
  return overlay.visit([&](auto& open) {
    using T = std::decay_t<decltype(open)>;
    if constexpr (std::is_same_v<T, SettingsState>) {
      return settings_key(key);
    } else if constexpr (std::is_same_v<T, ArticleCard>) {
      return card_key(open, key);
    } else if constexpr (std::is_same_v<T, KeyHelp>) {
      return scroll_window_key(open.scroll, keymap::Action::Help, key);
    } else if constexpr (std::is_same_v<T, WarningsWindow>) {
      return scroll_window_key(open.scroll, keymap::Action::Warnings, key);
    } else if constexpr (std::is_same_v<T, AlertWindow>) {
      return alert_window_key(open, key);
    } else if constexpr (std::is_same_v<T, Prompt>) {
      return prompt_key(open, key);
    } else {
      // A new overlay type stops the build here until it gets a branch of its own, instead of
      // falling through to the main keys.
      static_assert(std::is_same_v<T, std::monostate>);
      return main_key(key);
    }
  });
}

// Esc is turned into the Card action without asking the key map, so it closes the card whatever
// the bindings are. Opening the article leaves the card up.
bool App::card_key(ArticleCard& card, const tui::KeyEvent& key) {
  const auto action = key.code.kind == Kind::Esc
                          ? std::optional(keymap::Action::Card)
                          : resolved.keymap.lookup(keymap::from_key_event(key));
  if (!action) return true;
  if (*action == keymap::Action::Quit) return false;
  if (*action == keymap::Action::Card) {
    overlay.close();
  } else if (*action == keymap::Action::Open) {
    open_selected_article();
  } else if (const int delta = scroll_delta(*action)) {
    card.scroll = scrolled(card.scroll, delta);
  }
  return true;
}

// `scroll` belongs to the open overlay, so it must not be touched after overlay.close(). `closing`
// is the action that also closes this window, so its key works as a toggle.
bool App::scroll_window_key(std::uint16_t& scroll, keymap::Action closing,
                            const tui::KeyEvent& key) {
  const auto action = key.code.kind == Kind::Esc
                          ? std::optional(closing)
                          : resolved.keymap.lookup(keymap::from_key_event(key));
  if (!action) return true;
  if (*action == keymap::Action::Quit) return false;
  if (*action == closing) {
    overlay.close();
  } else if (const int delta = scroll_delta(*action)) {
    scroll = scrolled(scroll, delta);
  }
  return true;
}

bool App::main_key(const tui::KeyEvent& key) {
  // With no overlay open, Esc ends the program instead of closing something.
  if (key.code.kind == Kind::Esc) return false;
  // Digits are taken before the key map is asked, so a binding on 1 to 9 has no effect here. '3'
  // gives index 2; a digit beyond the last view is swallowed.
  if (key.code.kind == Kind::Char && key.code.ch >= U'1' && key.code.ch <= U'9') {
    const std::size_t index = key.code.ch - U'1';
    if (index < views::VIEW_COUNT) switch_view(static_cast<views::ViewId>(index));
    return true;
  }
  const auto action = resolved.keymap.lookup(keymap::from_key_event(key));
  return !action || perform(*action);
}

void App::switch_view(views::ViewId next) {
  // Choosing the view already shown keeps the reading position.
  if (next == view) return;
  view = next;
  news.to_top();
}

void App::open_selected_article() {
  const auto* articles = visible_articles();
  // The selection may lie past the end of a list that shrank, until settle() pulls it back.
  if (!articles || news.article >= articles->size()) return;
  std::string link = article_url((*articles)[news.article]);
  // Such a link is not what the page shows as its address; a browser would guess at it.
  if (util::has_control_or_space(link)) {
    notice = std::string(LINK_REFUSED_NOTICE);
    return;
  }
  opener(link);
}

}  // namespace app
