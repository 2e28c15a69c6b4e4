/*
 * Tallies plugMain calls per function code and rewrites the file named by VEX_FUZZ_STATS from
 * Count, at most once every five seconds, and once more at exit. Start must run first, since it
 * sets the clock origin and registers Write with atexit.
 */
#include "tests/fuzz/CallStats.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace fuzzstats {

namespace {

using Clock = std::chrono::steady_clock;

// Codes 0..53 each; everything above in the last slot.
constexpr uint32_t kSlots = 55;
std::array<uint64_t, kSlots> counts{};
Clock::time_point started;
Clock::time_point lastWrite;

void Write() {
  const char* path = std::getenv("VEX_FUZZ_STATS");
  // An unset or empty variable turns all writing off.
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "w");
  if (!f) return;
  uint64_t total = 0;
  for (uint64_t c : counts) total += c;
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::fprintf(f, "calls %llu\nseconds %.1f\n", static_cast<unsigned long long>(total), seconds);
  for (uint32_t code = 0; code < kSlots; ++code)
    if (counts[code])
      std::fprintf(f, "code %s%u %llu\n", code + 1 == kSlots ? ">=" : "", code, static_cast<unsigned long long>(counts[code]));
  std::fclose(f);
}

}  // namespace

void Start() {
  started = lastWrite = Clock::now();
  std::atexit(Write);
}

void Count(uint32_t code) {
  // Code 53 keeps slot 53, while 54 and 1000 both land in slot 54, which Write prints as ">=54".
  ++counts[code < kSlots - 1 ? code : kSlots - 1];
  const auto now = Clock::now();
  if (now - lastWrite > std::chrono::seconds(5)) {
    lastWrite = now;
    Write();
  }
}

}  // namespace fuzzstats
