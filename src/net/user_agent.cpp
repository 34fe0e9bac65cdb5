// Its own file: the version reaches only the files that print it, so a version bump rebuilds
// little.
#include "net/headers.hpp"

namespace net {

std::string_view program_user_agent() { return "ostrel-tui/" OSTREL_VERSION; }

}  // namespace net
