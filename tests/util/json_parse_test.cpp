// The parser is checked against nlohmann/json, the parser it replaced: on the same bytes both
// must accept or both refuse, and what they accept must be the same values, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/env.hpp"
#include "support/paths.hpp"
#include "util/json_read.hpp"

namespace json = util::json;

namespace {

// Empty when both trees hold the same values; else where they first differ.
std::string difference(const json::Value& ours, const nlohmann::json& theirs,
                       const std::string& path = "$") {
  using Kind = json::Value::Kind;
  switch (theirs.type()) {
    case nlohmann::json::value_t::null:
      return ours.is_null() ? "" : path + ": not null";
    case nlohmann::json::value_t::boolean:
      return ours.is_boolean() && ours.boolean() == theirs.get<bool>() ? "" : path + ": boolean";
    case nlohmann::json::value_t::number_integer:
      return ours.kind() == Kind::Integer && ours.integer() == theirs.get<std::int64_t>()
                 ? ""
                 : path + ": integer";
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = theirs.get<std::uint64_t>();
      const bool same = ours.kind() == Kind::Unsigned
                            ? ours.unsigned_integer() == u
                            : ours.kind() == Kind::Integer && ours.integer() >= 0 &&
                                  static_cast<std::uint64_t>(ours.integer()) == u;
      return same ? "" : path + ": unsigned";
    }
    case nlohmann::json::value_t::number_float: {
      const double a = ours.number(), b = theirs.get<double>();
      const bool same = ours.kind() == Kind::Float && std::memcmp(&a, &b, sizeof a) == 0;
      return same ? "" : path + ": float " + std::to_string(a) + " vs " + std::to_string(b);
    }
    case nlohmann::json::value_t::string:
      return ours.is_string() && ours.text() == theirs.get_ref<const std::string&>()
                 ? ""
                 : path + ": string";
    case nlohmann::json::value_t::array: {
      if (!ours.is_array() || ours.size() != theirs.size()) return path + ": array size";
      std::size_t i = 0;
      for (const json::Value element : ours.elements()) {
        auto d = difference(element, theirs[i], path + "[" + std::to_string(i) + "]");
        if (!d.empty()) return d;
        ++i;
      }
      return "";
    }
    case nlohmann::json::value_t::object: {
      if (!ours.is_object()) return path + ": not an object";
      // nlohmann keeps one member per name (the last); ours keeps them all and finds the last.
      std::set<std::string_view> names;
      for (const auto& member : ours.members()) names.insert(member.first);
      if (names.size() != theirs.size()) return path + ": member count";
      for (const auto& [name, value] : theirs.items()) {
        auto mine = ours.find(name);
        if (!mine) return path + "." + name + ": missing";
        auto d = difference(*mine, value, path + "." + name);
        if (!d.empty()) return d;
      }
      return "";
    }
    default:
      return path + ": unexpected type";
  }
}

// Empty when the parsers agree on `text`. Ours is handed a view of a buffer of exactly the
// text's size, which it copies with its terminator into one of exactly that size: the
// sanitizers see a read past it.
std::string disagreement(const std::string& text) {
  const std::vector<char> exact(text.begin(), text.end());
  auto ours = json::parse(std::string_view(exact.data(), exact.size()));
  const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  if (theirs.is_discarded()) {
    return ours ? "accepted what nlohmann refuses" : "";
  }
  if (!ours) return "refused what nlohmann accepts: " + ours.error().full_text();
  return difference(ours->root(), theirs);
}

std::vector<std::string> fixture_names() {
  std::vector<std::string> names;
  for (const char* folder : {"real", "ostrel"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(testing_support::fixtures_dir() + "/" + folder)) {
      if (entry.path().extension() == ".json") {
        names.push_back(std::string(folder) + "/" + entry.path().filename().string());
      }
    }
  }
  return names;
}

std::string error_of(const std::string& text) {
  auto document = json::parse(text);
  return document ? "<parsed>" : document.error().full_text();
}

}  // namespace

TEST(JsonParse, EveryRecordedReplyReadsAsBefore) {
  const auto names = fixture_names();
  ASSERT_GE(names.size(), 30u);
  for (const auto& name : names) {
    EXPECT_EQ(disagreement(testing_support::read_fixture(name)), "") << name;
  }
}

