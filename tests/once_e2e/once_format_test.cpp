// The machine-readable --once formats, read back by real parsers: nlohmann::json for JSON Lines
// and a strict RFC 4180 reader for CSV, over recorded replies, a failure and hostile text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "once/record.hpp"
#include "once_e2e/once_fixture.hpp"
#include "support/paths.hpp"

using once_fixture::Once;
using testing_support::run_process;

namespace {

using Json = nlohmann::ordered_json;

// The order is part of the tests: results are matched to this list by position, so a new symbol
// needs a row at the same place in `expected`, and `lines[4]` below must stay the QUOTES line.
const std::vector<std::string> SYMBOLS{"AAPL",   "BTC-USD", "NOPE",     "PENNY",
                                       "QUOTES", "ESC",     "CHARTERR", "ZED"};

// Splits text in which each line must end in a line break. A tail without one fails the test and
// is dropped, so "a\nb" yields only "a"; empty text yields no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no line break: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// RFC 4180, strictly: a field is either free of quotes, commas and line breaks, or wholly quoted
// with its quotes doubled; every record, the last too, ends with the line break. Anything else
// is an error. (Records end with LF, as lines of text do on this system.)
std::optional<std::vector<std::vector<std::string>>> read_csv(const std::string& text) {
  // One empty record is open from the start, so `back()` is valid, and each LF closes a record by
  // opening the next.
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      if (!field.empty()) return std::nullopt;  // a quote inside an unquoted field
      ++i;
      while (true) {
        if (i >= text.size()) return std::nullopt;  // unterminated
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // A closing quote must be followed by a comma or LF. This also ensures that `text[i]` below
      // is within the text.
      if (i >= text.size() || (text[i] != ',' && text[i] != '\n')) return std::nullopt;
    }
    const char c = text[i++];
    if (c == ',' || c == '\n') {
      records.back().push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field.
      field.clear();
      if (c == '\n') records.emplace_back();
    } else if (c == '\r') {
      return std::nullopt;
    } else {
      field += c;
    }
  }
  if (!field.empty() || !records.back().empty()) return std::nullopt;  // no final line break
  // The last LF opened a record that nothing filled; dropping it makes empty text give no records.
  records.pop_back();
  return records;
}

// A number as the formats promise it: plain decimal, no exponent, no '+', no padding, no "-0",
// no superfluous zeros.
bool is_plain_number(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with('-')) digits.remove_prefix(1);
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  auto all_digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!all_digits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
  // The digit check runs first, so `back()` is never called on the empty fraction of `1.`; the
  // trailing zero rejects `1.50` and also `-0.0`.
  if (point != std::string_view::npos && (!all_digits(fraction) || fraction.back() == '0')) {
    return false;
  }
  return text != "-0";
}

// The raw text of a JSON member's value on a line (which the parser would not show).
std::string raw_member(const std::string& line, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  // The value ends at the first comma or brace, which holds for numbers and null but would cut a
  // string containing either. The quotes and colon in the key keep `change` from matching
  // `change_pct`.
  return line.substr(start, line.find_first_of(",}", start) - start);
}

// One row of wanted values. Json members let null, numbers and text go through the same comparison
// as the parsed line.
struct Expected {
  Json symbol, price, currency, change, change_pct, prev_close, candles, time, error;
};

}  // namespace

