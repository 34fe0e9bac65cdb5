// The [chart] table: style, overlays, indicator periods, right margin and the period presets.

#include "config/resolved/checks.hpp"

namespace config {

namespace {

using checks::Warnings;

// An entry written back the way it looked in the file: ["1d", "5m"].
std::string entry_text(const std::vector<std::string>& entry) {
  std::string out = "[";
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (char c : entry[i]) {
      // A quote or backslash gets a backslash in front, so a"b is shown as "a\"b".
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

// Keeps the valid pairs in file order, repeats included, and never returns an empty list, which
// ChartSettings::presets relies on.
std::vector<market::Period> resolve_presets(const std::vector<std::vector<std::string>>& entries,
                                            Warnings& warnings) {
  std::vector<market::Period> pairs;
  for (const auto& entry : entries) {
    // The size is checked before entry[0] and entry[1] are read; an entry of another length falls
    // through to the same warning as an unknown name.
    if (entry.size() == 2) {
      const auto range = market::parse_range(entry[0], true);
      const auto interval = market::parse_interval(entry[1], true);
      if (range && interval) {
        pairs.emplace_back(*range, *interval);
        continue;
      }
    }
    warnings.push_back("[chart] presets: bad pair " + entry_text(entry) +
                       ", expected like [\"1d\", \"5m\"]");
  }
  if (pairs.empty()) {
    warnings.push_back("[chart] presets: no valid pairs, keeping the built-in cycle");
    return default_presets();
  }
  return pairs;
}

}  // namespace

// Serves both as the initial value of ChartSettings::presets and as the fallback of
// resolve_presets, so it must not be empty.
std::vector<market::Period> default_presets() {
  return {{market::Range::D1, market::Interval::M5},
          {market::Range::D5, market::Interval::M15},
          {market::Range::Mo1, market::Interval::M60},
          {market::Range::Mo6, market::Interval::D1},
          {market::Range::Y1, market::Interval::D1}};
}

std::size_t checked_period(std::optional<std::uint64_t> value, std::size_t fallback,
                           std::string_view name, std::size_t low, std::size_t high,
                           std::vector<std::string>& warnings) {
  // bounded writes its target only for a value in range, so starting from the fallback covers both
  // absent and refused values: 300 for sma_fast, with bounds 2 to 250, warns and returns 20.
  std::size_t result = fallback;
  checks::bounded<std::uint64_t>(value, low, high, "[chart] " + std::string(name), result,
                                 warnings);
  return result;
}

// Each setting's current value doubles as its default, so settings must arrive holding the
// defaults.
void checks::resolve_chart(const ChartConfig& chart, ChartSettings& settings, Warnings& warnings) {
  // choose looks up lower-cased text, so these names must be in lower case to match; "Line" in the
  // file finds "line".
  constexpr Choices<ChartStyle, 2> STYLES{
      {{"candles", ChartStyle::Candles}, {"line", ChartStyle::Line}}};
  choose(chart.style, STYLES, "[chart] style", "candles or line", settings.style, warnings);
  settings.sma = chart.sma.value_or(settings.sma);
  settings.rsi = chart.rsi.value_or(settings.rsi);
  settings.sma_fast =
      checked_period(chart.sma_fast, settings.sma_fast, "sma_fast", 2, 250, warnings);
  settings.sma_slow =
      checked_period(chart.sma_slow, settings.sma_slow, "sma_slow", 2, 250, warnings);
  settings.rsi_period =
      checked_period(chart.rsi_period, settings.rsi_period, "rsi_period", 2, 100, warnings);
  // Checked as a signed number before the cast to the unsigned field, so -5 is reported as -5 and
  // 20 is kept.
  bounded<std::int64_t>(chart.right_margin_pct, 0, 50, "[chart] right_margin_pct",
                        settings.right_margin_pct, warnings);
  // An absent list keeps the current presets silently, while an empty one goes through
  // resolve_presets and warns.
  if (chart.presets) settings.presets = resolve_presets(*chart.presets, warnings);
}

}  // namespace config
