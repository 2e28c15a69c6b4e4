// The lean main programs: composed without the studio light and the motion reveal,
// used in the frames where both are off, and the bare one, composed without the
// look's volume as well, used where that is off too. Over moving frames each must
// draw exactly what the full program draws, and the fuller program must come back
// as soon as a host turns any of them on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

// Both instances of a comparison must see the same animation time, so the clock
// follows the host's time; set before anything in this binary reads it.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

// The test-only switch: the same look without a lean program, so its plan never
// picks one.
class FullProgramOnly : public LumenshadeProbe {
 public:
  FullProgramOnly() { SetLeanFragmentShaders({}); }
};

struct Setting {
  const char* name;
  float value;
};

struct LeanCase {
  const char* label;
  std::vector<Setting> settings;
  int program;  // which draws these frames: 0 the full program, 1 the lean one, 2 the bare one
};
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.label; }

class LeanProgramTest : public PipelineTest, public ::testing::WithParamInterface<LeanCase> {
 protected:
  static constexpr int kW = 96, kH = 54;

  // Frame `frame` of a figure walking across the picture.
  ffgl::FFGLTextureStruct Figure(int frame) { return Input(kW, kH, KeyedFigure(kW, kH, 0.3f + 0.05f * frame, 0.5f)); }

  template <class T>
  std::vector<uint8_t> Draw(T& fx, vextest::Target& host, int frame) {
    const GLint vp[4] = {0, 0, kW, kH};
    ffgl::FFGLTextureStruct input = Figure(frame);
    fx.SetTime(frame / 30.0);
    EXPECT_EQ(RunFrame(fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    return host.ReadRGBA8();
  }
};

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

TEST_P(LeanProgramTest, DrawsWhatTheFullProgramDrawsOverMovingFrames) {
  ASSERT_TRUE(kDemoClock);
  auto lean = Instantiate<LumenshadeProbe>(kW, kH);
  auto full = Instantiate<FullProgramOnly>(kW, kH);
  ASSERT_TRUE(lean && full);
  for (const Setting& s : GetParam().settings) {
    lean->Set(s.name, s.value);
    full->Set(s.name, s.value);
  }
  vextest::Target& hostLean = HostTarget(kW, kH);
  vextest::Target& hostFull = HostTarget(kW, kH);
  for (int frame = 0; frame < 6; ++frame) {
    const std::vector<uint8_t> a = Draw(*lean, hostLean, frame);
    const std::vector<uint8_t> b = Draw(*full, hostFull, frame);
    EXPECT_EQ(lean->ActiveProgram(), GetParam().program) << "frame " << frame;
    EXPECT_EQ(lean->Last().main.lean, GetParam().program != 0) << "the plan makes the choice";
    EXPECT_EQ(lean->Last().main.bare, GetParam().program == 2);
    EXPECT_FALSE(full->LeanProgramActive());
    EXPECT_EQ(MaxDifference(a, b), 0) << "frame " << frame;
  }
  Deinstantiate(lean);
  Deinstantiate(full);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LeanProgramTest,
    ::testing::Values(LeanCase{"defaults", {}, 2},
                      LeanCase{"every mode with volume", {{"Mode", 2.0f}, {"Volume_3D", 1.0f}}, 1},
                      LeanCase{"fill", {{"Mode", 0.0f}}, 2},
                      LeanCase{"fill with volume", {{"Mode", 0.0f}, {"Volume_3D", 0.7f}}, 1},
                      LeanCase{"volume at its threshold", {{"Volume_3D", 0.001f}}, 2},
                      LeanCase{"volume just above it", {{"Volume_3D", 0.002f}}, 1},
                      LeanCase{"volume with no mix", {{"Volume_3D", 1.0f}, {"Mix", 0.0f}}, 1},
                      LeanCase{"studio just below its threshold", {{"Studio_3D", 0.001f}}, 2},
                      LeanCase{"motion mode with no motion amount", {{"Motion_Mode", 1.0f}, {"Motion", 0.0f}}, 2},
                      LeanCase{"motion amount without motion mode", {{"Motion_Mode", 0.0f}, {"Motion", 1.0f}}, 2},
                      LeanCase{"studio on", {{"Studio_3D", 0.6f}}, 0},
                      LeanCase{"studio on, volume off", {{"Studio_3D", 0.6f}, {"Volume_3D", 0.0f}}, 0},
                      LeanCase{"reveal on", {{"Motion_Mode", 1.0f}, {"Motion", 0.8f}}, 0},
                      LeanCase{"both on", {{"Mode", 2.0f}, {"Studio_3D", 1.0f}, {"Motion_Mode", 1.0f}}, 0}),
    [](const ::testing::TestParamInfo<LeanCase>& info) {
      std::string name = info.param.label;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A VJ turning the studio light or the look's volume up and down again in the
// middle of a show: the program follows the knob from the next frame (the bare one
// while both are off, the lean one while only the volume shows, the full one with
// the studio light), and every frame matches the instance that always draws with
// the full program.
TEST_F(LeanProgramTest, FollowsTheHostsKnobsFromFrameToFrame) {
  struct Knob {
    const char* name;
    float values[6];
    int programs[6];
  };
  const Knob knobs[] = {{"Studio_3D", {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.8f}, {2, 2, 0, 0, 2, 0}},
                        {"Volume_3D", {0.0f, 0.6f, 0.0f, 1.0f, 0.001f, 0.3f}, {2, 1, 2, 1, 2, 1}}};
  for (const Knob& knob : knobs) {
    SCOPED_TRACE(knob.name);
    auto lean = Instantiate<LumenshadeProbe>(kW, kH);
    auto full = Instantiate<FullProgramOnly>(kW, kH);
    ASSERT_TRUE(lean && full);
    vextest::Target& hostLean = HostTarget(kW, kH);
    vextest::Target& hostFull = HostTarget(kW, kH);
    for (int frame = 0; frame < 6; ++frame) {
      lean->Set(knob.name, knob.values[frame]);
      full->Set(knob.name, knob.values[frame]);
      const std::vector<uint8_t> a = Draw(*lean, hostLean, frame);
      const std::vector<uint8_t> b = Draw(*full, hostFull, frame);
      EXPECT_EQ(lean->ActiveProgram(), knob.programs[frame]) << "frame " << frame;
      EXPECT_EQ(MaxDifference(a, b), 0) << "frame " << frame;
    }
    Deinstantiate(lean);
    Deinstantiate(full);
  }
}

}  // namespace
