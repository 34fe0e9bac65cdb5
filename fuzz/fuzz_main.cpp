// The entry of every fuzz target: libFuzzer's driver over the target's LLVMFuzzerTestOneInput.
// Linked from the runtime without its own main, so that a program of the fuzz build that is not
// a fuzz target (the coverage hooks reach every instrumented library) still links.

#include <cstddef>
#include <cstdint>

extern "C" {
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
int LLVMFuzzerRunDriver(int* argc, char*** argv,
                        int (*test_one)(const std::uint8_t* data, std::size_t size));
}

int main(int argc, char** argv) {
  return LLVMFuzzerRunDriver(&argc, &argv, LLVMFuzzerTestOneInput);
}
