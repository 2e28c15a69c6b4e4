/*
 * Drives vex::FrameTimer through FrameTimerRig, which supplies a fake clock, environment, marker
 * files, user folders and GPU timestamp queries, and counts every read, call and query the timer
 * makes. As the report tests show, each rig.Frame call takes a time in seconds, then a CPU and a
 * GPU frame time in ms, and an optional size and scale. rig.Run fills a span of time with frames.
 * The tests cover when timing switches on (a perf_on marker in a user folder, or FX_PERF, looked
 * at once per 3 s and shared by all instances), the line written every five seconds, and the ring
 * of four GPU query pairs.
 */
#include "instruments/FrameTimer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/unit/timing/FrameTimerRig.h"

namespace {

using vextest::FrameTimerRig;
using vextest::Lines;

// Reads the five characters before " fps" as a number; for example "    0.6 fps" gives "  0.6",
// and sscanf skips the spaces to get 0.6. Returns -1 when the marker is missing or has fewer than
// five characters before it, so the caller's EXPECT_NEAR fails instead of reading garbage.
double FpsOf(const std::string& line) {
  const size_t at = line.find(" fps");
  double fps = -1.0;
  if (at != std::string::npos && at >= 5) std::sscanf(line.substr(at - 5, 5).c_str(), "%lf", &fps);
  return fps;
}

// ---------------------------------------------------------------------------
// Switching on and off

TEST(FrameTimerSwitch, OffCostsOneClockReadPerFrameAndTouchesNothing) {
  FrameTimerRig rig;
  vex::FrameTimer timer(rig.Env());
  int frames = 0;
  // Ten seconds in steps of 1/60 s is about 600 frames, and with timing off each one must cost
  // exactly one clock read.
  for (double t = 100.0; t < 110.0; t += 1.0 / 60.0, ++frames) rig.Frame(timer, t, 1.0, 1.0);

  EXPECT_FALSE(timer.timingOn());
  EXPECT_EQ(rig.clockReads, frames);
  // The looks fall at 100, 103, 106 and 109, which gives four calls in the span up to 110.
  EXPECT_EQ(rig.getenvCalls, 4) << "the environment is looked at once per 3 s, not per frame";
  EXPECT_EQ(rig.queries.generated, 0);
  EXPECT_EQ(rig.queries.timestamps, 0);
  EXPECT_FALSE(rig.HasLog(0));
  EXPECT_FALSE(rig.HasLog(1));
}

// The two marker flags put perf_on in folders[0] or folders[1]. reportFolder is the index of the
// folder expected to receive the log.
struct SwitchCase {
  const char* label;
  bool markerFirst;
  bool markerSecond;
  const char* fxPerf;  // null: not set
  int reportFolder;    // -1: timer stays off
};

class FrameTimerReportFolder : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(FrameTimerReportFolder, FollowsTheMarkerThenTheEnvironment) {
  const SwitchCase& c = GetParam();
  FrameTimerRig rig;
  if (c.markerFirst) rig.Touch(rig.folders[0] + "perf_on");
  if (c.markerSecond) rig.Touch(rig.folders[1] + "perf_on");
  if (c.fxPerf) rig.vars["FX_PERF"] = c.fxPerf;
  vex::FrameTimer timer(rig.Env());

  // 100 to 105.1 spans one five-second window, so exactly one line is expected in the chosen
  // folder and none in the other.
  rig.Run(timer, 100.0, 105.1);

  if (c.reportFolder < 0) {
    EXPECT_FALSE(timer.timingOn());
    EXPECT_FALSE(rig.HasLog(0));
    EXPECT_FALSE(rig.HasLog(1));
    EXPECT_EQ(rig.queries.generated, 0);
    return;
  }
  EXPECT_TRUE(timer.timingOn());
  EXPECT_EQ(timer.reportFolder(), rig.folders[c.reportFolder]);
  EXPECT_EQ(Lines(rig.Log(c.reportFolder)).size(), 1u);
  EXPECT_FALSE(rig.HasLog(1 - c.reportFolder));
}

// A marker beats FX_PERF, and when both folders have a marker the first one wins. FX_PERF only has
// to be set: an empty value still switches timing on and points it at folder 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTimerReportFolder,
    ::testing::Values(SwitchCase{"nothing", false, false, nullptr, -1},
                      SwitchCase{"markerInSecond", false, true, nullptr, 1},
                      SwitchCase{"fxPerfAlone", false, false, "1", 0},
                      SwitchCase{"fxPerfEmptyValue", false, false, "", 0},
                      SwitchCase{"fxPerfAndMarkerInSecond", false, true, "1", 1},
                      SwitchCase{"markersInBoth", true, true, nullptr, 0}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.label); });

