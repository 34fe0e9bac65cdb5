#pragma once
// Every key of the configuration file, spelled once: its name, the field that holds it and what it
// means to a user, table by table, in the order the file is written. Reading and writing both walk
// these lists, and the manual page and the README describe the file from them (docs/), so a new
// setting is one field in its record and one line here. Within a list, plain values come before
// tables, as TOML requires of a written file.
//
// A description is one or more sentences: `text` between backticks is a value as written in the
// file, and a name between at signs is one of the documentation tool's lists (@RANGES@), so that a
// list kept in another table is not copied here. "Default: `value`." names a default that a test
// holds to the program's, and so does "`low` to `high`" for a number's bounds.

#include <string_view>
#include <tuple>
#include <type_traits>

#include "config/config.hpp"

namespace config {

template <class Owner, class Member>
struct Field {
  using Value = Member;
  std::string_view name;
  Member Owner::*member;
  std::string_view description;
};

// The fields of one table of the file; defined for Config (the top level), UiConfig and
// ChartConfig.
template <class Record>
struct FileLayout;

template <>
struct FileLayout<UiConfig> {
  static constexpr auto FIELDS = std::tuple{
      Field{"default_view", &UiConfig::default_view,
            "The view shown at start, one of `@VIEWS@` (letter case ignored). Default: `split`."},
      Field{"news_layout", &UiConfig::news_layout,
            "Where the News view shows the selected article: `side`, beside the list when the "
            "terminal is wide enough, or `stacked`, below it. Default: `side`. The `cycle_layout` "
            "key switches it."},
      Field{"news_scope", &UiConfig::news_scope,
            "Which news the News view lists: `ticker`, the selected symbol's; `market`, "
            "market-wide news; `trending`, the stories trending now. Default: `ticker`. The "
            "`cycle_scope` key steps through them."},
      Field{"borders", &UiConfig::borders,
            "The panels' border lines: `rounded` or `plain`. Default: `rounded`."},
      Field{"news_min_score", &UiConfig::news_min_score,
            "The lowest score, `1` to `10`, of a news article that is listed (trending stories are "
            "not filtered). Default: `7`. The `score_up` and `score_down` keys change it while the "
            "program runs."},
      Field{"insider_min_score", &UiConfig::insider_min_score,
            "The lowest score, `1` to `10`, of an insider filing that is listed. Default: `4`. The "
            "`score_up` and `score_down` keys change it while the program runs."},
      Field{"ostrel_ttl_secs", &UiConfig::ostrel_ttl_secs,
            "Seconds, `30` to `86400`, after which the news or insider feed on screen is fetched "
            "again, while its first article is selected. Default: `300`."},
      Field{"sort", &UiConfig::sort,
            "The order of the watchlist's rows, one of `@SORTS@`: as written, by symbol, by the "
            "day's change (largest or smallest first) or by price (highest first); rows without a "
            "value go last. Default: `list`. The `sort` key steps through them and saves the "
            "choice."},
      Field{"mouse", &UiConfig::mouse,
            "Whether the program takes the mouse: a click picks a tab or a row, the wheel scrolls. "
            "`false` leaves the mouse to the terminal, to select text. Default: `true`."},
      Field{"bell", &UiConfig::bell,
            "Whether a firing alert rings the terminal bell. Default: `true`."},
  };
};

template <>
struct FileLayout<ChartConfig> {
  static constexpr auto FIELDS = std::tuple{
      Field{"style", &ChartConfig::style,
            "How prices are drawn: `candles` or `line`. Default: `candles`. The `chart_style` key "
            "switches it."},
      Field{"sma", &ChartConfig::sma,
            "Whether the two simple moving averages are drawn over the prices. Default: `true`. "
            "The `toggle_sma` key switches them."},
      Field{"rsi", &ChartConfig::rsi,
            "Whether the RSI panel is drawn. Default: `true`. The `toggle_rsi` key switches it."},
      Field{"sma_fast", &ChartConfig::sma_fast,
            "Candles in the fast moving average, `2` to `250`. Default: `20`."},
      Field{"sma_slow", &ChartConfig::sma_slow,
            "Candles in the slow moving average, `2` to `250`. Default: `100`."},
      Field{"rsi_period", &ChartConfig::rsi_period,
            "Candles in the RSI's period, `2` to `100`. Default: `14`."},
      Field{"right_margin_pct", &ChartConfig::right_margin_pct,
            "Room left free right of the last candle, in percent of the chart's width, `0` to "
            "`50`. Default: `20`."},
      Field{"presets", &ChartConfig::presets,
            "The range and interval pairs that the `next_preset` and `prev_preset` keys step "
            "through, each written `[\"range\", \"interval\"]`; a bad pair gives a warning and is "
            "left out, and without a good one the default stands. Default: "
            "`@DEFAULT_CHART_PRESETS@`."},
  };
};

template <>
struct FileLayout<Config> {
  static constexpr auto FIELDS = std::tuple{
      Field{"source", &Config::source,
            "Where quotes come from: a source's name or alias, `@SOURCES@` (letter case ignored). "
            "Default: `@DEFAULT_SOURCE@`. `--source` wins."},
      Field{"watchlist", &Config::watchlist,
            "The symbols to watch, in order: a list of strings, each holding one symbol or several "
            "separated by commas; they are upper-cased and repeats left out. Default: "
            "`@DEFAULT_WATCHLIST@`. Symbols on the command line win and are never saved here; "
            "adding, removing and moving symbols on the dashboard saves the list at once."},
      Field{"every", &Config::every,
            "Seconds between two polls, `@MIN_EVERY@` to `@MAX_EVERY@`: a smaller number acts as "
            "`@MIN_EVERY@`, a larger one gives a warning and is not taken. Default: "
            "`@DEFAULT_EVERY@`. `--every` wins."},
      Field{"range", &Config::range,
            "How much history the charts show, one of `@RANGES@` (letter case ignored; another "
            "word is ignored). Default: `@DEFAULT_RANGE@`. `--range` wins."},
      Field{"interval", &Config::interval,
            "How long one candle of the charts lasts, one of `@INTERVALS@` (letter case ignored; "
            "another word is ignored). Default: `@DEFAULT_INTERVAL@`. `--interval` wins."},
      Field{"news_open", &Config::news_open,
            "Which page opening an article of the News view shows: `ostrel`, the article's page on "
            "the Ostrel service, or `original`, the publisher's. Default: `ostrel`. Other views "
            "open the publisher's page."},
      Field{"keys", &Config::keys,
            "API keys, by name. A key's environment variable wins when it is set and not blank."},
      Field{"ui", &Config::ui, "How the dashboard looks and behaves."},
      Field{"chart", &Config::chart, "What the charts draw."},
      Field{"theme", &Config::theme,
            "The colours: a `preset` and any colour slots to change in it. A colour is a name "
            "(`red`, `light blue`, `grey`), a palette number `0` to `255`, or `#rrggbb`."},
      Field{"keybindings", &Config::keybindings,
            "Other keys for an action: `action = \"key\"` or `action = [\"key\", \"key\"]`, each "
            "key written `[ctrl-][alt-][shift-]key`, where the key is a character or a name such "
            "as `enter`, `pgup`, `space` or `f1`. The keys given replace the action's default "
            "keys. Esc, ctrl-c, ctrl-z, ctrl-l and the bare digits 1 to 9 cannot be bound."},
      Field{"alerts", &Config::alerts,
            "Price limits per symbol, each written as a table: `AAPL = { above = 200, below = "
            "150.5 }`. The `alert` key sets them for the selected row too. A limit that is not a "
            "positive number, or a key that is not a limit, gives a warning and is left out; the "
            "rest of the file stands."},
  };
};

// A field without a description would leave a hole in the manual and the README.
template <class Record>
constexpr bool every_field_described() {
  return std::apply([](const auto&... field) { return (!field.description.empty() && ...); },
                    FileLayout<Record>::FIELDS);
}
static_assert(every_field_described<Config>() && every_field_described<UiConfig>() &&
                  every_field_described<ChartConfig>(),
              "every configuration field needs a description");

// A record that is written as a table of named fields.
template <class T>
concept FileTable = requires {
  FileLayout<T>::FIELDS;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A table whose keys are not fixed: [keys], [theme], [keybindings], [alerts].
template <class T>
struct IsMap : std::false_type {};
template <class V>
struct IsMap<std::map<std::string, V>> : std::true_type {};

// Calls visit(name, field) for every field of `record`, in file order; the field is a const
// reference when the record is const.
template <class Record, class Visit>
requires FileTable<std::remove_const_t<Record>>
void for_each_field(Record& record, Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field.name, record.*field.member), ...); },
             FileLayout<std::remove_const_t<Record>>::FIELDS);
}

}  // namespace config
