#pragma once
// Price alerts while the program runs: the limits by symbol, how far each has moved on (its
// arming), and what fired since the last announcement.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "market/alerts.hpp"
#include "market/domain.hpp"

namespace app {

class AlertDesk {
 public:
  std::map<std::string, market::Alert> limits;
  std::map<std::string, market::AlertArming> arming;
  std::vector<std::string> fired;  // descriptions, oldest first

  // Moves the symbol's arming on with a quote; what fires joins `fired`.
  void watch(const std::string& symbol, const market::Quote& quote);
  // "alert: …; …" for everything fired since the last call, or none.
  std::optional<std::string> take_announcement();
  // Whether an alert of the symbol has fired and not re-armed: its row is marked.
  bool marked(const std::string& symbol) const;
  // Sets (or, with an empty alert, clears) the symbol's limits and re-arms them.
  void set(const std::string& symbol, const market::Alert& alert);
};

}  // namespace app
