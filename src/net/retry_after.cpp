/*
 * Turns one header value into a bounded wait. The text is stripped of surrounding blanks, tried as
 * a plain count of seconds, and otherwise handed to three date parsers in turn. Those chain small
 * readers with &&, which share the cursor `pos` by reference and move it only past text they
 * accepted, so the first mismatch ends the chain. A date that fits is checked against the
 * calendar, and the current time is subtracted from it.
 */
#include "net/retry_after.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace net {

namespace {

using namespace std::chrono;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of exactly `count` digits at `pos`.
bool number(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
  // Has to come before the loop, which reads text[pos + i] unchecked. On a later mismatch `out`
  // may hold a partial number while `pos` stays put, so `out` counts only after a true result.
  if (pos + count > text.size()) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (!is_digit(c)) return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool literal(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) return false;
  pos += expected.size();
  return true;
}

// "Jan" .. "Dec" as 1..12; the date grammar spells month names with this exact case.
bool month_name(std::string_view text, std::size_t& pos, int& month) {
  static constexpr std::array<std::string_view, 12> names = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string_view word = text.substr(pos, 3);
  const auto found = std::find(names.begin(), names.end(), word);
  if (found == names.end()) return false;
  month = static_cast<int>(found - names.begin()) + 1;
  pos += 3;
  return true;
}

// The day name is checked for shape only: its value adds nothing to the date.
bool day_name(std::string_view text, std::size_t& pos, char end) {
  const std::size_t stop = text.find(end, pos);
  if (stop == std::string_view::npos || stop - pos < 3 || stop - pos > 9) return false;
  for (std::size_t i = pos; i < stop; ++i) {
    const char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  pos = stop + 1;
  return true;
}

bool clock_time(std::string_view text, std::size_t& pos, int& h, int& m, int& s) {
  // Second 60 is let through for a leap second: 23:59:60 later adds up to 00:00:00 of the next
  // day.
  return number(text, pos, 2, h) && literal(text, pos, ":") && number(text, pos, 2, m) &&
         literal(text, pos, ":") && number(text, pos, 2, s) && h <= 23 && m <= 59 && s <= 60;
}

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "Sun, 06 Nov 1994 08:49:37 GMT"
bool imf_fixdate(std::string_view text, Fields& f) {
  std::size_t pos = 0;
  return day_name(text, pos, ',') && literal(text, pos, " ") && number(text, pos, 2, f.day) &&
         literal(text, pos, " ") && month_name(text, pos, f.month) && literal(text, pos, " ") &&
         number(text, pos, 4, f.year) && literal(text, pos, " ") &&
         clock_time(text, pos, f.hour, f.minute, f.second) && literal(text, pos, " GMT") &&
         pos == text.size();
}

// "Sunday, 06-Nov-94 08:49:37 GMT": a two-digit year that looks more than 50 years ahead is
// taken to be in the past century.
bool rfc850_date(std::string_view text, Fields& f, int this_year) {
  std::size_t pos = 0;
  int two_digit = 0;
  if (!(day_name(text, pos, ',') && literal(text, pos, " ") && number(text, pos, 2, f.day) &&
        literal(text, pos, "-") && month_name(text, pos, f.month) && literal(text, pos, "-") &&
        number(text, pos, 2, two_digit) && literal(text, pos, " ") &&
        clock_time(text, pos, f.hour, f.minute, f.second) && literal(text, pos, " GMT") &&
        pos == text.size())) {
    return false;
  }
  const int century = this_year / 100 * 100;
  f.year = century + two_digit;
  // With this_year 2024, "94" first becomes 2094, which is past 2074, and drops to 1994; "70"
  // gives 2070 and stays.
  if (f.year > this_year + 50) f.year -= 100;
  return true;
}

// "Sun Nov  6 08:49:37 1994"
bool asctime_date(std::string_view text, Fields& f) {
  std::size_t pos = 0;
  if (!(day_name(text, pos, ' ') && month_name(text, pos, f.month) && literal(text, pos, " "))) {
    return false;
  }
  // The day fills two columns: "Nov  6" has a second space and then one digit, while "Nov 16" goes
  // straight to two digits.
  if (pos < text.size() && text[pos] == ' ') {
    ++pos;
    if (!number(text, pos, 1, f.day)) return false;
  } else if (!number(text, pos, 2, f.day)) {
    return false;
  }
  return literal(text, pos, " ") && clock_time(text, pos, f.hour, f.minute, f.second) &&
         literal(text, pos, " ") && number(text, pos, 4, f.year) && pos == text.size();
}

std::optional<sys_seconds> http_date(std::string_view text, sys_seconds now) {
  const int this_year = static_cast<int>(year_month_day{floor<days>(now)}.year());
  Fields f;
  // A form that fails may leave part of `f` written; the next one can reuse it because a form that
  // succeeds sets all six fields.
  if (!imf_fixdate(text, f) && !rfc850_date(text, f, this_year) && !asctime_date(text, f)) {
    return std::nullopt;
  }
  const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                            day{static_cast<unsigned>(f.day)}};
  // The readers check digits, not the calendar: day 00 or 31 Feb gets this far and is turned away
  // here, before sys_days could roll it into another date.
  if (!date.ok()) return std::nullopt;
  return sys_days{date} + hours{f.hour} + minutes{f.minute} + seconds{f.second};
}

// Digits only; a count past the cap is the cap (and cannot overflow on the way).
std::optional<seconds> delay_seconds(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    // Capping at each step keeps the product small: "90000" runs 9, 90, 900, 9000 and then 86400,
    // and further digits leave it there.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), MAX_RETRY_AFTER.count());
  }
  return seconds{value};
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<seconds> parse_retry_after(std::string_view value, system_clock::time_point now) {
  value = trimmed(value);
  // This tests the optional, not the number, so "0" is returned as a zero wait and does not go on
  // to the date parsers.
  if (auto wait = delay_seconds(value)) return wait;
  // Rounding the clock down errs toward the longer wait: at 10:00:00.7 a date of 10:00:05 gives 5
  // seconds, not 4.
  const sys_seconds now_seconds = floor<seconds>(now);
  const auto date = http_date(value, now_seconds);
  if (!date) return std::nullopt;
  return std::clamp<seconds>(*date - now_seconds, seconds{0}, MAX_RETRY_AFTER);
}

}  // namespace net
