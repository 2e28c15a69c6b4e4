// The unit of the host's set-time values, learnt from the stream. The old rule says
// seconds, and offline renderers and most hosts send seconds; the main VJ host sends
// milliseconds. Read as seconds, a millisecond stream makes every frame look like
// tens of seconds long, and every simulation would step at its longest step.
//
// Each frame in which the host time moved forward gives one sample: how far it moved
// (in the host's unit) and how much wall time passed since the previous frame. From
// the medians of the recent samples (so a seek or a stall does not decide alone):
//   - a host step of under 5 units a frame is seconds, however fast or slow the
//     frames come (an offline renderer may run slower or faster than real time);
//   - a host step far above one second a frame while the wall clock says the frames
//     are milliseconds apart, the two agreeing within a factor of ten of 1000 per
//     second, is milliseconds;
//   - anything else is ambiguous, and the caller takes its step from the wall clock.
// The answer is re-checked with every sample, so a host that changes its pace or its
// clip is followed. Pure arithmetic: tests feed it any stream.
#pragma once

#include <array>

namespace vex {

class HostTimeUnit {
 public:
  enum class Unit { kSeconds, kMilliseconds, kAmbiguous };

  // One frame's forward step: hostDelta > 0 in the host's unit, wallDelta > 0 seconds.
  void Observe(double hostDelta, double wallDelta);
  Unit unit() const { return unit_; }
  // Seconds per unit of the host's value; ambiguous streams are read as seconds.
  double SecondsPerUnit() const { return unit_ == Unit::kMilliseconds ? 0.001 : 1.0; }
  int samples() const { return count_; }

 private:
  static constexpr int kWindow = 9;
  // Fewer samples than this never decide for milliseconds.
  static constexpr int kMinSamples = 3;

  Unit Decide() const;

  std::array<double, kWindow> host_{};
  std::array<double, kWindow> wall_{};
  int count_ = 0;
  int next_ = 0;
  Unit unit_ = Unit::kSeconds;
};

}  // namespace vex
