/*
 * Tests quotes against a symbol's limits, remembers which alerts have fired, and words the message
 * for one. update_arming is the step with state: an armed kind fires through alert_holds, and a
 * fired one is released through rearmed. holding_alerts applies the same test without touching
 * that state. The caller has to pass the same AlertArming with each new quote of a symbol, or a
 * crossing would be reported again.
 */
#include "market/alerts.hpp"

#include <cmath>

#include "market/price_format.hpp"
#include "util/shortest_number.hpp"

namespace market {

namespace {

// Back inside the limit by the margin: the alert may fire again.
bool rearmed(AlertKind kind, double limit, const Quote& quote) {
  switch (kind) {
    case AlertKind::Above:
      // A limit of 200 re-arms below 199, so a dip to 199.5 leaves the alert fired.
      return quote.price < limit * (1.0 - REARM_PRICE_FRACTION);
    case AlertKind::Below:
      return quote.price > limit * (1.0 + REARM_PRICE_FRACTION);
    case AlertKind::Move: {
      const auto pct = day_change_pct(quote);
      // Without a day change the alert stays fired. A limit of 5 re-arms once the move is under
      // 4.5 percent in either direction.
      return pct && std::abs(*pct) < limit - REARM_MOVE_POINTS;
    }
    case AlertKind::Count:
      break;
  }
  return false;
}

}  // namespace

std::optional<double> Alert::limit(AlertKind kind) const {
  switch (kind) {
    case AlertKind::Above:
      return above;
    case AlertKind::Below:
      return below;
    case AlertKind::Move:
      return move_pct;
    case AlertKind::Count:
      break;
  }
  return std::nullopt;
}

namespace {

struct AlertKindRow {
  std::string_view key;
  std::string_view description;
};

// Rows stand in AlertKind order, since the kind is the index. A missing row would still compile
// and leave empty text.
constexpr std::array<AlertKindRow, ALERT_KIND_COUNT> ALERT_KINDS{{
    {"above", "Fires at a price at or above this."},
    {"below", "Fires at a price at or below this."},
    {"move_pct", "Fires at a day change of at least this many percent, up or down."},
}};

}  // namespace

std::string_view alert_key(AlertKind kind) {
  // Count must not be passed: it would index one past the last row.
  return ALERT_KINDS[static_cast<std::size_t>(kind)].key;
}

std::string_view alert_description(AlertKind kind) {
  return ALERT_KINDS[static_cast<std::size_t>(kind)].description;
}

std::optional<double> day_change_pct(const Quote& quote) {
  // A zero previous close would make the division below meaningless, so it counts as missing.
  if (!quote.prev_close || *quote.prev_close == 0.0 || !std::isfinite(*quote.prev_close)) {
    return std::nullopt;
  }
  return (quote.price - *quote.prev_close) / *quote.prev_close * 100.0;
}

bool alert_holds(AlertKind kind, double limit, const Quote& quote) {
  // Without this an infinite price would satisfy an above limit.
  if (!std::isfinite(quote.price)) return false;
  switch (kind) {
    case AlertKind::Above:
      return quote.price >= limit;
    case AlertKind::Below:
      return quote.price <= limit;
    case AlertKind::Move: {
      const auto pct = day_change_pct(quote);
      return pct && std::abs(*pct) >= limit;
    }
    case AlertKind::Count:
      break;
  }
  return false;
}

bool AlertArming::any_fired() const {
  for (const bool f : fired) {
    if (f) return true;
  }
  return false;
}

std::vector<AlertKind> update_arming(AlertArming& arming, const Alert& alert, const Quote& quote) {
  std::vector<AlertKind> fired_now;
  for (const AlertKind kind : ALL_ALERT_KINDS) {
    bool& fired = arming.fired[static_cast<std::size_t>(kind)];
    const auto limit = alert.limit(kind);
    if (!limit) {
      // Removing a limit clears its flag, so one set later starts armed. Replacing a limit
      // directly keeps the flag, and the next quote is judged against the new value.
      fired = false;
      continue;
    }
    if (fired) {
      // A quote that re-arms an alert never fires it in the same call. With above 200, the prices
      // 201, 199.5, 198.9 and 200 fire, stay silent, re-arm and fire again.
      if (rearmed(kind, *limit, quote)) fired = false;
    } else if (alert_holds(kind, *limit, quote)) {
      fired = true;
      fired_now.push_back(kind);
    }
  }
  return fired_now;
}

std::vector<AlertKind> holding_alerts(const Alert& alert, const Quote& quote) {
  std::vector<AlertKind> out;
  for (const AlertKind kind : ALL_ALERT_KINDS) {
    if (const auto limit = alert.limit(kind); limit && alert_holds(kind, *limit, quote)) {
      out.push_back(kind);
    }
  }
  return out;
}

std::string describe_alert(const std::string& symbol, AlertKind kind, const Alert& alert,
                           const Quote& quote) {
  // A kind without a limit would be worded as 0, so this is meant for kinds that update_arming or
  // holding_alerts returned.
  const std::string limit = util::shortest_number(alert.limit(kind).value_or(0.0));
  if (kind == AlertKind::Move) {
    const auto pct = day_change_pct(quote);
    return symbol + " move " + limit +
           "%: " + (pct ? format_signed(*pct) + "%" : std::string(MISSING_VALUE));
  }
  return symbol + " " + std::string(alert_key(kind)) + " " + limit + ": " +
         format_price(quote.price);
}

}  // namespace market
