// The configuration file's text. What parses is written back and read again unchanged: the
// settings screen saves through the same writer, so a value that does not survive that trip
// is silently lost on the next save.

#include "config/config.hpp"

#include "check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto config = config::parse(fuzz::text_of(data, size), "fuzz.toml");
  if (!config) return 0;
  auto written = config::to_toml(*config);
  FUZZ_CHECK(written.has_value());
  auto reread = config::parse(*written, "written.toml");
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(*reread == *config);
  return 0;
}
