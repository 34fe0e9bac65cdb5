// The descriptions of the configuration keys (config/fields.hpp), which the manual page and the
// README print, hold to what the program does: a default they name is what applies when the key
// is left out, and the bounds they name are those the checks take.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "config/fields.hpp"
#include "config/resolved/resolved.hpp"

namespace {

// A key of the file whose value is one string, number or truth value.
struct DescribedKey {
  std::string table;  // empty at the top level
  std::string key;
  std::string description;
  bool quoted;  // a string, written in quotes
  bool signed_number;
};

template <class Field>
void add_key(std::string_view table, const Field& field, std::vector<DescribedKey>& keys) {
  using Value = typename Field::Value;
  if constexpr (config::IsOptional<Value>::value) {
    using Inner = typename Value::value_type;
    if constexpr (std::is_same_v<Inner, std::string> || std::is_arithmetic_v<Inner>) {
      keys.push_back({std::string(table), std::string(field.name), std::string(field.description),
                      std::is_same_v<Inner, std::string>, std::is_signed_v<Inner>});
    }
  }
}

template <class Record>
void add_keys(std::string_view table, std::vector<DescribedKey>& keys) {
  std::apply([&](const auto&... field) { (add_key(table, field, keys), ...); },
             config::FileLayout<Record>::FIELDS);
}

std::vector<DescribedKey> described_keys() {
  std::vector<DescribedKey> keys;
  add_keys<config::Config>("", keys);
  add_keys<config::UiConfig>("ui", keys);
  add_keys<config::ChartConfig>("chart", keys);
  return keys;
}

// The settings from a file that holds only this key with this value (as the description writes
// it: without quotes).
config::Resolved resolve_with(const DescribedKey& key, const std::string& value) {
  std::string text = key.table.empty() ? "" : "[" + key.table + "]\n";
  text += key.key + " = " + (key.quoted ? "\"" + value + "\"" : value) + "\n";
  const auto parsed = config::parse(text, "test.toml");
  EXPECT_TRUE(parsed.has_value()) << text << parsed.error().full_text();
  return config::resolve(parsed.value_or(config::Config{}));
}

// The number written as `text`, if it is one (not a list's name such as @MIN_EVERY@).
std::optional<std::int64_t> number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value a description names as its default: "Default: `value`".
std::optional<std::string> named_default(std::string_view description) {
  constexpr std::string_view OPENING = "Default: `";
  const std::size_t start = description.find(OPENING);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t from = start + OPENING.size();
  const std::string_view value = description.substr(from, description.find('`', from) - from);
  // A list's name is filled in by the documentation tool from the program's own default.
  if (value.find('@') != std::string_view::npos) return std::nullopt;
  return std::string(value);
}

// The bounds a description names for a number: "`low` to `high`".
std::optional<std::pair<std::int64_t, std::int64_t>> named_bounds(std::string_view description) {
  constexpr std::string_view TO = "` to `";
  const std::size_t middle = description.find(TO);
  if (middle == std::string_view::npos) return std::nullopt;
  const std::size_t low_start = description.rfind('`', middle - 1) + 1;
  const std::size_t high_start = middle + TO.size();
  const auto low = number(description.substr(low_start, middle - low_start));
  const auto high =
      number(description.substr(high_start, description.find('`', high_start) - high_start));
  if (!low || !high) return std::nullopt;
  return std::pair{*low, *high};
}

std::string where(const DescribedKey& key) {
  return key.table.empty() ? key.key : "[" + key.table + "] " + key.key;
}

TEST(ConfigDescriptions, NamedDefaultIsWhatAppliesWithoutTheKey) {
  const config::Resolved without = config::resolve(config::Config{});
  int checked = 0;
  for (const DescribedKey& key : described_keys()) {
    const auto value = named_default(key.description);
    if (!value) continue;
    ++checked;
    const config::Resolved with = resolve_with(key, *value);
    EXPECT_TRUE(with.warnings.empty()) << where(key) << ": " << with.warnings.front();
    EXPECT_TRUE(with == without) << where(key) << " = " << *value
                                 << " is not what applies without the key";
  }
  // The phrasing read here is the one the descriptions use.
  EXPECT_GT(checked, 0);
}

TEST(ConfigDescriptions, NamedBoundsAreTakenAndWhatLiesBeyondIsWarnedAbout) {
  int checked = 0;
  for (const DescribedKey& key : described_keys()) {
    const auto bounds = key.quoted ? std::nullopt : named_bounds(key.description);
    if (!bounds) continue;
    ++checked;
    const auto [low, high] = *bounds;
    for (const std::int64_t inside : {low, high}) {
      const config::Resolved r = resolve_with(key, std::to_string(inside));
      EXPECT_TRUE(r.warnings.empty())
          << where(key) << " = " << inside << ": " << r.warnings.front();
    }
    std::vector<std::int64_t> outside{high + 1};
    if (low > 0 || key.signed_number) outside.push_back(low - 1);
    for (const std::int64_t beyond : outside) {
      const config::Resolved r = resolve_with(key, std::to_string(beyond));
      ASSERT_EQ(r.warnings.size(), 1u) << where(key) << " = " << beyond;
      EXPECT_EQ(r.warnings.front().rfind(where(key) + ": ", 0), 0u) << r.warnings.front();
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