TEST(FrameTimerSwitch, RemovingTheMarkerSwitchesOffAtTheNextCheck) {
  FrameTimerRig rig;
  const std::string marker = rig.folders[1] + "perf_on";
  rig.Touch(marker);
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 1.0, 1.0);
  ASSERT_TRUE(timer.timingOn());

  std::filesystem::remove(marker);
  // Looks happen at 100 and then at 103, so the frame at 102.9 still sees the answer from 100.
  rig.Frame(timer, 102.9, 1.0, 1.0);
  EXPECT_TRUE(timer.timingOn()) << "no check before 3 s have passed";
  rig.Frame(timer, 103.0, 1.0, 1.0);
  EXPECT_FALSE(timer.timingOn());

  // Switching off at 103 drops the window opened at 100, which would otherwise have reported at
  // 105.
  rig.Run(timer, 103.1, 112.0);
  EXPECT_FALSE(rig.HasLog(1)) << "a switched-off timer writes no line";
}

TEST(FrameTimerSwitch, CreatingTheMarkerStartsAFreshWindowAtTheNextCheck) {
  FrameTimerRig rig;
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 1.0, 1.0);
  rig.Touch(rig.folders[0] + "perf_on");
  rig.Frame(timer, 102.9, 1.0, 1.0);
  EXPECT_FALSE(timer.timingOn());
  EXPECT_EQ(rig.queries.generated, 0);

  // The look at 103 opens a window that closes at 108, so nothing is written by 107.9 and one line
  // is written by 108.1.
  rig.Run(timer, 103.0, 107.9);
  EXPECT_TRUE(timer.timingOn());
  EXPECT_FALSE(rig.HasLog(0)) << "the window began at the check, 103 s";
  rig.Run(timer, 107.9, 108.1);
  EXPECT_EQ(Lines(rig.Log(0)).size(), 1u);
}

TEST(FrameTimerSwitch, InstancesShareOneLookPerThreeSeconds) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  vex::FrameTimer a(rig.Env());
  vex::FrameTimer b(rig.Env());

  // a looks at 100 and sets the shared next look to 103, so b at 100.5 reuses that answer. At 103
  // a looks again, and b at 103.5 finds the look already done.
  rig.Frame(a, 100.0, 1.0, 1.0);
  EXPECT_EQ(rig.getenvCalls, 1);
  rig.Frame(b, 100.5, 1.0, 1.0);
  EXPECT_EQ(rig.getenvCalls, 1) << "the second instance uses the process-wide answer";
  EXPECT_TRUE(b.timingOn());

  rig.Frame(a, 103.0, 1.0, 1.0);
  EXPECT_EQ(rig.getenvCalls, 2);
  rig.Frame(b, 103.5, 1.0, 1.0);
  EXPECT_EQ(rig.getenvCalls, 2);
}

TEST(FrameTimerSwitch, AStaleSharedCheckTimeIsIgnored) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  // The timer is expected to look anyway at 100 and to reset the shared time to 100 + 3.
  rig.shared.nextCheck = 1e6;  // left by a clock far ahead of this one
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 1.0, 1.0);
  EXPECT_TRUE(timer.timingOn());
  EXPECT_DOUBLE_EQ(rig.shared.nextCheck, 103.0);
}

// ---------------------------------------------------------------------------
// Report lines

