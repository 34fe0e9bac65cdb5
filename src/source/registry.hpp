#pragma once
// The three market-data sources, their names, descriptions and the API keys each needs.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.hpp"
#include "source/source.hpp"

namespace source::registry {

inline constexpr std::string_view FINNHUB_SITE = "finnhub.io";
inline constexpr std::string_view ALPACA_SITE = "alpaca.markets";

struct SourceInfo {
  std::string_view id;
  std::vector<std::string_view> aliases;
  std::string description;
  std::vector<config::KeyField> keys;
  std::function<util::Result<SharedSource>(const std::vector<std::string>& key_values)> build;
};

const std::vector<SourceInfo>& sources();

// Every API key the program reads: each source's in registry order, then the news service's.
std::vector<config::KeyField> key_fields();

// The names of key_fields() in [keys], for reading the file.
config::ApiKeyNames key_names();

// Lower-cases the name (full Unicode) and compares it with the ids and aliases; no trimming.
const SourceInfo* find(std::string_view name);

// "Price source: yahoo (keyless), finnhub, alpaca; keyed sources need an API key"
std::string cli_source_help();

std::string missing_keys_msg(const SourceInfo& info, KeyAdvice advice = KeyAdvice::Anywhere);

}  // namespace source::registry
