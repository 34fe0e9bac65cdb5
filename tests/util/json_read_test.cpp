/*
 * Checks how values are read from parsed JSON and what is refused. Text goes through json::parse,
 * which gives a document or an error; typed readers then take values from its root and throw
 * DecodeError on a wrong type, a missing field or an integer out of range, while json::decode
 * hands a failure back as a result. Limits are tested at the last accepted size and one past it:
 * depth and number of values in parsing, the size of records in decoding.
 */
#include "util/json_read.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace json = util::json;

namespace {

// The brackets are balanced, so the depth is the only thing that can be refused.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// "[0,0,...]" with `count` zeros: count + 1 values.
std::string zeros(std::size_t count) {
  // The first zero is written before the loop, so `count` must be at least 1: a count of 0 would
  // still give "[0]".
  std::string text = "[0";
  for (std::size_t i = 1; i < count; ++i) text += ",0";
  return text + "]";
}

std::string parse_error(const std::string& text) {
  auto document = json::parse(text);
  return document ? std::string("<parsed>") : document.error().full_text();
}

}  // namespace

// A hostile reply must cost no more than a real one could: the limits are checked while parsing,
// before any record is built, and each gives a plain error.
TEST(JsonRead, DocumentsPastALimitAreRefusedWhileParsing) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: parses
  };
  // The array is a value itself, so MAX_VALUES - 1 zeros reach the limit of 524288 exactly and
  // MAX_VALUES zeros pass it by one.
  const Case cases[] = {
      {"deepest allowed", nested_arrays(json::MAX_DEPTH), ""},
      {"one level deeper", nested_arrays(json::MAX_DEPTH + 1), "nested deeper than 256 levels"},
      {"a million levels", nested_arrays(1'000'000), "nested deeper than 256 levels"},
      {"deep inside a record", R"({"chart":{"result":)" + nested_arrays(100'000) + "}}",
       "nested deeper than 256 levels"},
      {"most values allowed", zeros(json::MAX_VALUES - 1), ""},
      {"one value more", zeros(json::MAX_VALUES), "more than 524288 values"},
      {"syntax", R"({"a":[1,)", "parse error at line 1, column 9"},
      {"empty", "", "parse error"},
  };
  for (const auto& c : cases) {
    const std::string got = parse_error(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(got, "<parsed>") << c.name;
    } else {
      // Only part of the error is looked for, so a syntax error may carry more detail after its
      // position.
      EXPECT_NE(got.find(c.error), std::string::npos) << c.name << ": " << got;
    }
  }
}

TEST(JsonRead, WrongTypesAreNamedWithoutQuotingTheValue) {
  // The million-byte string would show up in the error if a message quoted the value, since
  // messages are compared whole below.
  const std::string huge = R"({"c":[")" + std::string(1'000'000, 'x') +
                           R"("],"s":"é","n":1e3,)"
                           R"("u":18446744073709551615,"f":7.5})";
  auto document = json::parse(huge);
  ASSERT_TRUE(document) << document.error().full_text();
  const json::Value root = document->root();
  struct Case {
    std::function<void()> read;
    std::string message;
  };
  // `u` is a valid number but above INT64_MAX, so it fails on its range and not on its type. The
  // last case reports `x`, the member sought, although the wrong type is that of the array it is
  // sought in.
  const Case cases[] = {
      {[&] { json::required<double>(root, "c", json::as_f64); },
       "invalid type for `c`: array, expected a number"},
      {[&] { json::required<double>(root, "s", json::as_f64); },
       "invalid type for `s`: string, expected a number"},
      {[&] { json::required<std::string>(root, "n", json::as_str); },
       "invalid type for `n`: number, expected a string"},
      {[&] { json::required<std::int64_t>(root, "f", json::as_i64); },
       "invalid type for `f`: number, expected an integer"},
      {[&] { json::required<std::int64_t>(root, "u", json::as_i64); },
       "integer out of range for `u`"},
      {[&] { json::required<bool>(root, "missing", json::as_bool); }, "missing field `missing`"},
      {[&] { json::member(json::required_member(root, "c"), "x"); },
       "invalid type for `x`: array, expected an object"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      // Reached only when the read did not throw; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const json::DecodeError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(JsonRead, ReadsValuesMembersAndElements) {
  auto document = json::parse(
      R"({"a":1,"b":{"x":[true,null,-2,2.5,"t\u00e9"]},"a":3,"big":9223372036854775807})");
  ASSERT_TRUE(document) << document.error().full_text();
  const json::Value root = document->root();
  // Repeated names stay separate members, so both "a" count here and appear in the list of names
  // below.
  EXPECT_EQ(root.size(), 4u);
  EXPECT_EQ(json::required<std::int64_t>(root, "a", json::as_i64), 3);  // the last "a" wins
  // INT64_MAX needs 63 bits, more than a double holds exactly, so a detour through one would
  // change it.
  EXPECT_EQ(json::required<std::int64_t>(root, "big", json::as_i64), INT64_MAX);
  EXPECT_EQ(json::optional<double>(root, "none", json::as_f64), std::nullopt);

  const json::Value list = root.find("b")->find("x").value();
  std::vector<std::string> types;
  for (const json::Value element : list.elements()) types.emplace_back(element.type_name());
  EXPECT_EQ(types, (std::vector<std::string>{"boolean", "null", "number", "number", "string"}));
  // The reader turns anything but a number into nullopt, so the list keeps its length and each
  // number its position.
  const auto values =
      json::list_of<std::optional<double>>(list, "x", [](const json::Value& v, std::string_view w) {
        return v.is_number() ? std::optional(json::as_f64(v, w)) : std::nullopt;
      });
  EXPECT_EQ(values, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, -2.0, 2.5,
                                                        std::nullopt}));
  std::string text;
  for (const json::Value element : list.elements()) {
    if (element.is_string()) text = json::as_str(element, "x");
  }
  EXPECT_EQ(text, "té");

  std::vector<std::string> names;
  for (const auto& [name, value] : root.members()) names.emplace_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a", "big"}));
}

