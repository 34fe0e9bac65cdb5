#pragma once
// Where the fixtures and the built program are. They are compiled into one file only, so that
// every other test object stays the same across checkouts and the compiler cache can share it.

#include <string>

namespace testing_support {

// tests/fixtures in the source tree.
const std::string& fixtures_dir();
// The ostrel-tui program that the end-to-end groups start.
const std::string& program_binary();

}  // namespace testing_support
