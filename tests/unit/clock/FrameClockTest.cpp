// The per-instance clocks: programs' time, step time and the bar counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/FrameClock.h"

namespace {

constexpr int64_t kStart = 1'700'000'000'000'000'000;  // some wall-clock instant, in ns
// Nanoseconds per millisecond, so 250 * kMs is a quarter second.
constexpr int64_t kMs = 1'000'000;

// Wall mode counts seconds since construction, so the first Advance at +250 ms gives time 0.25,
// and its step equals that time.
TEST(FrameClockWall, FirstFrameCountsFromConstruction) {
  vex::FrameClock clock(kStart);
  EXPECT_EQ(clock.frame(), 0);
  clock.Advance(kStart + 250 * kMs, false);
  EXPECT_EQ(clock.frame(), 1);
  EXPECT_FLOAT_EQ(clock.time(), 0.25f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), clock.time());

  clock.Advance(kStart + 300 * kMs, false);
  EXPECT_EQ(clock.frame(), 2);
  EXPECT_FLOAT_EQ(clock.time(), 0.3f);
  // From 0.25 s to 0.3 s the step is 0.05, compared with a tolerance because float subtraction is
  // inexact.
  EXPECT_NEAR(clock.deltaTime(), 0.05f, 1e-6f);
}

// Wall mode passes a 10 s gap through whole, unlike the demo clock's quarter-second limit.
TEST(FrameClockWall, IgnoresHostTimeAndDoesNotLimitTheStep) {
  vex::FrameClock clock(kStart);
  clock.SetHostTime(5000.0);
  clock.Advance(kStart + 10'000 * kMs, false);
  EXPECT_FLOAT_EQ(clock.time(), 10.0f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 10.0f);
}

// Demo mode takes host time modulo 4096, so 5000 reads as 904.
TEST(FrameClockDemo, WrapsHostTimeAt4096) {
  vex::FrameClock clock(kStart);
  clock.SetHostTime(5000.0);
  clock.Advance(kStart, true);
  EXPECT_FLOAT_EQ(clock.time(), 904.0f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.25f);  // from 0 to 904: a jump ahead

  clock.SetHostTime(8191.99);
  clock.Advance(kStart, true);
  EXPECT_NEAR(clock.time(), 4095.99f, 1e-3f);
  // Crossing 8192 wraps the time back to 0.01; the step from 4095.99 to 0.01 is negative and so
  // reads as 0.
  clock.SetHostTime(8192.01);
  clock.Advance(kStart, true);
  EXPECT_NEAR(clock.time(), 0.01f, 1e-4f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
}

TEST(FrameClockDemo, StepsAreLimitedToAQuarterSecondAndNeverNegative) {
  struct Case {
    double from, to;
    float deltaTime;
  };
  const Case cases[] = {
      {10.0, 12.0, 0.25f},       // jump ahead
      {10.0, 10.25, 0.25f},      // exactly the limit
      {10.0, 10.1, 0.1f},        // ordinary step
      {10.0, 9.0, 0.0f},         // backwards
      {10.0, 10.0, 0.0f},        // standing still
      {-10.0, -9.5, 0.25f},      // negative host time keeps its sign through the wrap
  };
  for (const Case& c : cases) {
    vex::FrameClock clock(kStart);
    clock.SetHostTime(c.from);
    clock.Advance(kStart, true);
    clock.SetHostTime(c.to);
    clock.Advance(kStart, true);
    EXPECT_NEAR(clock.deltaTime(), c.deltaTime, 1e-5f) << c.from << " -> " << c.to;
    // std::fmod keeps the dividend's sign, so -9.5 stays -9.5 in the expected time.
    EXPECT_FLOAT_EQ(clock.time(), static_cast<float>(std::fmod(c.to, 4096.0))) << c.from << " -> " << c.to;
  }
}

// Without SetHostTime, demo time stays at 0 while the frame count rises, and the step time stays
// at its 1/60 default.
TEST(FrameClockDemo, HostThatNeverSetsTimeStaysAtZero) {
  vex::FrameClock clock(kStart);
  for (int i = 0; i < 3; ++i) {
    clock.Advance(kStart + i * 1000 * kMs, true);
    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f);
  }
  EXPECT_EQ(clock.frame(), 3);
}

// Host steps are clamped to between 1/240 s and 1/15 s (e.g. 1 s becomes 1/15), and zero or
// backward steps fall back to 1/60.
TEST(FrameClockStep, FromHostTimeClamped) {
  struct Case {
    const char* what;
    double step;
    float expected;
  };
  const Case cases[] = {
      {"one second per frame", 1.0, 1.0f / 15.0f},
      {"one millisecond per frame", 0.001, 1.0f / 240.0f},
      {"exactly 1/30", 1.0 / 30.0, 1.0f / 30.0f},
      {"backwards", -0.5, 1.0f / 60.0f},
      {"standing still", 0.0, 1.0f / 60.0f},
  };
  for (const Case& c : cases) {
    vex::FrameClock clock(kStart);
    clock.SetHostTime(100.0);
    EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f) << c.what << ": first frame has no previous time";
    clock.SetHostTime(100.0 + c.step);
    EXPECT_FLOAT_EQ(clock.UpdateStepTime(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(clock.stepTime(), c.expected) << c.what;
    // The stored last host time is the raw value, not the clamped step.
    EXPECT_EQ(clock.lastHostTime(), 100.0 + c.step) << c.what;
  }
}

TEST(FrameClockStep, StartsAtOneSixtiethAndForgetsHostTime) {
  vex::FrameClock clock(kStart);
  EXPECT_FLOAT_EQ(clock.stepTime(), 1.0f / 60.0f);
  EXPECT_FALSE(clock.hasLastHostTime());

  clock.SetHostTime(0.0);
  EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f);
  clock.SetHostTime(0.05);
  EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 0.05f);

  // Recreated field targets: the next step is nominal again, then host time rules.
  clock.ForgetHostTime();
  clock.SetHostTime(0.1);
  EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f);
  clock.SetHostTime(0.15);
  EXPECT_NEAR(clock.UpdateStepTime(), 0.05f, 1e-6f);
}

