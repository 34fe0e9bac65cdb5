#include "source/finnhub.hpp"

namespace source::finnhub {
util::Result<SharedSource> make(std::string) {
  return util::fail("the finnhub source is not available in this build yet");
}
}  // namespace source::finnhub
