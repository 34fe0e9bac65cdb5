#include "once/record.hpp"

#include <algorithm>

#include "once/plain_number.hpp"
#include "output/output.hpp"
#include "util/time.hpp"

namespace once {

namespace {

// Decimal places kept for change_pct: a millionth of the previous close, more than any quote
// carries. The exact inputs are in price and prev_close for a script that wants more.
constexpr int PERCENT_DECIMALS = 4;

// RFC 3339 has four-digit years only.
constexpr std::int64_t FIRST_RFC3339_SECOND = -62'167'219'200;  // 0000-01-01T00:00:00Z
constexpr std::int64_t LAST_RFC3339_SECOND = 253'402'300'799;   // 9999-12-31T23:59:59Z

Value text(std::optional<std::string> value) {
  if (value) value = output::one_line(*value);
  return {false, std::move(value)};
}

Value number(std::optional<std::string> value) { return {true, std::move(value)}; }

std::optional<std::string> candle_time(const std::vector<market::Candle>& candles) {
  if (candles.empty()) return std::nullopt;
  const std::int64_t time = candles.back().time;
  if (time < FIRST_RFC3339_SECOND || time > LAST_RFC3339_SECOND) return std::nullopt;
  return util::format_rfc3339(time);
}

}  // namespace

Record record_of(const std::string& requested, const util::Result<market::TickerData>& result) {
  Record record;
  auto set = [&record](Field field, Value value) {
    record[static_cast<std::size_t>(field)] = std::move(value);
  };
  if (!result) {
    set(Field::Symbol, text(requested));
    set(Field::Error, text(result.error().full_text()));
    return record;
  }
  const market::Quote& quote = result->quote;
  set(Field::Symbol, text(quote.symbol));
  set(Field::Price, number(plain_number::exact(quote.price)));
  set(Field::Currency, text(quote.currency));
  if (quote.prev_close && *quote.prev_close != 0.0) {
    const double prev = *quote.prev_close;
    const double diff = quote.price - prev;
    // The difference of two decimals has no more places than the longer of them: rounding to
    // those places removes the binary noise of the subtraction (-0.2400000000000091 is -0.24).
    const int places = std::max(plain_number::decimals(quote.price), plain_number::decimals(prev));
    set(Field::Change, number(plain_number::rounded(diff, places)));
    set(Field::ChangePct, number(plain_number::rounded(diff / prev * 100.0, PERCENT_DECIMALS)));
  }
  set(Field::PrevClose,
      number(quote.prev_close ? plain_number::exact(*quote.prev_close) : std::nullopt));
  set(Field::Candles, number(std::to_string(result->candles.size())));
  set(Field::Time, text(candle_time(result->candles)));
  return record;
}

}  // namespace once
