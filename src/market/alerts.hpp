#pragma once
// Price alerts: the limits set for a symbol, whether a quote is past them, and the arming that
// makes an alert fire once per crossing. After firing, an alert re-arms only when the price has
// come back past its limit by a margin, so a price that hovers on the limit does not fire at
// every poll.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/domain.hpp"

namespace market {

enum class AlertKind : std::uint8_t { Above, Below, Move, Count };

inline constexpr std::size_t ALERT_KIND_COUNT = static_cast<std::size_t>(AlertKind::Count);
inline constexpr std::array<AlertKind, ALERT_KIND_COUNT> ALL_ALERT_KINDS{
    AlertKind::Above, AlertKind::Below, AlertKind::Move};

// The margin by which a fired alert must be back inside its limit before it fires again: a
// fraction of the limit for prices, percentage points for the day's move.
inline constexpr double REARM_PRICE_FRACTION = 0.005;
inline constexpr double REARM_MOVE_POINTS = 0.5;

// The limits of one symbol; every present one is positive.
struct Alert {
  std::optional<double> above;  // fires at a price at or above
  std::optional<double> below;  // fires at a price at or below
  std::optional<double>
      move_pct;  // fires at a day change of at least this many percent, either way

  std::optional<double> limit(AlertKind kind) const;
  bool empty() const { return !above && !below && !move_pct; }
  bool operator==(const Alert&) const = default;
};

// The key an alert kind has in [alerts]: "above", "below", "move_pct".
std::string_view alert_key(AlertKind kind);
// What a limit of that kind means, as the manual and the README say it.
std::string_view alert_description(AlertKind kind);

// The day change in percent; none without a usable previous close.
std::optional<double> day_change_pct(const Quote& quote);

// Whether the quote is at or past the limit of that kind.
bool alert_holds(AlertKind kind, double limit, const Quote& quote);

// Which of a symbol's alerts have fired and wait to re-arm. Starts armed: a limit that a quote
// is already past when the program starts (or the alert is set) fires at once.
struct AlertArming {
  std::array<bool, ALERT_KIND_COUNT> fired{};

  bool any_fired() const;
};

// Moves `arming` on with a new quote; returns the kinds that fire with it.
std::vector<AlertKind> update_arming(AlertArming& arming, const Alert& alert, const Quote& quote);

// The kinds whose limits the quote is at or past now.
std::vector<AlertKind> holding_alerts(const Alert& alert, const Quote& quote);

// What is said about a fired alert, in the footer, the desktop notification and --once's
// standard error: "AAPL above 200: 201.34", "TSLA move 5%: -5.31%".
std::string describe_alert(const std::string& symbol, AlertKind kind, const Alert& alert,
                           const Quote& quote);

}  // namespace market
