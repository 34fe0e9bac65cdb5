#pragma once
// The command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/resolved/command_line.hpp"
#include "market/domain.hpp"
#include "once/format.hpp"

namespace cli {

struct Args {
  std::vector<std::string> symbols;
  std::optional<std::string> source;
  std::optional<std::uint64_t> every;
  std::optional<market::Range> range;
  std::optional<market::Interval> interval;
  std::optional<std::string> theme;
  bool once = false;
  once::Format format = once::Format::Text;  // of the --once lines
  bool quiet = false;                        // --once without the warnings on standard error
  std::optional<std::filesystem::path> config;

  // The values that win over the configuration file.
  config::CommandLine command_line() const {
    return {symbols, source, every, range, interval, theme};
  }
};

// What parsing decided: run with these arguments, or exit at once with this status (help and
// version printed to standard output: 0, or 1 when they could not be written; a usage error
// printed to standard error: 2).
struct ExitNow {
  int status;
};

std::variant<Args, ExitNow> parse_args(int argc, const char* const* argv);

}  // namespace cli
