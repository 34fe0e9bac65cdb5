#pragma once
// Start-up's own output: how a fatal error reads on standard error.

#include <string>

#include "util/error.hpp"

namespace output {

// "Error: {message}", then the causes under "Caused by:".
std::string render_fatal_error(const util::Error& error);

}  // namespace output
