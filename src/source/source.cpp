/*
 * Builds a source from its name by way of the registry table and the configured keys, and offers
 * the time sort for candles.
 */
#include "source/source.hpp"

#include <algorithm>

#include "config/config.hpp"
#include "source/registry.hpp"

namespace source {

util::Result<SharedSource> make_source(std::string_view name, const config::Config& config,
                                       KeyAdvice advice) {
  const auto* info = registry::find(name);
  if (info == nullptr) {
    return util::fail("unknown data source '" + std::string(name) +
                      "' (available: yahoo, finnhub, alpaca)");
  }
  std::vector<std::string> values;
  for (const auto& field : info->keys) {
    auto value = config.key_value(field);
    // The first missing key ends the loop, yet the message lists all keys of the source, also
    // those already set.
    if (!value) return util::fail(registry::missing_keys_msg(*info, advice));
    values.push_back(std::move(*value));
  }
  return info->build(values);
}

void sort_ascending(std::vector<market::Candle>& candles) {
  // Stable, so candles with equal times keep the order they came in.
  std::stable_sort(
      candles.begin(), candles.end(),
      [](const market::Candle& a, const market::Candle& b) { return a.time < b.time; });
}

}  // namespace source
