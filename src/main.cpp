// Entry point: command line, configuration, data source, then the --once road or the dashboard.

#include <cstdio>
#include <iostream>
#include <variant>

#include "async/block_on.hpp"
#include "cli.hpp"
#include "interactive.hpp"
#include "resolved/resolved.hpp"
#include "once.hpp"
#include "source/source.hpp"
#include "startup.hpp"

namespace {

util::Result<int> run(const Args& args) {
  auto loaded = config::load_at(args.config);
  auto resolved = config::resolve(loaded.config, args.command_line());
  for (const auto& warning : resolved.warnings) std::cerr << "warning: " << warning << '\n';
  std::cerr.flush();

  auto source = source::make_source(resolved.source_name, loaded.config);
  if (!source) return std::unexpected(source.error());

  std::unique_ptr<async::Runtime> runtime;
  try {
    runtime = std::make_unique<async::Runtime>();
  } catch (const std::exception& e) {
    return util::fail("failed to build the async runtime", util::Error(e.what()));
  }

  if (!args.once) {
    if (auto ran = run_interactive(*runtime, loaded, resolved, *source); !ran) {
      return std::unexpected(ran.error());
    }
    return 0;
  }
  for (const auto& symbol : resolved.watchlist) {
    const auto& [range, interval] = resolved.period;
    auto data = async::block_on(*runtime, (*source)->fetch(symbol, range, interval));
    std::cout << once_line(symbol, data) << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parse_args(argc, argv);
  if (auto* exit_now = std::get_if<ExitNow>(&parsed)) return exit_now->status;
  auto status = run(std::get<Args>(parsed));
  if (!status) {
    std::cerr << render_fatal_error(status.error());
    return 1;
  }
  return *status;
}
