/*
 * Asks a condition repeatedly against a steady-clock deadline, so changes to the wall clock
 * neither shorten nor stretch the wait.
 */
#include "support/deadline.hpp"

#include <thread>

namespace testing_support {

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds patience,
                std::chrono::milliseconds pause) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (done()) return true;
    // Checked after the ask, so even a zero patience asks once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace testing_support
