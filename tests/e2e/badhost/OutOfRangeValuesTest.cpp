// A MIDI or OSC mapping can overshoot: a host sends values beyond a range or between
// and beyond the options. The module keeps the nearest declared value, reports that
// one back (codes 9 and 7), and its picture stays a premultiplied picture inside
// [0, 1] that looks as the kept value looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/ModuleFixture.h"

namespace {

// Pictures of two instances are compared, so their animation follows the host's clock.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

class OutOfRangeValuesTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 160;
  static constexpr int kH = 90;
  OutOfRangeValuesTest() : e2e::ModuleFixture(kW, kH) {}

  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    host_.Release();
    // The float target keeps values outside [0, 1] and non-finite values instead of clamping them
    // as an 8-bit target would, so BadPixels can catch an overshoot.
    ASSERT_TRUE(host_.Create(kW, kH, GL_RGBA32F));
  }

  // A performer that moves, so the motion reveal has something to show.
  std::vector<float> RunFrames(int frames) {
    std::vector<float> last;
    for (int f = 0; f < frames; ++f) {
      // The figure's centre moves 0.08 per frame, from 0.3 at frame 0 to 0.62 at frame 4. Each
      // frame gets a fresh input texture, which is deleted at the end of the loop.
      const GLuint input = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.3f + 0.08f * f, 0.2f, 0.35f));
      ffgl::FFGLTextureStruct record{kW, kH, kW, kH, input};
      ffgl::FFGLTextureStruct* records[1] = {&record};
      ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
      // The time steps by 1/60 s per frame, the same for every instance, so two runs render the
      // same animation.
      loader_.SetTime(instance_, f / 60.0);
      BindHost();
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_EQ(loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue, ffgl::FF_SUCCESS);
      EXPECT_EQ(HostStateAfter(), "");
      last = host_.ReadFloat();
      // This sums over every frame of every RunFrames call in the test, not just the returned last
      // frame.
      badPixels_ += BadPixels(last);
      glDeleteTextures(1, &input);
    }
    return last;
  }

  // A pixel counts as bad if its alpha is non-finite or outside [0, 1 + 1e-5], or if any colour
  // channel is non-finite, negative or above alpha + 1e-5. For example, (0.6, 0.2, 0.1, 0.5) is
  // bad because 0.6 > 0.5. A trailing partial pixel is skipped.
  static int BadPixels(const std::vector<float>& px) {
    int bad = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      const float a = px[i + 3];
      bool ok = std::isfinite(a) && a >= 0.0f && a <= 1.0f + 1e-5f;
      for (int c = 0; c < 3; ++c) ok = ok && std::isfinite(px[i + c]) && px[i + c] >= 0.0f && px[i + c] <= a + 1e-5f;
      if (!ok) ++bad;
    }
    return bad;
  }

  float Get(const char* name) {
    // The sentinel stays if GetParameter fails, and the caller's comparison then fails too.
    float value = -12345.0f;
    EXPECT_TRUE(loader_.GetParameter(instance_, ParamIndex(name), &value)) << name;
    return value;
  }

  long badPixels_ = 0;
};

TEST_F(OutOfRangeValuesTest, StoredValuesAreTheNearestDeclaredOnesAndAreReportedBack) {
  Instantiate();
  struct Case {
    const char* name;
    float sent;
    float kept;
  };
  // Each case pairs a sent value with the expected stored value. Mode 1.5, halfway between
  // options, is expected to be kept as 2, and Material ±1e30 as 0 and 11.
  const Case cases[] = {
      {"Motion", 1.01f, 1.0f},      {"Motion", 10.0f, 1.0f},    {"Motion_Decay", 1.0f, 0.99f},
      {"Inertia", -4.0f, 0.0f},     {"Mode", 2.5f, 2.0f},       {"Mode", 7.0f, 2.0f},
      {"Mode", 1.5f, 2.0f},         {"Material", -1e30f, 0.0f}, {"Material", 1e30f, 11.0f},
      {"Render_Scale", 3.6f, 3.0f},
  };
  for (const Case& c : cases) {
    SetParam(c.name, c.sent);
    EXPECT_FLOAT_EQ(Get(c.name), c.kept) << c.name << " sent " << c.sent;
    const char* shown = static_cast<const char*>(
        loader_.CallInt(ffgl::FF_GET_PARAMETER_DISPLAY, ParamIndex(c.name), instance_).PointerValue);
    ASSERT_NE(shown, nullptr);
    // The display text is parsed back as a number and must equal the kept value, not the sent one.
    EXPECT_FLOAT_EQ(std::strtof(shown, nullptr), c.kept) << c.name << " is shown as " << shown;
  }
}

TEST_F(OutOfRangeValuesTest, MotionBeyondOneKeepsTheRevealPremultiplied) {
  Instantiate();
  SetParam("Motion_Mode", 1.0f);
  SetParam("Mode", 2.0f);
  // Motion 10 is kept as 1 and drives the motion reveal, which Motion_Mode 1 selects.
  SetParam("Motion", 10.0f);
  RunFrames(5);
  EXPECT_EQ(badPixels_, 0) << "pixels outside [0, 1] or not premultiplied over 5 frames";
}

TEST_F(OutOfRangeValuesTest, AnOptionPastTheLastDrawsTheLastOption) {
  // Each call renders with a new instance, so both pictures start from empty histories.
  auto frameWithMode = [&](float mode) {
    Instantiate();
    SetParam("Mode", mode);
    std::vector<float> picture = RunFrames(2);
    Deinstantiate();
    return picture;
  };
  const std::vector<float> both = frameWithMode(2.0f);
  const std::vector<float> past = frameWithMode(7.0f);
  ASSERT_EQ(both.size(), past.size());
  double differing = 0;
  // This counts channels that differ by more than 1e-6, and any such channel fails the test.
  for (size_t i = 0; i < both.size(); ++i) differing += std::fabs(both[i] - past[i]) > 1e-6f;
  EXPECT_EQ(differing, 0) << "Mode 7 does not draw what Both draws";
  EXPECT_EQ(badPixels_, 0);
}

}  // namespace
