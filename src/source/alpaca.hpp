#pragma once
#include <string>

#include "source/source.hpp"

namespace source::alpaca {
// Builds the Alpaca source from the key id and the secret.
util::Result<SharedSource> make(std::string key_id, std::string secret);
}  // namespace source::alpaca
