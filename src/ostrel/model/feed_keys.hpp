#pragma once
// The keys under which the application stores each feed; the worker tags its events with them.

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// News of the whole market.
inline constexpr std::string_view MARKET_KEY = "*";
inline constexpr std::string_view TRENDING_KEY = "~trending";
inline constexpr std::string_view INSIDER_KEY_PREFIX = "ins:";

// The symbol itself for a ticker's news; MARKET_KEY without a symbol.
inline std::string news_key(const std::optional<std::string>& symbol) {
  return symbol ? *symbol : std::string(MARKET_KEY);
}
inline std::string insider_key(std::string_view symbol) {
  return std::string(INSIDER_KEY_PREFIX) + std::string(symbol);
}

}  // namespace ostrel
