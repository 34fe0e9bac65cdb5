/*
 * Checks how doubles become plain decimal text, first through the number functions alone and then
 * through whole output lines. The first two tests run tables of values in which an absent text
 * stands for NaN or infinity. The last one builds one-candle ticker data and compares complete CSV
 * and JSON lines, so column order and empty fields are checked too.
 */
#include "once/plain_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "once/format.hpp"

TEST(PlainNumber, ExactIsTheShortestTextThatReadsBackWithoutExponentOrSign) {
  struct Case {
    double value;
    std::optional<std::string> text;
    int decimals;
  };
  // The smallest denormal, about 5e-324, needs 323 zeros before its 5, hence 324 decimals.
  const Case cases[] = {
      {227.55, "227.55", 2},
      {12.0, "12", 0},
      {0.00001234, "0.00001234", 8},
      {1e21, "1000000000000000000000", 0},
      {-0.24, "-0.24", 2},
      {0.1 + 0.2, "0.30000000000000004", 17},
      {-0.0, "0", 0},
      {std::nan(""), std::nullopt, 0},
      {std::numeric_limits<double>::infinity(), std::nullopt, 0},
      {std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "5", 324},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(once::plain_number::exact(c.value), c.text) << c.value;
    EXPECT_EQ(once::plain_number::decimals(c.value), c.decimals) << c.value;
    if (c.text) {
      // Negative zero passes although its text is "0", because -0.0 == 0.0.
      EXPECT_EQ(std::strtod(c.text->c_str(), nullptr), c.value) << *c.text;
    }
  }
}

TEST(PlainNumber, RoundedDropsTrailingZerosAndNegativeZero) {
  struct Case {
    double value;
    int decimals;
    std::optional<std::string> text;
  };
  // At 4 decimals -0.00001 rounds to zero and must lose its sign. The double nearest 1e300 is not
  // exactly that power of ten, yet plain zeros are expected.
  const Case cases[] = {
      {-0.23999999999998067, 2, "-0.24"},
      {1075.15443, 4, "1075.1544"},
      {0.1054, 4, "0.1054"},
      {12.5, 4, "12.5"},
      {3.0, 4, "3"},
      {-0.00001, 4, "0"},
      {-1e300, 0, "-1" + std::string(300, '0')},
      {NAN, 2, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(once::plain_number::rounded(c.value, c.decimals), c.text);
}

// The facts that the recorded replies do not reach: a change whose subtraction leaves binary
// noise, a candle time that RFC 3339 cannot write, a price that no format can carry.
TEST(OnceRecord, DerivedFactsAndLimits) {
  auto data = [](double price, std::optional<double> prev, std::int64_t time) {
    return util::Result<market::TickerData>(
        market::TickerData{{"X", price, prev, "USD"},
                           {market::Candle{time, price, price, price, price, std::nullopt}}});
  };
  // In binary 0.3 - 0.1 gives 0.19999999999999998; the change must read 0.2, and 0.2 / 0.1 gives
  // 200 percent.
  EXPECT_EQ(once::output_line(once::Format::Csv, "X", data(0.3, 0.1, 0)),
            "X,0.3,USD,0.2,200,0.1,1,1970-01-01T00:00:00Z,");
  EXPECT_EQ(once::output_line(once::Format::Csv, "X", data(99.5, 100.25, -1)),
            "X,99.5,USD,-0.75,-0.7481,100.25,1,1969-12-31T23:59:59Z,");
  EXPECT_EQ(once::output_line(once::Format::Csv, "X", data(1, 2, 253'402'300'800)),
            "X,1,USD,-1,-50,2,1,,");  // past year 9999
  // Without a previous close there is no change to derive, and the NaN price becomes null because
  // JSON has no NaN.
  EXPECT_EQ(once::output_line(once::Format::Json, "X", data(NAN, std::nullopt, 0)),
            R"({"symbol":"X","price":null,"currency":"USD","change":null,"change_pct":null,)"
            R"("prev_close":null,"candles":1,"time":"1970-01-01T00:00:00Z","error":null})");
}