TEST(FrameTimerReport, LinesHaveTheExactFormatAndCoverOnlyTheirWindow) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  vex::FrameTimer timer(rig.Env());
  // Window 1 (opens at 100): three frames; GPU results arrive one frame late, so
  // the third frame's GPU time lands in window 2.
  rig.Frame(timer, 100.0, 2.0, 1.5, 1920, 1080, 0.75f);
  rig.Frame(timer, 102.0, 4.0, 2.5, 1920, 1080, 0.75f);
  rig.Frame(timer, 105.0, 3.0, 1.0, 1920, 1080, 0.75f);
  // Window 2 (opens at 105.003): smaller maxima than window 1, so a maximum that
  // was not reset would show.
  rig.Frame(timer, 107.0, 1.0, 0.5, 1920, 1080, 0.75f);
  rig.Frame(timer, 110.1, 3.0, 0.25, 1920, 1080, 0.75f);

  // Window 1 holds CPU 2, 4, 3 (mean 3.00, max 4.00) and GPU 1.5, 2.5 (mean 2.00, max 2.50), which
  // is 3 frames in 5 s, or 0.6 fps. Window 2 holds CPU 1, 3 (2.00, 3.00) and GPU 1.0, 0.5 (0.75,
  // 1.00), which is 2 frames, or 0.4 fps. The frame that closes a window counts in that window.
  const std::vector<std::string> lines = Lines(rig.Log(0));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "2024-05-06 07:08:09  Vex Lumenshade     1920x1080  scale  75%    0.6 fps  "
            "gpu   2.00 ms (max   2.50)  cpu  3.00 ms (max  4.00)\n");
  EXPECT_EQ(lines[1],
            "2024-05-06 07:08:09  Vex Lumenshade     1920x1080  scale  75%    0.4 fps  "
            "gpu   0.75 ms (max   1.00)  cpu  2.00 ms (max  3.00)\n");
}

TEST(FrameTimerReport, OneLineEveryFiveSecondsEachWithItsOwnFrames) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  vex::FrameTimer timer(rig.Env());
  rig.Run(timer, 100.0, 104.9);
  EXPECT_FALSE(rig.HasLog(0));
  rig.Run(timer, 104.9, 116.0);

  const std::vector<std::string> lines = Lines(rig.Log(0));
  // Windows close near 105, 110 and 115, which gives three lines. Each must show about 60 fps and
  // 1 ms everywhere, which fails if frames from an earlier window were carried over.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_NEAR(FpsOf(line), 60.0, 0.5) << line;
    EXPECT_NE(line.find("gpu   1.00 ms (max   1.00)  cpu  1.00 ms (max  1.00)"), std::string::npos) << line;
  }
}

struct NoGpuCase {
  const char* label;
  bool holdResults;
  double gpuMs;
};

class FrameTimerNoGpu : public ::testing::TestWithParam<NoGpuCase> {};

// Results still in flight, or a pair whose end is not after its start, give a
// window without a GPU figure.
TEST_P(FrameTimerNoGpu, WindowWithoutGpuResultReportsMinusOne) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  rig.queries.holdResults = GetParam().holdResults;
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 1.0, GetParam().gpuMs);
  rig.queries.gpuNowNs -= 1000000;  // no idle time: the next pair starts where this ended
  rig.Frame(timer, 101.0, 1.0, GetParam().gpuMs);
  // The frames at 100, 101 and 105 make one window with no usable GPU sample, so the mean shows -1
  // and the maximum stays at 0.
  rig.Frame(timer, 105.0, 1.0, GetParam().gpuMs);

  const std::vector<std::string> lines = Lines(rig.Log(0));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("gpu  -1.00 ms (max   0.00)"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTimerNoGpu,
                         ::testing::Values(NoGpuCase{"resultsInFlight", true, 2.0},
                                           NoGpuCase{"zeroLengthPairs", false, 0.0}),
                         [](const ::testing::TestParamInfo<NoGpuCase>& info) {
                           return std::string(info.param.label);
                         });

// The scale rounds to the nearest whole percent (0.9186 gives 92%). An empty name leaves blanks in
// its column, and a 19-letter name is cut to its first 16 letters.
TEST(FrameTimerReport, FormatsScaleAndName) {
  struct Case {
    float scale;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {0.75f, "Vex Lumenshade", "  Vex Lumenshade      640x360   scale  75%"},
      {0.9186f, "Vex Lumenshade", "  Vex Lumenshade      640x360   scale  92%"},
      {1.0f, "Vex Lumenshade", "  Vex Lumenshade      640x360   scale 100%"},
      {0.5f, "", "                      640x360   scale  50%"},
      {0.5f, "ABCDEFGHIJKLMNOPQRS", "  ABCDEFGHIJKLMNOP    640x360   scale  50%"},
  };
  for (const Case& c : cases) {
    const std::string line = vex::FormatReportLine("D", c.name, 640, 360, c.scale, 60.0, -1.0, 0.0, 1.0, 2.0);
    // The date argument "D" is one character, so the comparison starts at index 1, just after it.
    EXPECT_EQ(line.substr(1, std::string(c.expected).size()), c.expected) << line;
  }
}

