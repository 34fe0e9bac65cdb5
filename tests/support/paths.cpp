/*
 * Turns two path macros fixed at build time into strings built on first use.
 */
#include "support/paths.hpp"

namespace testing_support {

const std::string& fixtures_dir() {
  static const std::string dir = OSTREL_FIXTURES_DIR;
  return dir;
}

const std::string& program_binary() {
  static const std::string path = OSTREL_BINARY;
  return path;
}

}  // namespace testing_support
