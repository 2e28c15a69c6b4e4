// Counts the plugMain calls a fuzzing run makes, per function code, and writes the
// totals (with the run's seconds) to the file named by VEX_FUZZ_STATS every few
// seconds and at exit, for scripts/fuzz to report.
#pragma once

#include <cstdint>

namespace fuzzstats {
void Start();
void Count(uint32_t code);
}  // namespace fuzzstats
