// The descriptions of the configuration keys (config/fields.hpp), which the manual page and the
// README print, hold to what the program does: a default they name is what applies when the key
// is left out, and the bounds they name are those the checks take.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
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

std::string where(const DescribedKey& key) {
  return key.table.empty() ? key.key : "[" + key.table + "] " + key.key;
}

TEST(ConfigDescriptions, NamedDefaultIsWhatAppliesWithoutTheKey) {
  const config::Resolved without = config::resolve(config::Config{});
  const std::regex named_default("Default: `([^`@]*)`");
  int checked = 0;
  for (const DescribedKey& key : described_keys()) {
    std::smatch match;
    if (!std::regex_search(key.description, match, named_default)) continue;
    ++checked;
    const config::Resolved with = resolve_with(key, match[1]);
    EXPECT_TRUE(with.warnings.empty()) << where(key) << ": " << with.warnings.front();
    EXPECT_TRUE(with == without) << where(key) << " = " << match[1]
                                 << " is not what applies without the key";
  }
  // The phrasing read here is the one the descriptions use.
  EXPECT_GT(checked, 0);
}

TEST(ConfigDescriptions, NamedBoundsAreTakenAndWhatLiesBeyondIsWarnedAbout) {
  const std::regex bounds("`(-?[0-9]+)` to `(-?[0-9]+)`");
  int checked = 0;
  for (const DescribedKey& key : described_keys()) {
    std::smatch match;
    if (key.quoted || !std::regex_search(key.description, match, bounds)) continue;
    ++checked;
    const std::int64_t low = std::stoll(match[1]);
    const std::int64_t high = std::stoll(match[2]);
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