// Every way a body can break off, and random damage to real replies: the verdict and the values
// are nlohmann's, and no error quotes the text.
TEST(JsonParse, TruncatedAndDamagedRepliesAreJudgedAsBefore) {
  const std::string reply =
      testing_support::read_fixture("real/yahoo-chart-WSU.DE-1d-2023-08-04-to-08-09-nulls.json");
  const std::string page = testing_support::read_fixture("ostrel/news_page.json");
  for (const std::string* text : {&reply, &page}) {
    for (std::size_t n = 0; n < text->size(); ++n) {
      const std::string prefix = text->substr(0, n);
      ASSERT_EQ(disagreement(prefix), "") << "first " << n << " bytes";
    }
  }

  // Bytes that matter to a JSON reader, put where they do harm.
  const std::string harmful =
      "\"\\{}[],:-+.eE0123456789tfnu \n\x01\x7f\x80\xbf\xc0\xe0\xed\xf4\xff";
  std::mt19937 random(23);
  for (int i = 0; i < 4000; ++i) {
    std::string text = i % 2 ? reply : page;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      const char byte = harmful[random() % harmful.size()];
      switch (random() % 3) {
        case 0:
          text[at] = byte;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
          break;
        default:
          text.erase(at, 1);
      }
    }
    ASSERT_EQ(disagreement(text), "") << "case " << i;
    const std::string error = error_of(text);
    EXPECT_LT(error.size(), 120u) << error;
  }
}

