// Editing the watchlist while the program runs: the add and remove prompts, reordering, and the
// save of each change into the configuration file.

#include <fmt/format.h>

#include <utility>

#include "app/app.hpp"
#include "app/typing.hpp"
#include "async/notify.hpp"
#include "config/changes.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace app {

namespace {

using Kind = tui::KeyCode::Kind;

// Typing into an open add or filter prompt; false for a key that is not typing.
bool type_into(std::string& text, const tui::KeyEvent& key) {
  const bool plain = !tui::has(key.modifiers, tui::KeyModifiers::Ctrl) &&
                     !tui::has(key.modifiers, tui::KeyModifiers::Alt);
  if (key.code.kind == Kind::Char && plain) {
    if (typable(key.code.ch)) util::append_utf8(text, key.code.ch);
    return true;
  }
  if (key.code.kind == Kind::Backspace) {
    util::pop_char(text);
    return true;
  }
  return false;
}

}  // namespace

bool App::prompt_key(Prompt& prompt, const tui::KeyEvent& key) {
  const PromptKind kind = prompt.kind;
  if (kind == PromptKind::Remove) {
    const bool yes = key.code.kind == Kind::Char && (key.code.ch == U'y' || key.code.ch == U'Y');
    std::string symbol = std::move(prompt.text);
    overlay.close();
    if (yes) remove_symbol(symbol);
    return true;
  }
  const bool enter = key.code.kind == Kind::Enter;
  const bool esc = key.code.kind == Kind::Esc;
  if (!enter && !esc) {
    if (type_into(prompt.text, key) && kind == PromptKind::Filter) set_filter(prompt.text);
    return true;
  }
  std::string text = std::move(prompt.text);
  overlay.close();
  if (kind == PromptKind::Add && enter) add_symbols(text);
  if (kind == PromptKind::Filter && esc) set_filter({});
  return true;
}

bool App::paste_into_prompt(std::string_view text) {
  Prompt* prompt = overlay.get<Prompt>();
  if (!prompt || (prompt->kind != PromptKind::Add && prompt->kind != PromptKind::Filter)) {
    return false;
  }
  prompt->text += typable_text(text);
  if (prompt->kind == PromptKind::Filter) set_filter(prompt->text);
  return true;
}

void App::add_symbols(std::string_view text) {
  if (watchlist.add(text, board.tickers).changed) watchlist_changed();
}

void App::remove_symbol(const std::string& symbol) {
  if (!watchlist.remove(symbol, board.tickers)) return;
  board.forget(symbol);
  watchlist_changed();
}

void App::move_selected(int step) {
  if (watchlist.sort != config::SortOrder::List && watchlist.selected_symbol() && step != 0) {
    notice = "sorted by " + std::string(config::sort_name(watchlist.sort)) +
             ": S back to list order to move";
    return;
  }
  if (watchlist.move_selected(step, board.tickers)) watchlist_changed();
}

void App::set_filter(std::string text) { watchlist.set_filter(std::move(text), board.tickers); }

void App::step_sort() {
  watchlist.step_sort(board.tickers);
  config::Config next = config;
  if (!next.ui) next.ui.emplace();
  next.ui->sort = std::string(config::sort_name(watchlist.sort));
  save(std::move(next), "sort order");
}

// Rows are already refreshed.
void App::watchlist_changed() {
  tasks.watchlist->replace(watchlist.symbols);
  tasks.wake->notify();
  if (watchlist.from_command_line) {
    notice = "watchlist from the command line: changes are not saved";
    return;
  }
  config::Config next = config;
  next.watchlist = watchlist.symbols;
  save(std::move(next), "watchlist");
}

// On failure the configuration stays as last saved, so that it still tells what the file holds.
void App::save(config::Config next, std::string_view what) {
  auto saved = config::save_changes(config_path, config::changes_between(config, next), next);
  if (!saved) {
    notice = fmt::format("could not save the {}: {}", what, saved.error().full_text());
    return;
  }
  config = std::move(*saved);
  config_unusable = false;
}

}  // namespace app