TEST_F(Once, JsonLinesParseBackWithEveryFact) {
  std::vector<std::string> args{"--once", "--format", "json"};
  args.insert(args.end(), SYMBOLS.begin(), SYMBOLS.end());
  auto r = run(args);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Bytes are read as unsigned because UTF-8 bytes above 0x7f could be negative as plain char and
  // fail the range check.
  for (unsigned char c : r.out) {
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << "control byte " << int(c);
  }

  const Json null;
  const std::string replaced = "\uFFFD";
  // Change is price less previous close: for AAPL 227.55 - 227.79 = -0.24, and -0.24 / 227.79
  // gives -0.1054 percent. A previous close of 0 or none leaves both null, as with PENNY and ZED.
  // The fixture's candle timestamps 1 and 2 give the time 00:00:02, that of the last one, and no
  // candles give null.
  const Expected expected[] = {
      {"AAPL", 227.55, "USD", -0.24, -0.1054, 227.79, 10, "2024-10-11T13:30:00Z", null},
      {"BTC-USD", 84613.16, "USD", 77412.986, 1075.1544, 7200.174, 3, "2020-01-03T00:00:00Z", null},
      {"NOPE", null, null, null, null, null, null, null, "yahoo API 404 Not Found"},
      {"PENNY", 0.5, "USD", null, null, 0, 2, "1970-01-01T00:00:02Z", null},
      {"Q,\"S\\", 0.0000001, "U\"S,D", null, null, 0, 0, null, null},
      {"E" + replaced + "]0;title" + replaced + replaced + "SC", 2, replaced + "[31mUSD" + replaced,
       null, null, null, 0, null, null},
      {"CHARTERR", null, null, null, null, null, null, null, replaced + "2J: " + replaced + "bad"},
      {"ZED", 123.456, "USD", null, null, null, 2, "1970-01-01T00:00:02Z", null},
  };
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), std::size(expected)) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so the
    // assertion can show the line.
    const Json object = Json::parse(lines[i], nullptr, false);
    ASSERT_TRUE(object.is_object()) << lines[i];
    // The ordered JSON type keeps members as they were written, so this checks the field order
    // too.
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>(once::FIELD_NAMES.begin(), once::FIELD_NAMES.end()));

    const Expected& want = expected[i];
    EXPECT_EQ(object["symbol"], want.symbol) << lines[i];
    EXPECT_EQ(object["price"], want.price) << lines[i];
    EXPECT_EQ(object["currency"], want.currency) << lines[i];
    EXPECT_EQ(object["change"], want.change) << lines[i];
    EXPECT_EQ(object["change_pct"], want.change_pct) << lines[i];
    EXPECT_EQ(object["prev_close"], want.prev_close) << lines[i];
    EXPECT_EQ(object["candles"], want.candles) << lines[i];
    EXPECT_EQ(object["time"], want.time) << lines[i];
    EXPECT_EQ(object["error"], want.error) << lines[i];
    // Parsed numbers compare equal however they are spelled, so the spelling is checked on the raw
    // text.
    for (const char* name : {"price", "change", "change_pct", "prev_close", "candles"}) {
      const std::string raw = raw_member(lines[i], name);
      EXPECT_TRUE(raw == "null" || is_plain_number(raw)) << name << ": " << raw;
    }
  }
  EXPECT_EQ(raw_member(lines[4], "price"), "0.0000001");  // not 1e-07
  EXPECT_EQ(raw_member(lines[4], "prev_close"), "0");     // the reply's -0.0
}

TEST_F(Once, CsvParsesBackStrictlyAndAgreesWithJson) {
  std::vector<std::string> args{"--once", "--format"};
  args.push_back("csv");
  args.insert(args.end(), SYMBOLS.begin(), SYMBOLS.end());
  auto csv = run(args);
  // Index 2 is the format name; the fake server's fixed replies make the two runs comparable.
  args[2] = "json";
  auto json = run(args);
  EXPECT_EQ(csv.exit_status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");

  const auto records = read_csv(csv.out);
  ASSERT_TRUE(records) << "not RFC 4180:\n" << csv.out;
  ASSERT_EQ(records->size(), SYMBOLS.size() + 1) << csv.out;
  EXPECT_EQ(records->front(),
            std::vector<std::string>(once::FIELD_NAMES.begin(), once::FIELD_NAMES.end()));

  const auto json_lines = lines_of(json.out);
  ASSERT_EQ(json_lines.size(), SYMBOLS.size());
  for (std::size_t row = 0; row < SYMBOLS.size(); ++row) {
    const auto& record = (*records)[row + 1];
    ASSERT_EQ(record.size(), once::FIELD_COUNT) << json_lines[row];
    const Json object = Json::parse(json_lines[row]);
    for (std::size_t k = 0; k < once::FIELD_COUNT; ++k) {
      const Json& value = object[std::string(once::FIELD_NAMES[k])];
      // CSV has no null, so it must be an empty field; text is compared after unquoting, and
      // numbers by their exact spelling.
      if (value.is_null()) {
        EXPECT_EQ(record[k], "") << once::FIELD_NAMES[k] << " of " << json_lines[row];
      } else if (value.is_string()) {
        EXPECT_EQ(record[k], value.get<std::string>()) << once::FIELD_NAMES[k];
      } else {
        EXPECT_EQ(record[k], raw_member(json_lines[row], once::FIELD_NAMES[k]));
        EXPECT_TRUE(is_plain_number(record[k])) << record[k];
      }
    }
  }
  for (const char* odd : {"1e-7", "+1", "01", "1.50", "-0", "1.", ".5", ""}) {
    EXPECT_FALSE(is_plain_number(odd)) << odd;  // the check itself
  }
  // Quoted only where RFC 4180 needs it, quotes doubled.
  EXPECT_NE(csv.out.find("\n\"Q,\"\"S\\\",0.0000001,\"U\"\"S,D\",,,0,0,,\n"), std::string::npos)
      << csv.out;
}

// A usage error exits with 2, prints nothing to standard output and makes no request. The format
// name is case-sensitive, and `--format` needs a value.
TEST_F(Once, FormatsNeedOnceAndAKnownName) {
  const std::vector<std::vector<std::string>> usage_errors{{"--format", "json", "ZED"},
                                                           {"--once", "--format", "xml"},
                                                           {"--once", "--format", "JSON"},
                                                           {"--once", "--format"}};
  for (const auto& args : usage_errors) {
    auto r = run(args);
    EXPECT_EQ(r.exit_status, 2) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
  }
  EXPECT_TRUE(requested.empty());

  auto text = run({"--once", "--format", "text", "ZED"});
  EXPECT_EQ(text.out, "ZED          123.46 USD —  [2 candles]\n");
}
