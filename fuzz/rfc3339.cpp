// RFC 3339 date-times from the services. A time that parses, cut to whole seconds, is written
// and read back as the same instant; the Alpaca source's reading agrees with the shared one.

#include "check.hpp"
#include "source/alpaca_time.hpp"
#include "util/time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto instant = util::parse_rfc3339(text);
  const auto alpaca_seconds = source::alpaca::parse_rfc3339(text);
  FUZZ_CHECK(instant.has_value() == alpaca_seconds.has_value());
  if (!instant) return 0;
  const auto seconds = std::chrono::floor<std::chrono::seconds>(*instant);
  FUZZ_CHECK(seconds.time_since_epoch().count() == *alpaca_seconds);
  const auto reread = util::parse_rfc3339(util::format_rfc3339(*alpaca_seconds));
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(*reread == seconds);
  return 0;
}
