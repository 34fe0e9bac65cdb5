#pragma once
// Waiting for something another thread or process does. The patience is long, for loaded
// machines (sanitizers, two cores shared with a compiler); no test relies on it being short.

#include <chrono>
#include <functional>

namespace testing_support {

inline constexpr std::chrono::milliseconds PATIENCE{20'000};

// Asks `done` until it answers true or `patience` has passed, pausing `pause` between asks; it is
// asked once more at the deadline. True when it answered true.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds patience = PATIENCE,
                std::chrono::milliseconds pause = std::chrono::milliseconds(2));

}  // namespace testing_support
