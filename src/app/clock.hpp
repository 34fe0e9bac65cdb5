#pragma once
// The App's clock: steady, and injectable in tests (App::now).

#include <chrono>

namespace app {

using Instant = std::chrono::steady_clock::time_point;

}  // namespace app
