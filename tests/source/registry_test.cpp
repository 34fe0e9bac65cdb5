/*
 * Checks how a price source is chosen and made ready: a name or alias is looked up in the
 * registry, its keys are taken from the environment or the configuration, and make_source()
 * returns either a source or an error that tells the user what to do. The registry also supplies
 * the key names that the configuration reader accepts, so the two are tested against each other.
 * The remaining tests cover helpers for sources: messages in reply bodies, unknown symbols, candle
 * order, base addresses and header values.
 */
#include "source/registry.hpp"

#include <gtest/gtest.h>

#include "config/config.hpp"
#include "source/http.hpp"
#include "support/env.hpp"

using testing_support::ScopedEnv;

// Aliases such as YF and fh lead to the same entry as the full name, in any case of letters.
// Blanks are not trimmed, so " yahoo" is not found.
TEST(Registry, FindIgnoresCaseButNotBlanks) {
  struct Case {
    const char* name;
    const char* id;  // null: not found
  };
  const Case cases[] = {{"yahoo", "yahoo"},    {"YF", "yahoo"},     {"Yahoo", "yahoo"},
                        {"yfinance", "yahoo"}, {"fh", "finnhub"},   {"FinnHub", "finnhub"},
                        {"alpc", "alpaca"},    {" yahoo", nullptr}, {"yahoo ", nullptr},
                        {"polygon", nullptr},  {"", nullptr}};
  for (const auto& c : cases) {
    const auto* info = source::registry::find(c.name);
    if (c.id == nullptr) {
      EXPECT_EQ(info, nullptr) << c.name;
    } else {
      // Ends the test before the null pointer would be read on the next line.
      ASSERT_NE(info, nullptr) << c.name;
      EXPECT_EQ(info->id, c.id) << c.name;
    }
  }
}

// The advice depends on where the message appears: by default it names the settings screen and the
// variables to export, while SettingsRows names the rows to fill in.
TEST(Registry, HelpAndMissingKeyTexts) {
  EXPECT_EQ(source::registry::cli_source_help(),
            "Price source: yahoo (keyless), finnhub, alpaca; keyed sources need an API key");
  EXPECT_EQ(source::registry::missing_keys_msg(*source::registry::find("finnhub")),
            "finnhub needs an API key: set it in the settings screen (s) or export "
            "FINNHUB_API_KEY=<key>");
  EXPECT_EQ(source::registry::missing_keys_msg(*source::registry::find("alpaca")),
            "alpaca needs API keys: set them in the settings screen (s) or export "
            "APCA_API_KEY_ID / APCA_API_SECRET_KEY");
  // Inside the settings screen only its rows apply.
  EXPECT_EQ(source::registry::missing_keys_msg(*source::registry::find("finnhub"),
                                               source::KeyAdvice::SettingsRows),
            "finnhub needs an API key: fill in the Finnhub key row");
  EXPECT_EQ(source::registry::missing_keys_msg(*source::registry::find("alpaca"),
                                               source::KeyAdvice::SettingsRows),
            "alpaca needs API keys: fill in the Alpaca key ID and Alpaca secret rows");
  EXPECT_EQ(source::registry::find("yahoo")->description, "no key needed, ~15 min delayed");
}

// The file's [keys] may hold the key of every registered source and the news service's, so a
// new source's key is known to the reader as soon as it is registered.
TEST(Registry, EveryKeyItUsesIsAKnownNameInTheFile) {
  std::string text = "[keys]\n";
  std::size_t source_keys = 0;
  for (const auto& info : source::registry::sources()) {
    for (const config::KeyField& field : info.keys) {
      text += std::string(field.name) + " = \"k\"\n";
      ++source_keys;
    }
  }
  // The misspelt finhub is there on purpose: one warning about it, and no other, shows that
  // unknown names are noticed and that the names above were all accepted.
  text += std::string(config::OSTREL_KEY.name) + " = \"k\"\nfinhub = \"k\"\n";
  // The one on top of the sources' keys is the news service's.
  EXPECT_EQ(source::registry::key_names().size(), source_keys + 1);

  const auto reading = config::read_text(text, "keys.toml", source::registry::key_names());
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->warnings,
            std::vector<std::string>{"[keys] unknown key `finhub` (did you mean `finnhub`?)"});
}

