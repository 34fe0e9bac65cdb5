#pragma once
// Ways standard output cannot be written, for the tests that check that the program says so.

#include <string>

namespace testing_support {

// Ways standard output cannot be written, each with the reason the program must give.
struct UnwritableOutput {
  const char* redirect;  // a shell redirection
  std::string reason;
};
inline const UnwritableOutput UNWRITABLE_OUTPUTS[] = {
    {">/dev/full", "No space left on device (os error 28)"},
    {">&-", "Bad file descriptor (os error 9)"},
};

}  // namespace testing_support
