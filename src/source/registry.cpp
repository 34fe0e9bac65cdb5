/*
 * Holds one table of data sources and derives from it the lookup by name, the list of API keys,
 * the help text and the message about missing keys. The order of `keys` in a row matters:
 * make_source collects the values in that order and the row's build function reads them by
 * position.
 */
#include "source/registry.hpp"

#include "source/alpaca.hpp"
#include "source/finnhub.hpp"
#include "source/yahoo.hpp"
#include "util/text.hpp"

namespace source::registry {

const std::vector<SourceInfo>& sources() {
  // Built on the first call, and C++ makes that initialization happen once even with concurrent
  // callers. The pointers that find() returns point into this table, so it must stay unchanged
  // afterwards.
  static const std::vector<SourceInfo> table{
      {"yahoo",
       {"yf", "yfinance"},
       "no key needed, ~15 min delayed",
       {},
       [](const std::vector<std::string>&) { return yahoo::make(); }},
      {"finnhub",
       {"fh"},
       "real-time quotes, needs a key (free at " + std::string(FINNHUB_SITE) + ")",
       {config::FINNHUB_KEY},
       [](const std::vector<std::string>& keys) { return finnhub::make(keys.at(0)); }},
      {"alpaca",
       {"alpc"},
       "realtime IEX quotes and real candle history, free keys at " + std::string(ALPACA_SITE),
       {config::ALPACA_KEY_ID, config::ALPACA_SECRET},
       [](const std::vector<std::string>& keys) { return alpaca::make(keys.at(0), keys.at(1)); }},
  };
  return table;
}

std::vector<config::KeyField> key_fields() {
  std::vector<config::KeyField> fields;
  for (const auto& info : sources())
    fields.insert(fields.end(), info.keys.begin(), info.keys.end());
  // No row of the table owns this key, so it has to be added by hand.
  fields.push_back(config::OSTREL_KEY);
  return fields;
}

config::ApiKeyNames key_names() {
  config::ApiKeyNames names;
  for (const config::KeyField& field : key_fields()) names.push_back(field.name);
  return names;
}

const SourceInfo* find(std::string_view name) {
  // The ids and aliases in the table are lower case, so changing the input is enough: "YF" becomes
  // "yf" and finds the yahoo row.
  std::string wanted = util::unicode_lower(name);
  for (const auto& info : sources()) {
    if (wanted == info.id) return &info;
    for (auto alias : info.aliases) {
      if (wanted == alias) return &info;
    }
  }
  return nullptr;
}

std::string cli_source_help() {
  std::string names;
  for (const auto& info : sources()) {
    if (!names.empty()) names += ", ";
    names += info.id;
    if (info.keys.empty()) names += " (keyless)";
  }
  return "Price source: " + names + "; keyed sources need an API key";
}

// Expects a row with at least one key. The message names all keys of the row, joined as "A and B"
// from the labels for the settings rows, or as "A / B" from the environment names otherwise.
std::string missing_keys_msg(const SourceInfo& info, KeyAdvice advice) {
  std::string id(info.id);
  const bool one = info.keys.size() == 1;
  std::string names;
  for (std::size_t i = 0; i < info.keys.size(); ++i) {
    const config::KeyField& key = info.keys[i];
    if (i > 0) names += advice == KeyAdvice::SettingsRows ? " and " : " / ";
    names += advice == KeyAdvice::SettingsRows ? key.label : key.env;
  }
  const std::string needs = id + (one ? " needs an API key: " : " needs API keys: ");
  // Inside the settings screen its own rows are the way; an export would need a restart.
  if (advice == KeyAdvice::SettingsRows) {
    return needs + (one ? "fill in the " + names + " row" : "fill in the " + names + " rows");
  }
  // A single name fits the complete form NAME=<key>; with several, the names are listed without a
  // value part.
  if (one) return needs + "set it in the settings screen (s) or export " + names + "=<key>";
  return needs + "set them in the settings screen (s) or export " + names;
}

}  // namespace source::registry
