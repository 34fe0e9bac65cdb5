#pragma once
// The settings given on the command line, which win over the configuration file. Kept apart from
// the effective settings so that the command-line parser can fill it without the key map and
// theme.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "market/domain.hpp"

namespace config {

struct CommandLine {
  std::vector<std::string> symbols;  // as typed; empty: the file's watchlist
  std::optional<std::string> source;
  std::optional<std::uint64_t> every;  // seconds
  std::optional<market::Range> range;
  std::optional<market::Interval> interval;
  std::optional<std::string> theme;
};

}  // namespace config
