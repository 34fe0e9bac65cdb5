/*
 * Turns the command line into either a filled Args or an exit status. Options are declared first,
 * most of them bound to local variables, then parsed in one call that also runs their checks. A
 * parse exception, which help and version requests raise too, is printed and becomes an ExitNow.
 * Otherwise the options that were really typed are converted and copied into Args, leaving the
 * others unset so that lower-priority settings can still apply.
 */
#include "cli/cli.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <sstream>

#include "config/resolved/resolved.hpp"
#include "output/output.hpp"
#include "source/registry.hpp"
#include "theme/presets.hpp"

namespace cli {

namespace {

// Keeps the array's order, so help and error texts list the names the same way. emplace_back
// constructs the string explicitly, which lets name_of return a string_view.
template <class E, std::size_t N, class NameOf>
std::vector<std::string> names_of(const std::array<E, N>& all, NameOf name_of) {
  std::vector<std::string> out;
  for (E e : all) out.emplace_back(name_of(e));
  return out;
}

template <class E, std::size_t N>
std::vector<std::string> names_of(const std::array<E, N>& all) {
  return names_of(all, [](E e) { return market::name(e); });
}

}  // namespace

std::variant<Args, ExitNow> parse_args(int argc, const char* const* argv) {
  CLI::App app{"Terminal stock dashboard: quotes, charts, AI-scored news and insider activity",
               "ostrel-tui"};
  app.footer(
      "Every option falls back to the config file written by the in-app settings screen (press "
      "s), then to built-in defaults. Bare `ostrel-tui` runs with the saved watchlist.");
  app.set_version_flag("-V,--version", "ostrel-tui " OSTREL_VERSION);
  app.failure_message(CLI::FailureMessage::help);

  // The defaults the help names are those the settings start from.
  const config::Resolved defaults;
  Args args;
  // The options keep references to these variables and write to them during parse(), so they must
  // stay alive until it returns.
  std::string source, theme, range, interval, config, format;
  std::uint64_t every = 0;
  app.add_option("symbols", args.symbols,
                 "Ticker symbols to watch, e.g. AAPL MSFT NVDA BTC-USD (default: saved watchlist)")
      ->type_name("SYMBOLS");
  // The name is not checked here, unlike range and interval: any text typed reaches args.source as
  // it is.
  auto* source_opt = app.add_option("-s,--source", source, source::registry::cli_source_help())
                         ->type_name("SOURCE");
  auto* every_opt =
      app.add_option("-e,--every", every,
                     fmt::format("Poll interval in seconds [default: {}]", defaults.every.count()))
          ->type_name("EVERY")
          ->check(CLI::NonNegativeNumber);  // a bare conversion would wrap "-1" around
  auto* range_opt = app.add_option("-r,--range", range,
                                   fmt::format("History window for charts [default: {}]",
                                               market::name(defaults.period.range)))
                        ->type_name("RANGE")
                        ->check(CLI::IsMember(names_of(market::ALL_RANGES)));
  auto* interval_opt = app.add_option("-i,--interval", interval,
                                      fmt::format("Candle granularity for charts [default: {}]",
                                                  market::name(defaults.period.interval)))
                           ->type_name("INTERVAL")
                           ->check(CLI::IsMember(names_of(market::ALL_INTERVALS)));
  auto* theme_opt =
      app.add_option("--theme", theme, theme::presets::cli_theme_help())->type_name("NAME");
  auto* once_opt = app.add_flag("--once", args.once,
                                "Print quotes once to stdout and exit (no TUI); handy for scripts");
  const auto format_names = names_of(once::ALL_FORMATS, once::format_name);
  // needs() makes --format without --once a usage error, which ends in status 2 below.
  auto* format_opt = app.add_option("--format", format,
                                    fmt::format("Output of --once: {} [default: {}]",
                                                fmt::join(format_names, ", "),
                                                once::format_name(once::Format::Text)))
                         ->type_name("FORMAT")
                         ->check(CLI::IsMember(format_names))
                         ->needs(once_opt);
  app.add_flag("--quiet", args.quiet,
               "With --once: no warnings about the config file on stderr (errors still print)")
      ->needs(once_opt);
  auto* config_opt =
      app.add_option("--config", config,
                     "Use an alternate config file (the settings screen saves back to it)")
          ->type_name("PATH");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version go to standard output, usage errors to standard error. A usage error
    // quotes what was typed, so it leaves through the same safe step as everything else.
    std::ostringstream out;
    std::ostringstream err;
    int code = app.exit(e, out, err);
    // Help and version arrive as exceptions whose exit code is Success; this tells them apart from
    // real usage errors.
    const bool asked = e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success);
    // Help or version that did not arrive must not pass for success, as for any output.
    if (auto printed = output::lines(output::Stream::Out, out.str()); !printed && asked) {
      output::fatal_error(printed.error());
      return ExitNow{1};
    }
    (void)output::lines(output::Stream::Err, err.str());
    // CLI11 gives each kind of error its own code; they are all folded into 2 here.
    return ExitNow{asked ? code : 2};
  }

  // count() tells an option that was typed from one left out, which the bound variable cannot:
  // `--every 0` sets args.every to 0, while no --every leaves it empty although `every` is 0 in
  // both cases.
  if (source_opt->count() > 0) args.source = source;
  if (every_opt->count() > 0) args.every = every;
  // value() relies on IsMember having accepted the text: each name offered from ALL_RANGES must be
  // one parse_range understands. A range whose name does not parse back would fail here, after
  // parsing succeeded. The interval and format lines depend on the same pairing.
  if (range_opt->count() > 0) args.range = market::parse_range(range, false).value();
  if (interval_opt->count() > 0) args.interval = market::parse_interval(interval, false).value();
  if (theme_opt->count() > 0) args.theme = theme;
  if (config_opt->count() > 0) args.config = config;
  if (format_opt->count() > 0) args.format = once::parse_format(format).value();
  return args;
}

}  // namespace cli
