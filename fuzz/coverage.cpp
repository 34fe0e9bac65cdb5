// Coverage for libFuzzer from GCC-built code.
//
// The project needs g++ (the packaged clang cannot compile it against libstdc++ 12), but GCC's
// only coverage hook is -fsanitize-coverage=trace-pc: a call to __sanitizer_cov_trace_pc at the
// start of every basic block. libFuzzer reads coverage from 8-bit counters registered with it at
// start-up and refuses that hook (the build weakens its own definition so this one wins). Here
// each call hashes its return address, which is unique per block, into a fixed table of
// counters. Colliding blocks share a counter; with a table far larger than the blocks one input
// reaches, that costs little guidance. The integer trace-cmp hooks GCC also emits are
// libFuzzer's own (they steer mutations towards compared values); it has none for floating-point
// comparisons, which GCC also reports, so those are taken here and ignored.
//
// Compiled without instrumentation: the hook must not call itself.

#include <cstddef>
#include <cstdint>

extern "C" {
void __sanitizer_cov_8bit_counters_init(std::uint8_t* begin, std::uint8_t* end);
void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);
void __sanitizer_cov_trace_pc();
void __sanitizer_cov_trace_cmpf(float, float);
void __sanitizer_cov_trace_cmpd(double, double);
}

namespace {

constexpr unsigned COUNTER_BITS = 16;
constexpr std::size_t COUNTERS = std::size_t{1} << COUNTER_BITS;

alignas(64) std::uint8_t counters[COUNTERS];
// libFuzzer wants one (pc, flags) pair per counter to count covered places; a counter stands
// for a hash bucket rather than one address, so its index is its "pc". No flag: no bucket is
// known to be a function entry.
std::uintptr_t pc_table[2 * COUNTERS];

// Before main, so that libFuzzer finds the table when it starts, like a module's own
// constructor registers its counters.
[[gnu::constructor]] void register_counters() {
  for (std::size_t i = 0; i < COUNTERS; ++i) pc_table[2 * i] = i + 1;
  __sanitizer_cov_8bit_counters_init(counters, counters + COUNTERS);
  __sanitizer_cov_pcs_init(pc_table, pc_table + 2 * COUNTERS);
}

}  // namespace

extern "C" void __sanitizer_cov_trace_pc() {
  const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  // Fibonacci hashing: the top bits of the product mix every bit of the address.
  const std::size_t slot = (pc * 0x9E3779B97F4A7C15ULL) >> (64 - COUNTER_BITS);
  ++counters[slot];
}

extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
