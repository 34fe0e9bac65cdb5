#pragma once
// Every key of the configuration file, spelled once: its name and the field that holds it, table
// by table, in the order the file is written. Reading and writing both walk these lists, so a new
// setting is one field in its record and one line here. Within a list, plain values come before
// tables, as TOML requires of a written file.

#include <string_view>
#include <tuple>
#include <type_traits>

#include "config/config.hpp"

namespace config {

template <class Owner, class Member>
struct Field {
  std::string_view name;
  Member Owner::*member;
};

// The fields of one table of the file; defined for Config (the top level), UiConfig and
// ChartConfig.
template <class Record>
struct FileLayout;

template <>
struct FileLayout<UiConfig> {
  static constexpr auto FIELDS = std::tuple{
      Field{"default_view", &UiConfig::default_view},
      Field{"news_layout", &UiConfig::news_layout},
      Field{"news_scope", &UiConfig::news_scope},
      Field{"borders", &UiConfig::borders},
      Field{"news_min_score", &UiConfig::news_min_score},
      Field{"insider_min_score", &UiConfig::insider_min_score},
      Field{"ostrel_ttl_secs", &UiConfig::ostrel_ttl_secs},
      Field{"sort", &UiConfig::sort},
      Field{"mouse", &UiConfig::mouse},
      Field{"bell", &UiConfig::bell},
  };
};

template <>
struct FileLayout<ChartConfig> {
  static constexpr auto FIELDS = std::tuple{
      Field{"style", &ChartConfig::style},
      Field{"sma", &ChartConfig::sma},
      Field{"rsi", &ChartConfig::rsi},
      Field{"sma_fast", &ChartConfig::sma_fast},
      Field{"sma_slow", &ChartConfig::sma_slow},
      Field{"rsi_period", &ChartConfig::rsi_period},
      Field{"right_margin_pct", &ChartConfig::right_margin_pct},
      Field{"presets", &ChartConfig::presets},
  };
};

template <>
struct FileLayout<Config> {
  static constexpr auto FIELDS = std::tuple{
      Field{"source", &Config::source},
      Field{"watchlist", &Config::watchlist},
      Field{"every", &Config::every},
      Field{"range", &Config::range},
      Field{"interval", &Config::interval},
      Field{"news_open", &Config::news_open},
      Field{"keys", &Config::keys},
      Field{"ui", &Config::ui},
      Field{"chart", &Config::chart},
      Field{"theme", &Config::theme},
      Field{"keybindings", &Config::keybindings},
      Field{"alerts", &Config::alerts},
  };
};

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
