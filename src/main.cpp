// Entry point: command line, configuration, data source, then the --once road or the dashboard.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <variant>

#include "async/runtime.hpp"
#include "cli/cli.hpp"
#include "config/resolved/resolved.hpp"
#include "dashboard/dashboard.hpp"
#include "once/once.hpp"
#include "output/output.hpp"
#include "source/registry.hpp"
#include "source/source.hpp"

namespace {

// Every failure comes back as an error value for main to report, and success is 0 on both roads.
util::Result<int> run(const cli::Args& args) {
  std::ostringstream load_warnings;
  // Load warnings are collected here rather than printed at once, so that quiet can drop them
  // together with those of resolve.
  auto loaded = config::load_at(args.config, load_warnings, source::registry::key_names());
  const config::CommandLine command_line = args.command_line();
  auto resolved = config::resolve(loaded, command_line);
  if (!args.quiet) {
    (void)output::lines(output::Stream::Err, load_warnings.str());
    for (const auto& warning : resolved.warnings)
      (void)output::line(output::Stream::Err, "warning: " + warning);
  }

  auto source = source::make_source(resolved.source_name, loaded.config);
  if (!source) return std::unexpected(source.error());

  // Declared outside the try block so that the runtime outlives it and serves whichever road is
  // taken below.
  std::unique_ptr<async::Runtime> runtime;
  try {
    // The constructor can throw; the exception is turned into the error value that the rest of run
    // uses, with its text kept as the cause.
    runtime = std::make_unique<async::Runtime>();
  } catch (const std::exception& e) {
    return util::fail("failed to build the async runtime", util::Error(e.what()));
  }

  if (!args.once) {
    if (auto ran = dashboard::run(*runtime, loaded, command_line, resolved, *source); !ran) {
      return std::unexpected(ran.error());
    }
    return 0;
  }
  if (auto printed = once::run(*runtime, **source, resolved.watchlist, resolved.period, args.format,
                               resolved.alerts);
      !printed) {
    return std::unexpected(printed.error());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  output::hold_closed_streams();
  auto parsed = cli::parse_args(argc, argv);
  // The variant must be checked before the std::get below, which throws when the variant does not
  // hold Args.
  if (auto* exit_now = std::get_if<cli::ExitNow>(&parsed)) return exit_now->status;
  auto status = run(std::get<cli::Args>(parsed));
  if (!status) {
    output::fatal_error(status.error());
    return 1;
  }
  return *status;
}