TEST(FrameTimerReport, AFolderThatCannotBeOpenedLosesTheLineButKeepsTheWindowGoing) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  const std::string missing = rig.home.path() + "/not yet/Orvane/";
  // The only user folder does not exist yet, so opening perf.log in it must fail.
  rig.folders = {missing};
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 9.0, 1.0);
  rig.Frame(timer, 105.0, 9.0, 1.0);  // the line for this window is lost
  // Failing to write does not make the timer create the folder.
  EXPECT_FALSE(vextest::Exists(missing));

  std::filesystem::create_directories(missing);
  rig.Frame(timer, 107.0, 1.0, 1.0);
  rig.Frame(timer, 110.1, 3.0, 1.0);

  // Only the second window's line appears: CPU 1 and 3 give a mean of 2.00 and a max of 3.00, so
  // the lost window's 9 ms samples were not carried over.
  const std::vector<std::string> lines = Lines(vextest::ReadFile(missing + "perf.log"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cpu  2.00 ms (max  3.00)"), std::string::npos) << lines[0];
}

TEST(FrameTimerReport, FolderWithSpacesAndNonAsciiCharacters) {
  FrameTimerRig rig;
  // The marker must be found in a folder whose name has spaces and multi-byte UTF-8.
  rig.folders = {rig.home.MakeFolder("Mes documents \xC3\xA9t\xC3\xA9/Orvane \xE2\x98\x85")};
  rig.Touch(rig.folders[0] + "perf_on");
  vex::FrameTimer timer(rig.Env());
  rig.Run(timer, 100.0, 105.1);
  EXPECT_TRUE(timer.timingOn());
  EXPECT_EQ(Lines(rig.Log(0)).size(), 1u);
}

// ---------------------------------------------------------------------------
// The GPU ring

TEST(FrameTimerRing, NeverWaitsAndSkipsAFrameWhenFourPairsAreInFlight) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  rig.queries.holdResults = true;
  vex::FrameTimer timer(rig.Env());
  // Each of the four frames takes one pair (8 timestamps), and while results are held none is
  // read.
  for (int i = 0; i < 4; ++i) rig.Frame(timer, 100.0 + 0.1 * i, 1.0, 2.0);
  EXPECT_EQ(rig.queries.timestamps, 8);
  EXPECT_EQ(rig.queries.resultsRead, 0);

  rig.Frame(timer, 100.4, 1.0, 9.0);  // no free pair: this frame gets no GPU figure
  EXPECT_EQ(rig.queries.timestamps, 8);

  rig.queries.holdResults = false;
  rig.queries.ReleaseHeld();
  rig.Frame(timer, 100.5, 1.0, 2.0);  // reads all four, then measures itself
  EXPECT_EQ(rig.queries.resultsRead, 8);
  EXPECT_EQ(rig.queries.timestamps, 10);

  rig.Frame(timer, 105.0, 1.0, 2.0);
  const std::vector<std::string> lines = Lines(rig.Log(0));
  ASSERT_EQ(lines.size(), 1u);
  // The 9 ms frame was never measured, so both the mean and the max stay at 2.00.
  EXPECT_NE(lines[0].find("gpu   2.00 ms (max   2.00)"), std::string::npos) << lines[0];
}

TEST(FrameTimerRing, ReleaseDeletesTheNamesAndKeepsTheStatistics) {
  FrameTimerRig rig;
  rig.vars["FX_PERF"] = "1";
  vex::FrameTimer timer(rig.Env());
  rig.Frame(timer, 100.0, 2.0, 1.0);
  // The first frame creates all 8 query names, two for each of the four pairs.
  EXPECT_EQ(rig.queries.live.size(), 8u);

  timer.Release();
  EXPECT_TRUE(rig.queries.live.empty());
  EXPECT_FALSE(timer.queriesMade());
  timer.Release();  // a second Clean has nothing left to delete

  rig.Frame(timer, 101.0, 4.0, 1.0);
  // Release leaves nothing, so the next frame creates a fresh set of 8, for 16 in total.
  EXPECT_EQ(rig.queries.generated, 16);
  EXPECT_EQ(rig.queries.live.size(), 8u);
  rig.Frame(timer, 105.0, 3.0, 1.0);
  const std::vector<std::string> lines = Lines(rig.Log(0));
  ASSERT_EQ(lines.size(), 1u);
  // CPU 2, 4 and 3 give a mean of 3.00 and a max of 4.00, so the frame measured before Release
  // still counts.
  EXPECT_NE(lines[0].find("cpu  3.00 ms (max  4.00)"), std::string::npos) << lines[0];
}

}  // namespace
