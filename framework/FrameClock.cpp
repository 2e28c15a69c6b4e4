// The frame clock's arithmetic. The float / double steps are deliberate: programs
// see 32-bit values, while host time stays double until the last moment so that
// long sessions keep their precision.
#include "framework/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace vex {

void FrameClock::SetHostTime(double value) {
  // A host is an untrusted caller: a NaN or infinite time would poison the step
  // time and, through it, every simulation's state. Keep the last good value.
  if (!std::isfinite(value)) return;
  hostTime_ = value;
  hostTimeSet_ = true;
}

void FrameClock::SetBeat(float bpm, float phase) {
  if (std::isfinite(bpm)) bpm_ = bpm;
  if (std::isfinite(phase)) phase_ = phase;
}

void FrameClock::LearnHostUnit(int64_t nowNs) {
  if (advanced_) {
    wallInterval_ = static_cast<double>(nowNs - lastAdvanceNs_) / 1e9;
    if (frameHostTimeSet_ && hostTimeSet_) unit_.Observe(hostTime_ - frameHostTime_, wallInterval_);
  }
  advanced_ = true;
  lastAdvanceNs_ = nowNs;
  frameHostTimeSet_ = hostTimeSet_;
  frameHostTime_ = hostTime_;
}

void FrameClock::Advance(int64_t nowNs, bool demoClock) {
  frame_ += 1;
  LearnHostUnit(nowNs);
  if (!demoClock) {
    // Seconds since construction, from the wall clock.
    const float ns = static_cast<float>(nowNs - startNs_);
    const float t = ns / 1e6f / 1000.0f;
    deltaTime_ = t - prevTime_;
    prevTime_ = t;
    time_ = t;
    return;
  }
  // Demo clock: follow the host, wrapped so that a float keeps sub-millisecond
  // steps however long the host has been running. A wrap or a seek back gives no
  // time step; a big jump ahead counts as a quarter second at most.
  const float t = static_cast<float>(std::fmod(hostSeconds(), 4096.0));
  time_ = t;
  const float d = t - prevTime_;
  if (d > 0.25f) {
    deltaTime_ = 0.25f;
  } else if (d > 0.0f) {
    deltaTime_ = d;
  } else {
    deltaTime_ = 0.0f;
  }
  prevTime_ = t;
}

float FrameClock::UpdateStepTime() {
  const double step = hostTime_ - lastHostTime_;
  if (!hasLastHostTime_ || !(step > 0.0)) {
    // No previous time, a host that does not advance time, or a loop / seek back:
    // simulate one nominal frame.
    stepTime_ = 1.0f / 60.0f;
  } else {
    // A stream whose unit cannot be told steps as the wall clock does.
    const double seconds =
        unit_.unit() == HostTimeUnit::Unit::kAmbiguous ? wallInterval_ : step * unit_.SecondsPerUnit();
    stepTime_ = static_cast<float>(std::clamp(seconds, 1.0 / 240.0, 1.0 / 15.0));
  }
  hasLastHostTime_ = true;
  lastHostTime_ = hostTime_;
  return stepTime_;
}

float FrameClock::UpdateBeatClock() {
  // A phase that drops by more than half a bar has wrapped into the next bar.
  if (phase_ < lastPhase_ - 0.5f) barCounter_ += 1.0f;
  lastPhase_ = phase_;
  return barCounter_ + phase_;
}

bool DemoClockEnabled() {
  // Read once per process (thread-safe local static); only presence matters.
  static const bool enabled = std::getenv("FX_DEMO_CLOCK") != nullptr;
  return enabled;
}

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace vex
