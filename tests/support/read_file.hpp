#pragma once
// A whole file's text, as the tests read back what a program saved or a fake recorded; empty
// when there is no such file.

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
