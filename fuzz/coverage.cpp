// Block coverage for libFuzzer's engine from GCC's -fsanitize-coverage=trace-pc: each instrumented module maps the
// return address of every call to a counter of its own table and registers the table as inline 8-bit counters.
// (GCC has no inline counters and libFuzzer no longer takes trace-pc; the comparison hooks it takes as they are.)
#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop);

namespace {

constexpr size_t kCounters = size_t{1} << 16;
alignas(64) uint8_t counters[kCounters];

struct Registration {
  Registration() { __sanitizer_cov_8bit_counters_init(counters, counters + kCounters); }
} const registration;

}  // namespace

extern "C" __attribute__((visibility("hidden"), no_sanitize_address, no_sanitize_coverage)) void
__sanitizer_cov_trace_pc() {
  auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  ++counters[(pc ^ (pc >> 16)) & (kCounters - 1)];
}

// GCC also traces comparisons of reals, which libFuzzer has no hooks for; they give no feedback.
extern "C" __attribute__((visibility("hidden"), no_sanitize_coverage)) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((visibility("hidden"), no_sanitize_coverage)) void __sanitizer_cov_trace_cmpd(double, double) {
}
