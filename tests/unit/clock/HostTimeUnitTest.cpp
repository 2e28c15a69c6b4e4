// The unit of the host's time, learnt from the stream: hosts that send seconds and
// hosts that send milliseconds, live and offline, with seeks, loops and clip changes,
// all give the simulations the step a frame really took.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/FrameClock.h"

namespace {

using Unit = vex::HostTimeUnit::Unit;

constexpr int64_t kStart = 5'000'000'000;  // some monotonic instant, in ns

// A host as it drives a clock every frame: set time, then the frame (advance, and
// the step time the simulations get).
struct Host {
  vex::FrameClock clock{kStart};
  int64_t nowNs = kStart;
  double time = 0.0;

  float Frame(double hostStep, double wallStep, bool demoClock = false) {
    time += hostStep;
    nowNs += static_cast<int64_t>(std::llround(wallStep * 1e9));
    clock.SetHostTime(time);
    clock.Advance(nowNs, demoClock);
    return clock.UpdateStepTime();
  }
};

struct Pace {
  const char* what;
  double start;     // the host's time at the first frame
  double hostStep;  // per frame, in the host's unit
  double wallStep;  // per frame, in seconds
  float step;       // what every frame after the first must simulate
  Unit unit;        // what the stream reads as once learnt
};

TEST(HostTimeUnit, EveryPaceStepsAsTheFramesReallyDo) {
  const Pace paces[] = {
      {"seconds, live at 60 fps", 10.0, 1.0 / 60.0, 1.0 / 60.0, 1.0f / 60.0f, Unit::kSeconds},
      {"seconds, live at 30 fps", 0.0, 1.0 / 30.0, 1.0 / 30.0, 1.0f / 30.0f, Unit::kSeconds},
      {"seconds, offline slower than real time", 0.0, 1.0 / 30.0, 0.5, 1.0f / 30.0f, Unit::kSeconds},
      {"seconds, offline faster than real time", 0.0, 1.0 / 30.0, 0.002, 1.0f / 30.0f, Unit::kSeconds},
      {"seconds, one frame a second", 0.0, 1.0, 1.0, 1.0f / 15.0f, Unit::kSeconds},
      {"milliseconds, live at 60 fps", 58'000.0, 1000.0 / 60.0, 1.0 / 60.0, 1.0f / 60.0f, Unit::kMilliseconds},
      {"milliseconds, live at 30 fps", 0.0, 1000.0 / 30.0, 1.0 / 30.0, 1.0f / 30.0f, Unit::kMilliseconds},
      {"milliseconds, live at 144 fps", 0.0, 1000.0 / 144.0, 1.0 / 144.0, 1.0f / 144.0f, Unit::kMilliseconds},
      // Rendered offline in milliseconds, slower than real time: the stream cannot be
      // told from seconds of a very slow host, so the wall clock decides (and clamps).
      {"milliseconds, offline at 2 s a frame", 0.0, 1000.0 / 30.0, 2.0, 1.0f / 15.0f, Unit::kAmbiguous},
  };
  for (const Pace& p : paces) {
    Host host;
    host.time = p.start - p.hostStep;
    EXPECT_FLOAT_EQ(host.Frame(p.hostStep, p.wallStep), 1.0f / 60.0f) << p.what << ": the first frame";
    for (int frame = 1; frame < 30; ++frame)
      EXPECT_NEAR(host.Frame(p.hostStep, p.wallStep), p.step, 2e-4f) << p.what << ", frame " << frame;
    EXPECT_EQ(host.clock.hostTimeUnit(), p.unit) << p.what;
  }
}

// Values from a public log of the main host: milliseconds near 58,000 rising by 38
// to 93 a frame, the frames as far apart on the wall clock.
TEST(HostTimeUnit, AnUnevenMillisecondStreamStepsByEachFramesOwnInterval) {
  const double steps[] = {38, 93, 41, 67, 55, 88, 40, 71, 62, 49, 90, 39, 58, 77, 45};
  Host host;
  host.time = 58'011.0;
  host.Frame(0.0, 0.0);
  for (int round = 0; round < 3; ++round) {
    for (double ms : steps) {
      const float step = host.Frame(ms, ms / 1000.0);
      EXPECT_NEAR(step, std::min(ms / 1000.0, 1.0 / 15.0), 1e-4) << ms << " ms";
    }
  }
  EXPECT_EQ(host.clock.hostTimeUnit(), Unit::kMilliseconds);
}

TEST(HostTimeUnit, SeeksLoopsAndClipChangesKeepTheUnit) {
  struct Jump {
    const char* what;
    double to;       // the host time the jump lands on
    float stepThen;  // what that frame simulates
  };
  const Jump jumps[] = {
      {"loop back to the clip's start", 0.0, 1.0f / 60.0f},
      {"seek back", 1'000.0, 1.0f / 60.0f},
      {"seek ahead by half a minute", 90'000.0, 1.0f / 15.0f},
      {"another clip, its own time", 250.0, 1.0f / 60.0f},
  };
  for (const Jump& j : jumps) {
    Host host;
    host.time = 60'000.0;
    for (int frame = 0; frame < 20; ++frame) host.Frame(1000.0 / 60.0, 1.0 / 60.0);
    ASSERT_EQ(host.clock.hostTimeUnit(), Unit::kMilliseconds) << j.what;
    EXPECT_NEAR(host.Frame(j.to - host.time, 1.0 / 60.0), j.stepThen, 1e-5f) << j.what;
    for (int frame = 0; frame < 10; ++frame)
      EXPECT_NEAR(host.Frame(1000.0 / 60.0, 1.0 / 60.0), 1.0f / 60.0f, 1e-5f) << j.what << ", frame " << frame;
    EXPECT_EQ(host.clock.hostTimeUnit(), Unit::kMilliseconds) << j.what;
  }
}

TEST(HostTimeUnit, AHostThatChangesItsUnitIsFollowed) {
  Host host;
  for (int frame = 0; frame < 20; ++frame) host.Frame(1.0 / 60.0, 1.0 / 60.0);
  EXPECT_EQ(host.clock.hostTimeUnit(), Unit::kSeconds);
  host.time = host.time * 1000.0;  // from now on milliseconds
  host.Frame(0.0, 1.0 / 60.0);
  for (int frame = 0; frame < 20; ++frame) host.Frame(1000.0 / 60.0, 1.0 / 60.0);
  EXPECT_EQ(host.clock.hostTimeUnit(), Unit::kMilliseconds);
  EXPECT_NEAR(host.Frame(1000.0 / 60.0, 1.0 / 60.0), 1.0f / 60.0f, 1e-5f);
}

// The programs' time under FX_DEMO_CLOCK follows the host in seconds, whatever the
// host's unit.
TEST(HostTimeUnit, TheDemoClockRunsInSeconds) {
  Host host;
  host.time = 100'000.0;
  for (int frame = 0; frame < 20; ++frame) host.Frame(1000.0 / 60.0, 1.0 / 60.0, true);
  EXPECT_NEAR(host.clock.time(), std::fmod(host.time / 1000.0, 4096.0), 1e-3);
  EXPECT_NEAR(host.clock.deltaTime(), 1.0f / 60.0f, 1e-4f);
}

}  // namespace
