/*
 * Quotes go in through watch, which compares them with the symbol's limits and queues a
 * description of each alert that fires. take_announcement joins the queue into one text and
 * empties it, so nothing is announced twice.
 */
#include "app/alert_desk.hpp"

namespace app {

void AlertDesk::watch(const std::string& symbol, const market::Quote& quote) {
  const auto alert = limits.find(symbol);
  if (alert == limits.end()) return;
  for (const market::AlertKind kind : market::update_arming(arming[symbol], alert->second, quote)) {
    fired.push_back(market::describe_alert(symbol, kind, alert->second, quote));
  }
}

std::optional<std::string> AlertDesk::take_announcement() {
  if (fired.empty()) return std::nullopt;
  std::string text = "alert: ";
  for (std::size_t i = 0; i < fired.size(); ++i) text += (i == 0 ? "" : "; ") + fired[i];
  fired.clear();
  return text;
}

bool AlertDesk::marked(const std::string& symbol) const {
  const auto found = arming.find(symbol);
  return found != arming.end() && found->second.any_fired();
}

void AlertDesk::set(const std::string& symbol, const market::Alert& alert) {
  // The old arming goes first, so new limits never inherit what fired under the previous ones.
  arming.erase(symbol);
  if (alert.empty()) {
    limits.erase(symbol);
  } else {
    limits[symbol] = alert;
  }
}

}  // namespace app