TEST(JsonParse, EdgesOfTheGrammarAreJudgedAsBefore) {
  const std::vector<std::string> texts = {
      // Numbers.
      "0",
      "-0",
      "01",
      "-01",
      "1.",
      ".5",
      "+1",
      "-",
      "1e",
      "1e+",
      "1E-2",
      "--1",
      "0x10",
      "1.e5",
      "Infinity",
      "NaN",
      "-1.5e-3",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "-9223372036854775809",
      "18446744073709551615",
      "18446744073709551616",
      "123456789012345678901234567890",
      "1e308",
      "1.7976931348623157e308",
      "1e309",
      "-1e309",
      "1e400",
      "1e-400",
      "4.9e-324",
      "2e-324",
      "0e99999",
      "1" + std::string(400, '0'),
      "0." + std::string(400, '0') + "1",
      "115.98999786376953",
      "0.1",
      "[1,2.5,-3e2]",
      // Around the bounds of the exact one-step conversion: 2^53 digits, powers of ten to 22.
      "-0.0",
      "9007199254740992.5",
      "900719925474099.35",
      "1e22",
      "1e23",
      "-4.5e-22",
      "4.5e-23",
      "1234567890123456789.5",
      "0.0000000000000000000001",
      // Literals, separators, structure.
      "true",
      "false",
      "null",
      "tru",
      "nul",
      "True",
      "[true,false,null]",
      "[1,]",
      "{\"a\":1,}",
      "[,1]",
      "{,}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{1:2}",
      "[1 2]",
      "{} x",
      "1 2",
      "",
      "   ",
      "\xEF\xBB\xBF{}",
      "\xEF\xBB\xBF",
      "\xEF\xBB{}",
      " \xEF\xBB\xBF{}",
      "{}\n",
      "\t[ ]\r\n",
      "[[[[]]]]",
      "{\"a\":{\"b\":[{}]}}",
      "{\"a\":1,\"a\":2}",
      "]",
      "}",
      "[}",
      "{]",
      // Strings and escapes.
      "\"\"",
      "\"x\"",
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\u00e9\\u00E9\"",
      "\"\\u0000\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\\ud800\\\"",
      "\"\\ud800x\"",
      std::string("\"a\0b\"", 5),
      "\"\x01\"",
      "\"\n\"",
      "\"\x7f\"",
      "\"unterminated",
      "\"\\",
      "\"\\u",
      // UTF-8: well-formed, overlong, surrogates, past U+10FFFF, cut short, stray bytes.
      "\"\xc3\xa9\"",
      "\"\xe2\x82\xac\"",
      "\"\xf0\x9f\x98\x80\"",
      "\"\xf4\x8f\xbf\xbf\"",
      "\"\xc0\xaf\"",
      "\"\xc1\xbf\"",
      "\"\xe0\x80\xaf\"",
      "\"\xe0\x9f\xbf\"",
      "\"\xed\xa0\x80\"",
      "\"\xed\x9f\xbf\"",
      "\"\xf0\x80\x80\xaf\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xf5\x80\x80\x80\"",
      "\"\xe2\x82\"",
      "\"\xe2\x82",
      "\"\x80\"",
      "\"\xbf\"",
      "\"\xff\"",
      "\"\xfe\"",
      "\"abcdefgh\xc3\xa9ijklmnop\"",
      "\"abcdefghijklmnop\\n\"",
      "\xc3\xa9",
      // Plain ASCII is read a byte at a time, and a string hands over to the complete reader
      // (a word at a time) at the first byte that needs care: such bytes at various places,
      // and strings that end there.
      "\"abcdefghijklmno\"",
      "\"abcdefghijklmnop\"",
      "\"abcdefghijklmnopq\"",
      "\"abcdefghijklmno\\u00e9\"",
      "\"abcdefghijklmnop\xc3\xa9\"",
      "\"abcdefghijklmnopq\x01\"",
      "\"abcdefghijklmnopqrstuvwxyz0123456789\\\"x\"",
      "[\"a\",\"\",\"\\n\",\"\xc3\xa9\",\"\x7f\"]",
      "{\"abcdefghijklmnopqrstuvwxyz\":\"abcdefghijklmnopq\"}",
      // Numbers a reply is made of, in the one-pass form and the forms handed on: within
      // containers, at the end of the text, and at the edges of 18 and 19 digits and 2^53.
      "[171.21,0.52,0.3046,-170.341,1696017601,0,-0,0.0]",
      R"({"c":171.21,"d":-0.52,"t":1696017601})",
      "-0.52",
      "170.341",
      "123456789012345678",
      "-123456789012345678",
      "1234567890123456789",
      "-1234567890123456789",
      "[123456789012345678,1234567890123456789]",
      "0.123456789012345678",
      "0.1234567890123456789",
      "1234567890.123456789",
      "12345678901.23456789",
      "9007199254740.992",
      "9007199254740.993",
      "[115.98000335693359,-0.30000000000000004,9007199254740.993]",
      "[1.5e3,2.5E-1,-0.5e+2,1.5e,2.]",
      "[1.5e3,2.5E-1,-0.5e+2]",
      "[-]",
      "[01]",
      "[1.]",
      "[1.a]",
      // Space around every token, and none.
      "{ \"a\" : 1 , \"b\" : [ 1 , 2 ] , \"c\" : { } , \"d\" : [ ] }",
      "{\n\t\"a\"\r\n:\t[\n1\n,\n\"x\"\n]\n}\n",
      "{\"a\":[1,{\"b\":null}],\"c\":true}",
      "{ \"a\" : 1 , }",
      "[ 1 , ]",
      "{ \"a\" 1 }",
  };
  for (const auto& text : texts) EXPECT_EQ(disagreement(text), "") << text;
}