TEST(MakeSource, UnknownNamesAndMissingKeys) {
  ScopedEnv env;
  // Alpaca needs two keys and gets just one here. That must still fail, and the message names
  // both.
  env.unset("FINNHUB_API_KEY").unset("APCA_API_SECRET_KEY").set("APCA_API_KEY_ID", "id");
  config::Config config;

  // The error repeats the name as it was typed, capital letter included.
  auto unknown = source::make_source("Polygon", config);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().full_text(),
            "unknown data source 'Polygon' (available: yahoo, finnhub, alpaca)");

  auto finnhub = source::make_source("finnhub", config);
  ASSERT_FALSE(finnhub);
  EXPECT_EQ(finnhub.error().full_text(),
            "finnhub needs an API key: set it in the settings screen (s) or export "
            "FINNHUB_API_KEY=<key>");

  auto alpaca = source::make_source("alpaca", config);
  ASSERT_FALSE(alpaca);
  EXPECT_EQ(alpaca.error().full_text(),
            "alpaca needs API keys: set them in the settings screen (s) or export "
            "APCA_API_KEY_ID / APCA_API_SECRET_KEY");

  auto yahoo = source::make_source("YF", config);
  ASSERT_TRUE(yahoo);
  // The source made through the alias YF reports the registry's name for it.
  EXPECT_EQ((*yahoo)->name(), "yahoo");
}

TEST(MakeSource, KeysComeFromTheFileWhenTheEnvironmentIsBlank) {
  ScopedEnv env;
  // A variable of blanks counts as unset. If it were taken as a key, it would hide the one in the
  // file and no source would be made.
  env.set("FINNHUB_API_KEY", "   ");
  config::Config config;
  config.keys["finnhub"] = "  filekey  ";
  auto finnhub = source::make_source("fh", config);
  ASSERT_TRUE(finnhub) << finnhub.error().full_text();
  EXPECT_EQ((*finnhub)->name(), "finnhub");
}

// Members are tried in the order message, detail, error. A number or null is passed over, so 42 in
// message gives way to the detail "d". A body that is no JSON object yields no message, and this
// is not an error.
TEST(BodyMessage, PicksTheFirstStringMember) {
  struct Case {
    const char* body;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {R"({"message":"m","detail":"d","error":"e"})", "m"},
      {R"({"message":"","detail":"d"})", std::nullopt},  // an empty message does not fall through
      {R"({"message":42,"detail":"d"})", "d"},
      {R"({"message":null,"error":"e"})", "e"},
      {R"({"code":403})", std::nullopt},
      {R"({})", std::nullopt},
      {R"(["message"])", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(source::http::body_message(c.body), c.message) << c.body;
}

TEST(SourceHelpers, UnknownSymbolSortAndBaseUrl) {
  EXPECT_EQ(source::http::unknown_symbol("ZZZ").full_text(), "no data for 'ZZZ' (unknown symbol?)");
  EXPECT_EQ(source::http::unknown_symbol("BTC", "crypto needs X").full_text(),
            "no data for 'BTC' (unknown symbol? crypto needs X)");

  // The times are 3, 1, 3, 2 and the closes 1, 2, 3, 4, so each close tells which candle it was.
  // Sorted by time the closes read 2, 4, 1, 3: the two candles at time 3 stay in the order they
  // came in.
  std::vector<market::Candle> candles{
      {3, 0, 0, 0, 1, {}}, {1, 0, 0, 0, 2, {}}, {3, 0, 0, 0, 3, {}}, {2, 0, 0, 0, 4, {}}};
  source::sort_ascending(candles);
  std::vector<double> closes;
  for (const auto& c : candles) closes.push_back(c.close);
  EXPECT_EQ(closes, (std::vector<double>{2, 4, 1, 3}));  // equal times keep their order

  ScopedEnv env;
  env.set("OSTREL_TEST_BASE", "  ");
  EXPECT_EQ(source::http::base_url_from_env("OSTREL_TEST_BASE", "https://built.in"),
            "https://built.in");
  // Blanks matter only when there is nothing else: a value with other text is returned as it is,
  // blanks around it included.
  env.set("OSTREL_TEST_BASE", " http://mirror ");
  EXPECT_EQ(source::http::base_url_from_env("OSTREL_TEST_BASE", "https://built.in"),
            " http://mirror ");
  env.unset("OSTREL_TEST_BASE");
  EXPECT_EQ(source::http::base_url_from_env("OSTREL_TEST_BASE", "https://built.in"),
            "https://built.in");
}

// A line break inside a value would end the header and start another, so no client is made. A tab
// and bytes above ASCII are allowed.
TEST(SourceHelpers, ClientRefusesHeaderValuesWithControlCharacters) {
  EXPECT_FALSE(source::http::client_with("ua", net::Pairs{{"X-Key", "a\nb"}}));
  EXPECT_TRUE(source::http::client_with("ua", net::Pairs{{"X-Key", "a\tb\xC3\xA9"}}));
}
