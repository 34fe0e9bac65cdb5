#pragma once
#include <string>

#include "source/source.hpp"

namespace source::finnhub {
// Builds the Finnhub source from its API key.
util::Result<SharedSource> make(std::string key);
}  // namespace source::finnhub