TEST(JsonParse, ErrorsNameThePlaceAndTheProblemOnly) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {R"({"a":[1,)", "parse error at line 1, column 9: unexpected end of input; expected a value"},
      {"{\n  \"a\": tru\n}", "parse error at line 2, column 8: invalid literal"},
      {"[1,]", "parse error at line 1, column 4: unexpected character; expected a value"},
      {"{} x", "parse error at line 1, column 4: unexpected character; expected end of input"},
      {"[1" + std::string(1'000'000, '0') + "]",
       "parse error at line 1, column 2: number too large for a double"},
      {"[\"ok\", \"\xff\"]", "parse error at line 1, column 9: invalid UTF-8 in a string"},
      {"\"\\ud800\"",
       "parse error at line 1, column 8: a high surrogate escape must be followed "
       "by a low one"},
      {"\"tab\there\"",
       "parse error at line 1, column 5: control character in a string (it "
       "must be escaped)"},
      {"\"" + std::string(1'000'000, 'x'),
       "parse error at line 1, column 1000002: unexpected end of input in a string"},
      // More values than half the bytes: only text that leaves containers open has that many.
      {R"(["abc",)" + std::string(200, '[') + R"("de")",
       "parse error at line 1, column 212: unexpected end of input; expected ',' or a closing "
       "bracket"},
      {std::string(300, '['), "nested deeper than 256 levels"},
      // Past the bytes taken one at a time, the place of a problem is still exact.
      {"[\"" + std::string(20, 'x') + "\t\"]",
       "parse error at line 1, column 23: control character in a string (it must be escaped)"},
      {"[\"" + std::string(20, 'x') + "\\q\"]",
       "parse error at line 1, column 24: invalid escape in a string"},
      {"{ \"a\" : 1 ,\n  }", "parse error at line 2, column 3: expected a member name"},
      {"{ \"a\"  1 }", "parse error at line 1, column 8: expected ':'"},
      {"[ 1  2 ]", "parse error at line 1, column 6: expected ',' or ']'"},
      {"[1.5,0.", "parse error at line 1, column 8: invalid number: expected a digit after '.'"},
      {"[12345678901234567890.5e",
       "parse error at line 1, column 25: invalid number: expected a "
       "digit in the exponent"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text.substr(0, 40);
}

// Tiny values round to zero, as they did, while huge ones are refused rather than read as
// infinity.
TEST(JsonParse, NumbersKeepTheirKindAndExactValue) {
  auto document =
      json::parse(R"([1e-400,-1e-400,9223372036854775807,9223372036854775808,-9223372036854775808,)"
                  R"(18446744073709551616,0.1,-0])");
  ASSERT_TRUE(document) << document.error().full_text();
  std::vector<json::Value> v;
  for (const json::Value element : document->root().elements()) v.push_back(element);
  using Kind = json::Value::Kind;
  EXPECT_EQ(v[0].kind(), Kind::Float);
  EXPECT_EQ(v[0].number(), 0.0);
  EXPECT_TRUE(std::signbit(v[1].number()));
  EXPECT_EQ(v[2].integer(), INT64_MAX);
  EXPECT_EQ(v[3].kind(), Kind::Unsigned);
  EXPECT_EQ(v[3].unsigned_integer(), 9223372036854775808u);
  EXPECT_EQ(v[4].integer(), INT64_MIN);
  EXPECT_EQ(v[5].kind(), Kind::Float);
  EXPECT_EQ(v[5].number(), 18446744073709551616.0);
  EXPECT_EQ(v[6].number(), 0.1);
  EXPECT_EQ(v[7].kind(), Kind::Integer);
}

// Parsing reuses the storage of documents already released; documents alive at the same time,
// and those parsed after a refusal or after text that needed more room, keep values of their own.
TEST(JsonParse, DocumentsAliveTogetherKeepTheirOwnValues) {
  const std::vector<std::string> texts = {
      testing_support::read_fixture("real/yahoo-chart-WSU.DE-1d-2023-08-04-to-08-09-nulls.json"),
      R"({"c":171.21,"d":0.52,"t":1696017601,"s":"x"})",
      testing_support::read_fixture("ostrel/news_page.json"),
      R"([1.5,-2,"tail"])",
  };
  struct Alive {
    json::Document document;
    const std::string* text;
  };
  std::vector<Alive> alive;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& text : texts) {
      auto document = json::parse(text);
      ASSERT_TRUE(document) << document.error().full_text();
      // While it holds the storage kept for reuse: a text that opens more containers than its
      // first storage holds, then a refusal half-way.
      EXPECT_FALSE(json::parse(std::string(250, '[')));
      EXPECT_FALSE(json::parse(text.substr(0, text.size() / 2) + "}}]"));
      alive.push_back({std::move(*document), &text});
      // Releasing one hands its storage to the next parse.
      if (alive.size() > 2) alive.erase(alive.begin());
      for (const Alive& a : alive) {
        EXPECT_EQ(difference(a.document.root(), nlohmann::json::parse(*a.text)), "")
            << "round " << round << ": " << a.text->substr(0, 40);
      }
    }
  }
}
