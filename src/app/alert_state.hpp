#pragma once
// The state behind price alerts: the small window that sets a symbol's limits.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "market/alerts.hpp"

namespace app {

// While open, the window takes every key but ctrl-c. One text field per alert kind, in the
// order of market::ALL_ALERT_KINDS; an empty field sets no limit.
struct AlertWindow {
  bool open = false;
  std::string symbol;
  std::array<std::string, market::ALERT_KIND_COUNT> fields;
  std::size_t field = 0;             // the one typed into
  std::optional<std::string> error;  // why Enter did not save
};

}  // namespace app