// An object of scalars is searched from its end, any other from its start: both find the last
// member of a repeated name, and nothing for a name that is absent.
TEST(JsonRead, LookupsFindTheLastMemberOfAName) {
  struct Case {
    const char* text;
    const char* name;
    std::optional<std::int64_t> found;
  };
  // Objects of scalars and objects holding a container cover both search directions. "ab", "ac"
  // and "abc" check that whole names are compared, and a "c" inside a nested object must not be
  // found from the root.
  const Case cases[] = {
      {R"({"a":1,"b":2,"a":3})", "a", 3},
      {R"({"a":1,"b":[2],"a":3})", "a", 3},
      {R"({"a":1,"a":2,"b":{}})", "a", 2},
      {R"({"a":1,"b":2,"c":3})", "a", 1},
      {R"({"ab":1,"ac":2,"a":3,"abc":4})", "ac", 2},
      {R"({"":1,"a":2})", "", 1},
      {R"({"a":1,"b":2})", "c", std::nullopt},
      {R"({"a":1,"b":[{"c":3}]})", "c", std::nullopt},
      {R"({"a":{"c":3}})", "c", std::nullopt},
      {"{}", "a", std::nullopt},
  };
  for (const auto& c : cases) {
    auto document = json::parse(c.text);
    ASSERT_TRUE(document) << c.text;
    const auto value = document->root().find(c.name);
    const auto found = value ? std::optional(json::as_i64(*value, c.name)) : std::nullopt;
    EXPECT_EQ(found, c.found) << c.text << " " << c.name;
  }
}

// Records may take far more memory than their text ("{}" becomes a record of a hundred bytes or
// more), so what is built from one document is budgeted as well.
TEST(JsonRead, RecordsPastTheBudgetAreRefused) {
  // One block is 1 KiB, so a budget of 8 MiB holds 8192 of them and one more exceeds it.
  struct Block {
    char bytes[1024];
  };
  const json::Reader<Block> read_block = [](const json::Value& v, std::string_view what) {
    json::as_object(v, what);
    return Block{};
  };
  const std::size_t fitting = json::MAX_RECORD_BYTES / sizeof(Block);
  for (std::size_t count : {fitting, fitting + 1}) {
    std::string text = "[{}";
    for (std::size_t i = 1; i < count; ++i) text += ",{}";
    text += "]";
    auto document = json::parse(text);
    // Even 8193 empty objects are far below the limit on values, so parsing succeeds and the
    // refusal has to come from decoding.
    ASSERT_TRUE(document);
    const std::function<std::vector<Block>(const json::Value&)> read = [&](const json::Value& v) {
      return json::list_of<Block>(v, "blocks", read_block);
    };
    auto blocks = json::decode<std::vector<Block>>(document->root(), read);
    if (count == fitting) {
      EXPECT_TRUE(blocks) << blocks.error().full_text();
    } else {
      ASSERT_FALSE(blocks);
      EXPECT_EQ(blocks.error().full_text(),
                "reply too large: its records would take more than 8 MiB");
    }
  }
}
