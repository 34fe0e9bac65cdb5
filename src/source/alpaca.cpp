#include "source/alpaca.hpp"

namespace source::alpaca {
util::Result<SharedSource> make(std::string, std::string) {
  return util::fail("the alpaca source is not available in this build yet");
}
}  // namespace source::alpaca