// A timeline with pre-roll sends times below zero; they step like any others.
TEST(FrameClockStep, NegativeHostTimeStepsLikeAnyOther) {
  vex::FrameClock clock(kStart);
  double t = -2.0;
  clock.SetHostTime(t);
  EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f) << "no previous time yet";
  // 90 frames at 1/30 s starting from -2 cross zero at frame 60, so the sign change is stepped
  // through like any other frame.
  for (int frame = 1; frame <= 90; ++frame) {  // through zero at 30 fps
    t += 1.0 / 30.0;
    clock.SetHostTime(t);
    EXPECT_NEAR(clock.UpdateStepTime(), 1.0f / 30.0f, 1e-6f) << "at host time " << t;
  }
  clock.ForgetHostTime();
  clock.SetHostTime(-1.0);
  EXPECT_FLOAT_EQ(clock.UpdateStepTime(), 1.0f / 60.0f) << "forgotten: nominal again";
  clock.SetHostTime(-1.0 + 0.05);
  EXPECT_NEAR(clock.UpdateStepTime(), 0.05f, 1e-6f);
}

// A fall from 0.9 to 0.1 counts a bar (beat clock 1.1 = bars + phase), while a fall from 0.9 to
// 0.5 does not, so only a large drop in phase reads as a wrap.
TEST(FrameClockBeat, BarCounterAdvancesOnWrap) {
  struct Case {
    float first, second;
    float bars;
    float beatClock;
  };
  const Case cases[] = {
      {0.9f, 0.1f, 1.0f, 1.1f},
      {0.9f, 0.5f, 0.0f, 0.5f},
      {0.97f, 0.02f, 1.0f, 1.02f},
      {0.2f, 0.8f, 0.0f, 0.8f},
  };
  for (const Case& c : cases) {
    vex::FrameClock clock(kStart);
    clock.SetBeat(128.0f, c.first);
    EXPECT_FLOAT_EQ(clock.UpdateBeatClock(), c.first);
    clock.SetBeat(128.0f, c.second);
    EXPECT_FLOAT_EQ(clock.UpdateBeatClock(), c.beatClock) << c.first << " -> " << c.second;
    EXPECT_EQ(clock.barCounter(), c.bars) << c.first << " -> " << c.second;
  }
}

// Without SetBeat the clock reports 120 bpm and phase 0, and repeated updates count no bars.
TEST(FrameClockBeat, WithoutBeatInfo) {
  vex::FrameClock clock(kStart);
  EXPECT_EQ(clock.UpdateBeatClock(), 0.0f);
  EXPECT_EQ(clock.UpdateBeatClock(), 0.0f);
  EXPECT_EQ(clock.bpm(), 120.0f);
  EXPECT_EQ(clock.phase(), 0.0f);
}

// Five passes over phases 0 to 0.9 give four wraps back to 0, so the final beat clock is 4 bars
// plus phase 0.9.
TEST(FrameClockBeat, CountsManyBars) {
  vex::FrameClock clock(kStart);
  float beat = 0.0f;
  for (int bar = 0; bar < 5; ++bar) {
    for (float p : {0.0f, 0.3f, 0.6f, 0.9f}) {
      clock.SetBeat(120.0f, p);
      beat = clock.UpdateBeatClock();
    }
  }
  EXPECT_FLOAT_EQ(beat, 4.9f);
}

// NaN and infinite host time and beat values are dropped, keeping the last finite ones for time,
// step and beat clock.
TEST(FrameClockHostInput, NonFiniteValuesAreIgnored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  vex::FrameClock clock(kStart);
  clock.SetHostTime(2.0);
  clock.SetHostTime(nan);
  clock.SetHostTime(inf);
  EXPECT_EQ(clock.hostTime(), 2.0);
  clock.SetBeat(140.0f, 0.25f);
  clock.SetBeat(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(clock.bpm(), 140.0f);
  EXPECT_EQ(clock.phase(), 0.25f);

  clock.Advance(kStart, true);
  EXPECT_FLOAT_EQ(clock.time(), 2.0f);
  EXPECT_TRUE(std::isfinite(clock.UpdateStepTime()));
  EXPECT_TRUE(std::isfinite(clock.UpdateBeatClock()));
}

// DemoClockEnabled keeps its first reading, so flipping the variable afterwards must not change
// the answer.
TEST(DemoClockSwitch, ReadOncePerProcess) {
  const bool first = vex::DemoClockEnabled();
  if (first) {
    unsetenv("FX_DEMO_CLOCK");
  } else {
    setenv("FX_DEMO_CLOCK", "", 1);  // presence counts, not the value
  }
  EXPECT_EQ(vex::DemoClockEnabled(), first);
}

// Compares each of 1000 reads with the one before it.
TEST(MonotonicClock, NeverGoesBackInNanoseconds) {
  int64_t previous = vex::MonotonicNs();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = vex::MonotonicNs();
    EXPECT_GE(now, previous);
    previous = now;
  }
}

}  // namespace
