#include "framework/HostTimeUnit.h"

#include <algorithm>
#include <cmath>

namespace vex {

namespace {

// A host step of at least this many units a frame cannot be seconds of a live show.
constexpr double kFarAboveOneSecond = 5.0;
// Frames at most this far apart on the wall clock are a live pace.
constexpr double kLivePace = 0.1;
// Host units per wall second that read as milliseconds: 1000, within a factor of ten.
constexpr double kMinMillisecondRatio = 100.0;
constexpr double kMaxMillisecondRatio = 10000.0;

template <size_t N>
double Median(std::array<double, N> values, int count) {
  auto mid = values.begin() + count / 2;
  std::nth_element(values.begin(), mid, values.begin() + count);
  return *mid;
}

}  // namespace

void HostTimeUnit::Observe(double hostDelta, double wallDelta) {
  if (!(hostDelta > 0.0) || !(wallDelta > 0.0) || !std::isfinite(hostDelta) || !std::isfinite(wallDelta)) return;
  host_[static_cast<size_t>(next_)] = hostDelta;
  wall_[static_cast<size_t>(next_)] = wallDelta;
  next_ = (next_ + 1) % kWindow;
  count_ = std::min(count_ + 1, kWindow);
  unit_ = Decide();
}

HostTimeUnit::Unit HostTimeUnit::Decide() const {
  const double host = Median(host_, count_);
  if (host < kFarAboveOneSecond) return Unit::kSeconds;
  const double wall = Median(wall_, count_);
  const double ratio = host / wall;
  if (count_ >= kMinSamples && wall <= kLivePace && ratio >= kMinMillisecondRatio && ratio <= kMaxMillisecondRatio)
    return Unit::kMilliseconds;
  return Unit::kAmbiguous;
}

}  // namespace vex
