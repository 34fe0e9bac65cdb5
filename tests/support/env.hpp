#pragma once
// Sets or clears environment variables for the life of the object, then restores them.

#include <map>
#include <optional>
#include <string>

namespace testing_support {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  ScopedEnv& set(const std::string& name, const std::string& value);
  ScopedEnv& unset(const std::string& name);

 private:
  void remember(const std::string& name);
  std::map<std::string, std::optional<std::string>> saved_;
};

// Reads a file under tests/fixtures, e.g. read_fixture("real/finnhub-quote-AAPL-2023-09-29.json").
std::string read_fixture(const std::string& relative_path);

}  // namespace testing_support
