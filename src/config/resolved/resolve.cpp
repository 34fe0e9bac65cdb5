// Turning the command line and a Config into effective settings. Every invalid file value is
// replaced by its default with one warning that names the table and the key; nothing here fails.

#include <algorithm>

#include "config/resolved/checks.hpp"

namespace config {

namespace {

// The poll interval: the command line, else the file. A value beyond MAX_EVERY is refused with a
// warning, and what would apply without it is kept; one below MIN_EVERY acts as MIN_EVERY.
void resolve_every(std::optional<std::uint64_t> from_file,
                   std::optional<std::uint64_t> from_command, Resolved& r) {
  const auto low = static_cast<std::uint64_t>(MIN_EVERY.count());
  const auto high = static_cast<std::uint64_t>(MAX_EVERY.count());
  const auto take = [&](std::optional<std::uint64_t> seconds, std::string_view name) {
    if (!seconds) return;
    if (*seconds <= high) {
      r.every = std::chrono::seconds(std::max(*seconds, low));
    } else {
      r.warnings.push_back(checks::outside<std::uint64_t>(
          name, *seconds, low, high, static_cast<std::uint64_t>(r.every.count())));
    }
  };
  take(from_file, "every");
  take(from_command, "--every");
}

// What to watch, from where, how often and over which period: the command line, else the file,
// else the defaults. These never warn: a file range or interval that is not a name is ignored.
void resolve_watch(const Config& config, const CommandLine& command_line, Resolved& r) {
  // A command line or a file without a usable symbol counts as giving none.
  auto symbols = watchlist_symbols(command_line.symbols);
  r.watchlist_from_command_line = !symbols.empty();
  if (symbols.empty()) symbols = watchlist_symbols(config.watchlist);
  if (!symbols.empty()) r.watchlist = std::move(symbols);
  if (const auto& source = command_line.source ? command_line.source : config.source) {
    r.source_name = *source;
  }
  resolve_every(config.every, command_line.every, r);
  if (command_line.range) {
    r.period.range = *command_line.range;
  } else if (config.range) {
    r.period.range = market::parse_range(*config.range, true).value_or(r.period.range);
  }
  if (command_line.interval) {
    r.period.interval = *command_line.interval;
  } else if (config.interval) {
    r.period.interval = market::parse_interval(*config.interval, true).value_or(r.period.interval);
  }
}

}  // namespace

std::vector<std::string> default_watchlist() { return {"AAPL", "MSFT", "NVDA", "BTC-USD"}; }

std::vector<std::string> watchlist_symbols(const std::vector<std::string>& entries) {
  std::vector<std::string> symbols;
  for (std::string_view entry : entries) {
    for (;;) {
      const std::size_t comma = entry.find(',');
      const std::string symbol = util::unicode_upper(util::trim(entry.substr(0, comma)));
      if (!symbol.empty() && std::ranges::find(symbols, symbol) == symbols.end()) {
        symbols.push_back(symbol);
      }
      if (comma == std::string_view::npos) break;
      entry.remove_prefix(comma + 1);
    }
  }
  return symbols;
}

Resolved resolve(const Config& config, const CommandLine& command_line) {
  Resolved r;
  resolve_watch(config, command_line, r);

  theme::ThemeChoice choice = theme::Theme::resolve(config.theme, command_line.theme, r.warnings);
  r.theme = choice.theme;
  r.theme_name = std::move(choice.preset);
  if (config.ui) {
    constexpr checks::Choices<theme::Borders, 2> BORDERS{
        {{"rounded", theme::Borders::Rounded}, {"plain", theme::Borders::Plain}}};
    checks::choose(config.ui->borders, BORDERS, "[ui] borders", "rounded or plain", r.theme.borders,
                   r.warnings);
  }
  if (config.chart) checks::resolve_chart(*config.chart, r.chart, r.warnings);
  resolve_ui(config.ui, r);
  resolve_alerts(config.alerts, r);

  static const std::map<std::string, KeysSpec> NO_BINDINGS;
  r.keymap = keymap::Keymap::from_bindings(config.keybindings.value_or(NO_BINDINGS), r.warnings);
  return r;
}

Resolved resolve(const Loaded& loaded, const CommandLine& command_line) {
  Resolved r = resolve(loaded.config, command_line);
  r.warnings.insert(r.warnings.begin(), loaded.warnings.begin(), loaded.warnings.end());
  return r;
}

}  // namespace config
