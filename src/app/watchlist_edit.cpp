// Editing the watchlist while the program runs: the add and remove prompts, reordering, and the
// save of each change into the configuration file.

#include <fmt/format.h>

#include <algorithm>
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
  auto added = watchlist.add(text, board.tickers);
  if (added.changed) watchlist_changed(AddSymbols{std::move(added.named)});
}

void App::remove_symbol(const std::string& symbol) {
  if (!watchlist.remove(symbol, board.tickers)) return;
  board.forget(symbol);
  watchlist_changed(RemoveSymbol{symbol});
}

void App::move_selected(int step) {
  if (watchlist.sort != config::SortOrder::List && watchlist.selected_symbol() && step != 0) {
    notice = "sorted by " + std::string(config::sort_name(watchlist.sort)) +
             ": S back to list order to move";
    return;
  }
  if (auto swap = watchlist.move_selected(step, board.tickers)) watchlist_changed(*swap);
}

void App::set_filter(std::string text) { watchlist.set_filter(std::move(text), board.tickers); }

void App::step_sort() {
  watchlist.step_sort(board.tickers);
  const std::string order(config::sort_name(watchlist.sort));
  save(
      [&](config::Config& file) {
        if (!file.ui) file.ui.emplace();
        file.ui->sort = order;
      },
      "sort order");
}

// Rows are already refreshed.
void App::watchlist_changed(const ListEdit& edit) {
  tasks.watchlist->replace(watchlist.symbols);
  tasks.wake->notify();
  if (watchlist.from_command_line) {
    notice = "watchlist from the command line: changes are not saved";
    return;
  }
  const bool saved = save(
      [&](config::Config& file) {
        const auto before = config::watchlist_symbols(file.watchlist);
        // A file without symbols gave the list on screen (the defaults), which has the edit.
        auto after = before.empty() ? watchlist.symbols : edited(before, edit);
        // A list the edit leaves as it was keeps its spelling ("aapl, msft" stays one entry).
        if (after != before) file.watchlist = std::move(after);
      },
      "watchlist");
  if (saved) show_file_watchlist();
}

// The file may hold symbols that another instance or an editor wrote since this one last read
// it: after a save, the list on screen is the file's.
void App::show_file_watchlist() {
  auto symbols = config::watchlist_symbols(config.watchlist);
  if (symbols.empty() || symbols == watchlist.symbols) return;
  for (const auto& symbol : watchlist.symbols) {
    if (std::ranges::find(symbols, symbol) == symbols.end()) board.forget(symbol);
  }
  watchlist.symbols = std::move(symbols);
  watchlist.refresh_rows(board.tickers);
  tasks.watchlist->replace(watchlist.symbols);
  tasks.wake->notify();
}

// On failure the configuration stays as last saved, so that it still tells what the file holds.
bool App::save(const std::function<void(config::Config&)>& change, std::string_view what) {
  config::Config whole = config;
  change(whole);
  const auto edit = [&](const config::Config& on_disk) {
    config::Config next = on_disk;
    change(next);
    return config::changes_between(on_disk, next);
  };
  auto saved = config::save_edit(config_path, edit, whole);
  if (!saved) {
    notice = fmt::format("could not save the {}: {}", what, saved.error().full_text());
    return false;
  }
  adopt_saved(std::move(*saved));
  return true;
}

void App::adopt_saved(config::Saved saved) {
  config = std::move(saved.config);
  config_unusable = false;
  if (watching_config) watch_config();  // the first save may have made the folder
  if (saved.backup) {
    notice = fmt::format("the file that could not be used is kept as {}",
                         saved.backup->filename().string());
  }
}

}  // namespace app
