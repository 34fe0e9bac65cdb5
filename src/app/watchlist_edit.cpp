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

bool listed(const std::vector<std::string>& list, const std::string& symbol) {
  return std::find(list.begin(), list.end(), symbol) != list.end();
}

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

bool App::lists(const std::string& symbol) const { return listed(symbols, symbol); }

bool App::prompt_key(const tui::KeyEvent& key) {
  const PromptKind kind = prompt.kind;
  if (kind == PromptKind::Remove) {
    const bool yes = key.code.kind == Kind::Char && (key.code.ch == U'y' || key.code.ch == U'Y');
    std::string symbol = std::move(prompt.text);
    prompt = {};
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
  prompt = {};
  if (kind == PromptKind::Add && enter) add_symbols(text);
  if (kind == PromptKind::Filter && esc) set_filter({});
  return true;
}

bool App::paste_into_prompt(std::string_view text) {
  if (prompt.kind != PromptKind::Add && prompt.kind != PromptKind::Filter) return false;
  prompt.text += typable_text(text);
  if (prompt.kind == PromptKind::Filter) set_filter(prompt.text);
  return true;
}

void App::add_symbols(std::string_view text) {
  std::optional<std::string> last;
  bool added = false;
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    std::string symbol = util::unicode_upper(util::trim(text.substr(0, comma)));
    text.remove_prefix(std::min(comma + 1, text.size()));
    if (symbol.empty()) continue;
    if (!listed(symbols, symbol)) {
      symbols.push_back(symbol);
      added = true;
    }
    last = std::move(symbol);
  }
  if (!last) return;
  if (added) watchlist_changed();
  // A symbol the filter hides could not be selected.
  if (!listed(rows, *last)) set_filter({});
  selected = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), *last) - rows.begin());
}

void App::remove_symbol(const std::string& symbol) {
  const auto found = std::find(symbols.begin(), symbols.end(), symbol);
  if (found == symbols.end()) return;
  symbols.erase(found);
  tickers.erase(symbol);
  symbol_errors.erase(symbol);
  flashes.erase(symbol);
  watchlist_changed();
}

void App::move_selected(int step) {
  const std::string* symbol = selected_symbol();
  if (!symbol || step == 0) return;
  if (sort != config::SortOrder::List) {
    notice = "sorted by " + std::string(config::sort_name(sort)) + ": S back to list order to move";
    return;
  }
  // Neighbours are taken among the rows shown, so a filtered list moves as the eye expects.
  const auto here = std::find(rows.begin(), rows.end(), *symbol) - rows.begin();
  const auto there = here + step;
  if (there < 0 || there >= static_cast<std::ptrdiff_t>(rows.size())) return;
  const auto a = std::find(symbols.begin(), symbols.end(), rows[static_cast<std::size_t>(here)]);
  const auto b = std::find(symbols.begin(), symbols.end(), rows[static_cast<std::size_t>(there)]);
  std::iter_swap(a, b);
  watchlist_changed();
}

void App::watchlist_changed() {
  watchlist->replace(symbols);
  wake->notify();
  refresh_rows();
  if (symbols_from_command_line) {
    notice = "watchlist from the command line: changes are not saved";
    return;
  }
  config::Config next = config;
  next.watchlist = symbols;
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
