// The per-instance clocks: the programs' time / deltaTime / frame, the host's time
// and beat, the simulations' step time, and the bar counter behind beatClock.
// Pure arithmetic: the clock reading and the demo switch are passed in, so every rule
// can be tested without GL or real time.
#pragma once

#include <cstdint>

#include "framework/HostTimeUnit.h"

namespace vex {

class FrameClock {
 public:
  // startNs: the monotonic clock (nanoseconds) when the instance was constructed.
  explicit FrameClock(int64_t startNs = 0) : startNs_(startNs) {}

  // Once per processed frame, before any uniform is set. nowNs is the monotonic
  // clock; demoClock says whether FX_DEMO_CLOCK was present when the process first asked.
  void Advance(int64_t nowNs, bool demoClock);

  // Host timing; non-finite values are ignored and the previous value kept. The host
  // time is kept as the host sent it, in whatever unit it uses (see HostTimeUnit).
  void SetHostTime(double value);
  void SetBeat(float bpm, float phase);

  // Once per frame, after the stabilisation/history/motion passes: updates and
  // returns the step time from the host time (1/60 without a usable previous time).
  float UpdateStepTime();
  // Forget the previous host time (the field targets were recreated).
  void ForgetHostTime() { hasLastHostTime_ = false; }

  // Once per frame, just before the main pass: advances the bar counter when the
  // phase wrapped and returns beatClock = bars + phase.
  float UpdateBeatClock();

  float time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  int frame() const { return frame_; }
  // As the host sent it, and in seconds.
  double hostTime() const { return hostTime_; }
  double hostSeconds() const { return hostTime_ * unit_.SecondsPerUnit(); }
  HostTimeUnit::Unit hostTimeUnit() const { return unit_.unit(); }
  float bpm() const { return bpm_; }
  float phase() const { return phase_; }
  float stepTime() const { return stepTime_; }
  float barCounter() const { return barCounter_; }
  bool hasLastHostTime() const { return hasLastHostTime_; }
  double lastHostTime() const { return lastHostTime_; }

 private:
  // Feeds the unit learner with this frame's host step and wall interval.
  void LearnHostUnit(int64_t nowNs);

  int64_t startNs_;
  float time_ = 0.0f;
  float deltaTime_ = 0.0f;
  float prevTime_ = 0.0f;
  int frame_ = 0;
  double hostTime_ = 0.0;
  bool hostTimeSet_ = false;
  float bpm_ = 120.0f;
  float phase_ = 0.0f;
  float barCounter_ = 0.0f;
  float lastPhase_ = 0.0f;
  // The host time the previous step time was taken at. A flag rather than a negative
  // sentinel: a host time below zero (a timeline with pre-roll) is a real time.
  bool hasLastHostTime_ = false;
  double lastHostTime_ = 0.0;
  float stepTime_ = 1.0f / 60.0f;
  // The previous frame's clock reading and host time, for the unit learner, and the
  // wall interval the ambiguous unit falls back on.
  bool advanced_ = false;
  int64_t lastAdvanceNs_ = 0;
  bool frameHostTimeSet_ = false;
  double frameHostTime_ = 0.0;
  double wallInterval_ = 0.0;
  HostTimeUnit unit_;
};

// Whether FX_DEMO_CLOCK was set, read once per process at the first call.
bool DemoClockEnabled();
// The monotonic clock in nanoseconds: a change of the system's date and time during a
// show cannot step it.
int64_t MonotonicNs();

}  // namespace vex
