#pragma once
// What covers the dashboard and takes the keys: at most one thing at a time (a prompt in the
// footer, the settings screen, the article card, the key help, an alert window, the list of the
// configuration's warnings). Keys, the mouse
// and drawing all ask this one variant, so they cannot disagree about which is on top.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/settings_state.hpp"
#include "market/alerts.hpp"

namespace app {

enum class PromptKind : std::uint8_t { Add, Remove, Filter };

// The one-line prompt at the bottom of the screen.
struct Prompt {
  PromptKind kind = PromptKind::Add;
  std::string text;  // typed so far (Add, Filter); the symbol asked about (Remove)
};

// The selected article in full.
struct ArticleCard {
  std::uint16_t scroll = 0;
};

// The list of every key.
struct KeyHelp {
  std::uint16_t scroll = 0;
};

// The list of the configuration file's warnings.
struct WarningsWindow {
  std::uint16_t scroll = 0;
};

// The small window that sets a symbol's limits. One text field per alert kind, in the order of
// market::ALL_ALERT_KINDS; an empty field sets no limit.
struct AlertWindow {
  std::string symbol;
  std::array<std::string, market::ALERT_KIND_COUNT> fields;
  std::size_t field = 0;             // the one typed into
  std::optional<std::string> error;  // why Enter did not save
};

class Overlay {
 public:
  using State = std::variant<std::monostate, Prompt, SettingsState, ArticleCard, KeyHelp,
                             AlertWindow, WarningsWindow>;

  bool open() const { return !std::holds_alternative<std::monostate>(state_); }

  // Calls `f` with what is open (std::monostate when nothing is): the one place that decides
  // who gets a key, a click or the top of the screen.
  template <class F>
  decltype(auto) visit(F&& f) {
    return std::visit(std::forward<F>(f), state_);
  }
  template <class F>
  decltype(auto) visit(F&& f) const {
    return std::visit(std::forward<F>(f), state_);
  }

  // The open overlay when it is a T, else null.
  template <class T>
  T* get() {
    return std::get_if<T>(&state_);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&state_);
  }

  // Replaces whatever was open.
  template <class T>
  T& show(T overlay) {
    return state_.template emplace<T>(std::move(overlay));
  }
  void close() { state_.template emplace<std::monostate>(); }

  // While the settings screen, the card or the key help covers the view, the feed behind it is
  // not asked for: nobody would see it arrive.
  bool pauses_feeds() const {
    return get<SettingsState>() || get<ArticleCard>() || get<KeyHelp>() || get<WarningsWindow>();
  }

 private:
  State state_;
};

}  // namespace app
