// The per-instance clocks: the programs' time / deltaTime / frame, the host's time
// and beat, the simulations' step time, and the bar counter behind beatClock.
// Pure arithmetic: the wall clock and the demo switch are passed in, so every rule
// can be tested without GL or real time.
#pragma once

#include <cstdint>

namespace vex {

class FrameClock {
 public:
  // startNs: the wall clock (nanoseconds) when the instance was constructed.
  explicit FrameClock(int64_t startNs = 0) : startNs_(startNs) {}

  // Once per processed frame, before any uniform is set. nowNs is the wall clock;
  // demoClock says whether FX_DEMO_CLOCK was present when the process first asked.
  void Advance(int64_t nowNs, bool demoClock);

  // Host timing; non-finite values are ignored and the previous value kept.
  void SetHostTime(double seconds);
  void SetBeat(float bpm, float phase);

  // Once per frame, after the stabilisation/history/motion passes: updates and
  // returns the step time from the host time (1/60 without a usable previous time).
  float UpdateStepTime();
  // Forget the previous host time (the field targets were recreated).
  void ForgetHostTime() { lastHostTime_ = -1.0; }

  // Once per frame, just before the main pass: advances the bar counter when the
  // phase wrapped and returns beatClock = bars + phase.
  float UpdateBeatClock();

  float time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  int frame() const { return frame_; }
  double hostTime() const { return hostTime_; }
  float bpm() const { return bpm_; }
  float phase() const { return phase_; }
  float stepTime() const { return stepTime_; }
  float barCounter() const { return barCounter_; }
  double lastHostTime() const { return lastHostTime_; }

 private:
  int64_t startNs_;
  float time_ = 0.0f;
  float deltaTime_ = 0.0f;
  float prevTime_ = 0.0f;
  int frame_ = 0;
  double hostTime_ = 0.0;
  float bpm_ = 120.0f;
  float phase_ = 0.0f;
  float barCounter_ = 0.0f;
  float lastPhase_ = 0.0f;
  double lastHostTime_ = -1.0;
  float stepTime_ = 1.0f / 60.0f;
};

// Whether FX_DEMO_CLOCK was set, read once per process at the first call.
bool DemoClockEnabled();
// The system wall clock in nanoseconds.
int64_t WallClockNs();

}  // namespace vex
