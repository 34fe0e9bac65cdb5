/*
 * Changes the process environment while remembering what each variable held first, and loads
 * fixture files as text. The first change to a name stores its old value, and the destructor puts
 * the stored values back.
 */
#include "support/env.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/paths.hpp"

namespace testing_support {

ScopedEnv::~ScopedEnv() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

void ScopedEnv::remember(const std::string& name) {
  // The first value remembered wins: after setting A to "1" and then to "2", the saved entry is
  // still what A held before both.
  if (saved_.count(name) != 0) return;
  const char* old = std::getenv(name.c_str());
  // nullopt marks a variable that did not exist, so the destructor unsets it instead of leaving it
  // empty.
  saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
}

ScopedEnv& ScopedEnv::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
  return *this;
}

ScopedEnv& ScopedEnv::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
  return *this;
}

std::string read_fixture(const std::string& relative_path) {
  std::string path = testing_support::fixtures_dir() + "/" + relative_path;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testing_support
