// Turning a Config into effective settings. Every invalid value is replaced by its default with
// one warning that names the table and the key; nothing here fails.

#include <array>

#include "resolved/resolved.hpp"
#include "util/text.hpp"

namespace config {

namespace {

using Warnings = std::vector<std::string>;

// Builds the range warning with both bounds inclusive: a right margin of 80 reads "[chart]
// right_margin_pct: 80 is outside 0..=50, keeping 20". Callers name T explicitly because their
// values and literals can differ in type, while deduction needs one T for all four numbers.
template <class T>
std::string outside(std::string_view table_key, T value, T low, T high, T fallback) {
  return std::string(table_key) + ": " + std::to_string(value) + " is outside " +
         std::to_string(low) + ".." + "=" + std::to_string(high) + ", keeping " +
         std::to_string(fallback);
}

std::string unknown(std::string_view table_key, std::string_view value, std::string_view choices,
                    std::string_view kept) {
  return std::string(table_key) + ": unknown \"" + std::string(value) + "\" (" +
         std::string(choices) + "), keeping " + std::string(kept);
}

// A lower-cased value looked up among choices; the first choice is the fallback.
template <class T, std::size_t N>
T choose(const std::optional<std::string>& value,
         const std::array<std::pair<std::string_view, T>, N>& choices, std::string_view table_key,
         std::string_view described, Warnings& warnings) {
  // An absent setting takes the first choice without a warning, so the order of the choices array
  // decides the default.
  if (!value) return choices[0].second;
  // The comparison is exact after lowering, so the names in `choices` must be lower case:
  // "Candles" then matches "candles". The warning below quotes the lowered text, not the spelling
  // in the configuration.
  const std::string lowered = util::unicode_lower(*value);
  for (const auto& [name, result] : choices) {
    if (name == lowered) return result;
  }
  warnings.push_back(unknown(table_key, lowered, described, choices[0].first));
  return choices[0].second;
}

// Renders a rejected preset for its warning as a quoted list, escaping quotes and backslashes: the
// strings 1d and x"y give ["1d", "x\"y"].
std::string entry_text(const std::vector<std::string>& entry) {
  std::string out = "[";
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (char c : entry[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

// Entries are judged one by one and keep their order, so two good pairs and a bad one give two
// presets and one warning. A list without a single valid pair, an empty one included, gives the
// built-in cycle, which keeps ChartSettings::presets non-empty.
std::vector<market::Period> resolve_presets(const std::vector<std::vector<std::string>>& entries,
                                    Warnings& warnings) {
  std::vector<market::Period> pairs;
  for (const auto& entry : entries) {
    // The size test comes first because entry[1] would be out of bounds for a shorter entry.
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

// Runs only when the configuration has a chart table; otherwise the initializers of ChartSettings
// stand. The fallbacks passed here repeat those initializers, so a default has to be changed in
// both places.
void resolve_chart(const ChartConfig& chart, Resolved& r) {
  constexpr std::array<std::pair<std::string_view, ChartStyle>, 2> STYLES{
      {{"candles", ChartStyle::Candles}, {"line", ChartStyle::Line}}};
  r.chart.style = choose(chart.style, STYLES, "[chart] style", "candles or line", r.warnings);
  r.chart.sma = chart.sma.value_or(true);
  r.chart.rsi = chart.rsi.value_or(true);
  r.chart.sma_fast = period(chart.sma_fast, 20, "sma_fast", 2, 250, r.warnings);
  r.chart.sma_slow = period(chart.sma_slow, 100, "sma_slow", 2, 250, r.warnings);
  r.chart.rsi_period = period(chart.rsi_period, 14, "rsi_period", 2, 100, r.warnings);
  if (const auto margin = chart.right_margin_pct) {
    // The test comes before the narrowing to 16 bits, where 65556 would turn into 20. A rejected
    // value leaves the initial margin in place; the 20 passed to the warning is only its text.
    if (*margin >= 0 && *margin <= 50) {
      r.chart.right_margin_pct = static_cast<std::uint16_t>(*margin);
    } else {
      r.warnings.push_back(outside<std::int64_t>("[chart] right_margin_pct", *margin, 0, 50, 20));
    }
  }
  if (chart.presets) r.chart.presets = resolve_presets(*chart.presets, r.warnings);
}

std::uint8_t score(std::optional<std::int64_t> value, std::uint8_t fallback, std::string_view name,
                   Warnings& warnings) {
  if (!value) return fallback;
  if (*value >= 1 && *value <= 10) return static_cast<std::uint8_t>(*value);
  warnings.push_back(outside<std::int64_t>("[ui] " + std::string(name), *value, 1, 10, fallback));
  return fallback;
}

// The titles of the five views, in view order.
constexpr std::array<std::string_view, 5> VIEW_TITLES{"Split", "News", "Table", "Chart", "Insider"};

// The result is an index into VIEW_TITLES and uses the numbering of Resolved::default_view, so
// "chart" in any ASCII case gives 3. An unknown name gives 0 and a warning that lists the titles
// in lower case.
std::size_t resolve_view(const std::string& value, Warnings& warnings) {
  for (std::size_t i = 0; i < VIEW_TITLES.size(); ++i) {
    if (util::iequals_ascii(VIEW_TITLES[i], value)) return i;
  }
  std::string list;
  for (std::string_view title : VIEW_TITLES) {
    if (!list.empty()) list += ", ";
    list += util::ascii_lower(title);
  }
  warnings.push_back(unknown("[ui] default_view", value, "one of " + list, "split"));
  return 0;
}

}  // namespace

// Must stay non-empty: it initializes ChartSettings::presets and is also what resolve_presets
// falls back to.
std::vector<market::Period> default_presets() {
  return {{market::Range::D1, market::Interval::M5},
          {market::Range::D5, market::Interval::M15},
          {market::Range::Mo1, market::Interval::M60},
          {market::Range::Mo6, market::Interval::D1},
          {market::Range::Y1, market::Interval::D1}};
}

std::size_t period(std::optional<std::uint64_t> value, std::size_t fallback, std::string_view name,
                   std::size_t low, std::size_t high, std::vector<std::string>& warnings) {
  if (!value) return fallback;
  if (*value >= low && *value <= high) return static_cast<std::size_t>(*value);
  warnings.push_back(
      outside<std::uint64_t>("[chart] " + std::string(name), *value, low, high, fallback));
  return fallback;
}

// Without a [ui] table the initializers of Resolved stand. With one, layout, scope and both scores
// are assigned even when their keys are absent, so the first choices and the fallbacks here have
// to agree with those initializers.
void resolve_ui(const std::optional<UiConfig>& ui, Resolved& r) {
  if (!ui) return;
  if (ui->default_view) r.default_view = resolve_view(*ui->default_view, r.warnings);

  constexpr std::array<std::pair<std::string_view, NewsLayout>, 2> LAYOUTS{
      {{"side", NewsLayout::Side}, {"stacked", NewsLayout::Stacked}}};
  r.news_layout =
      choose(ui->news_layout, LAYOUTS, "[ui] news_layout", "side or stacked", r.warnings);

  constexpr std::array<std::pair<std::string_view, NewsScope>, 3> SCOPES{
      {{"ticker", NewsScope::Ticker},
       {"market", NewsScope::Market},
       {"trending", NewsScope::Trending}}};
  r.news_scope =
      choose(ui->news_scope, SCOPES, "[ui] news_scope", "ticker, market or trending", r.warnings);

  r.news_min_score = score(ui->news_min_score, 7, "news_min_score", r.warnings);
  r.insider_min_score = score(ui->insider_min_score, 4, "insider_min_score", r.warnings);

  if (const auto ttl = ui->ostrel_ttl_secs) {
    if (*ttl >= 30 && *ttl <= 86400) {
      r.ttl = std::chrono::seconds(*ttl);
    } else {
      r.warnings.push_back(outside<std::int64_t>("[ui] ostrel_ttl_secs", *ttl, 30, 86400, 300));
    }
  }
}

Resolved resolve(const Config& config, const std::optional<std::string>& theme_arg) {
  Resolved r;
  // The theme comes first because assigning r.theme replaces the whole theme, borders included;
  // the borders setting below then overrides just that part.
  ThemeChoice choice = Theme::resolve(config.theme, theme_arg, r.warnings);
  r.theme = choice.theme;
  r.theme_name = std::move(choice.preset);

  // An absent key must not reach choose, which would return Rounded and overwrite the borders the
  // theme came with. An unknown value does reach it and gives Rounded with a warning.
  if (config.ui && config.ui->borders) {
    constexpr std::array<std::pair<std::string_view, Borders>, 2> BORDERS{
        {{"rounded", Borders::Rounded}, {"plain", Borders::Plain}}};
    r.theme.borders =
        choose(config.ui->borders, BORDERS, "[ui] borders", "rounded or plain", r.warnings);
  }
  if (config.chart) resolve_chart(*config.chart, r);
  resolve_ui(config.ui, r);

  static const std::map<std::string, KeysSpec> NO_BINDINGS;
  r.keymap = Keymap::from_bindings(config.keybindings.value_or(NO_BINDINGS), r.warnings);
  return r;
}

}  // namespace config
