// The disc pass skips the inertia disc where the inertia reach shows that it would
// fade to nothing: frames of a figure that moves, stops and moves again come out
// byte for byte as through the disc pass drawn at every pixel (the reach's program
// made to fail, which leaves the disc everywhere), and the reach really finds both
// still and moving cells. Also in a host viewport that does not start at the
// framebuffer's corner, where the main pass finds each pixel's disc off its origin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/AnalysisPasses.h"
#include "gl/HostGLState.h"
#include "tests/gl/pipeline/PipelineHarness.h"
#include "tests/support/FrameworkTestEnv.h"

namespace {

using namespace pipetest;

class InertiaReachTest : public PipelineTest {};

// The figure's centre in frame f: sudden starts and stops, so the spring swings.
float FigureX(int f) {
  static const float kPath[] = {0.30f, 0.30f, 0.38f, 0.46f, 0.54f, 0.54f, 0.54f, 0.48f,
                                0.40f, 0.40f, 0.40f, 0.50f, 0.60f, 0.60f, 0.60f, 0.60f};
  return kPath[f % 16];
}

TEST_F(InertiaReachTest, SkippingTheDiscWhereItFadesKeepsEveryPixel) {
  struct Case {
    int w, h;
    float renderScale;  // 1 Full; 3 50%, drawn offscreen and scaled up
    int x = 0, y = 0;   // the host viewport's origin
  };
  for (const Case& c : {Case{640, 360, 1.0f}, Case{400, 300, 1.0f}, Case{320, 180, 3.0f}, Case{300, 200, 1.0f, 40, 24}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale option " << c.renderScale);
    vextest::FrameworkTestEnv withReach, withoutReach;
    withoutReach.texts["inertiaReach"] = "#version 410 core\nthis does not compile\n";
    auto fast = Instantiate<PassThroughProbe>(c.w, c.h, kPassThroughLook, withReach.Env());
    auto full = Instantiate<PassThroughProbe>(c.w, c.h, kPassThroughLook, withoutReach.Env());
    ASSERT_TRUE(fast && full);
    for (PassThroughProbe* fx : {fast.get(), full.get()}) {
      fx->Set("Inertia", 2.0f);
      fx->Set("Render_Scale", c.renderScale);
    }
    vextest::Target& hostA = HostTarget(c.x + c.w, c.y + c.h);
    vextest::Target& hostB = HostTarget(c.x + c.w, c.y + c.h);
    const GLint vp[4] = {c.x, c.y, c.w, c.h};
    bool sawStill = false, sawMoving = false;
    for (int f = 0; f < 16; ++f) {
      SCOPED_TRACE(f);
      ffgl::FFGLTextureStruct input = Input(c.w, c.h, KeyedFigure(c.w, c.h, FigureX(f)));
      fast->SetTime(f / 30.0);
      full->SetTime(f / 30.0);
      ASSERT_EQ(RunFrame(*fast, hostA.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_EQ(RunFrame(*full, hostB.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_TRUE(fast->Last().disc.run && fast->Last().disc.mark);
      ASSERT_TRUE(full->Last().disc.run && !full->Last().disc.mark);
      ASSERT_EQ(hostA.ReadRGBA8(), hostB.ReadRGBA8());

      vex::FXPipelineState& st = fast->State();
      const std::vector<float> reach =
          vextest::ReadTextureFloat(st.inertiaReach.Texture(), st.inertiaReach.Width(), st.inertiaReach.Height());
      for (size_t i = 0; i < reach.size(); i += 4) {
        sawStill = sawStill || reach[i] < 0.0014f;
        sawMoving = sawMoving || reach[i] >= 0.0014f;
      }
    }
    EXPECT_TRUE(sawStill);
    EXPECT_TRUE(sawMoving);
    Deinstantiate(fast);
    Deinstantiate(full);
  }
}

// A frame whose disc pass cannot be had (its program does not compile, as a driver
// could refuse it) still draws the inertia: it low-passes the displacement once per
// field texel, as large renders do, and the main program reads that.
TEST_F(InertiaReachTest, WithoutItsDiscPassAFrameTakesTheLowPassedDisc) {
  vextest::FrameworkTestEnv noDisc;
  noDisc.texts["inertiaDisc"] = "#version 410 core\nthis does not compile\n";
  auto fx = Instantiate<PassThroughProbe>(320, 180, kPassThroughLook, noDisc.Env());
  auto still = Instantiate<PassThroughProbe>(320, 180, kPassThroughLook);
  ASSERT_TRUE(fx && still);
  fx->Set("Inertia", 2.0f);
  still->Set("Inertia", 0.0f);
  vextest::Target& hostA = HostTarget(320, 180);
  vextest::Target& hostB = HostTarget(320, 180);
  const GLint vp[4] = {0, 0, 320, 180};
  bool displaced = false;
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    ffgl::FFGLTextureStruct input = Input(320, 180, KeyedFigure(320, 180, FigureX(f)));
    fx->SetTime(f / 30.0);
    still->SetTime(f / 30.0);
    ASSERT_EQ(RunFrame(*fx, hostA.fbo, vp, &input), ffgl::FF_SUCCESS);
    EXPECT_EQ(vextest::CheckHostState(hostA.fbo, vp), "");
    ASSERT_EQ(RunFrame(*still, hostB.fbo, vp, &input), ffgl::FF_SUCCESS);
    const vex::FramePlan& plan = fx->Last();
    EXPECT_FALSE(plan.disc.run);
    EXPECT_FALSE(plan.reach.run);  // nothing would read it
    EXPECT_TRUE(plan.physics.lowPass);
    EXPECT_EQ(plan.main.uniforms.fxInertiaPre, 1.0f);
    EXPECT_TRUE(plan.main.bindInertia);
    displaced = displaced || hostA.ReadRGBA8() != hostB.ReadRGBA8();
  }
  EXPECT_TRUE(displaced);
  Deinstantiate(fx);
  Deinstantiate(still);
}

// The reach covers the disc wherever it is read from: a single displaced texel
// marks every cell from which the disc's filtered taps can read it, along the
// frame's aspect, and no cell farther than the disc's reach plus a cell.
TEST_F(InertiaReachTest, OneDisplacedTexelMarksEveryCellTheDiscCanReadItFrom) {
  auto fx = Instantiate<PassThroughProbe>(640, 360);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(640, 360);
  const GLint vp[4] = {0, 0, 640, 360};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  vex::FXPipelineState& st = fx->State();
  ASSERT_TRUE(fx->Last().reach.run);
  const int w = st.physics.Current().Width(), h = st.physics.Current().Height();
  ASSERT_EQ(w, 480);
  ASSERT_EQ(h, 270);

  // One texel of displacement 0.002, just past the fade, in a field of none.
  const int px = 200, py = 100;
  std::vector<float> phys(static_cast<size_t>(w) * h * 4, 0.0f);
  phys[(static_cast<size_t>(py) * w + px) * 4 + 2] = 0.002f;
  glBindTexture(GL_TEXTURE_2D, st.physics.Current().Texture());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_FLOAT, phys.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  {
    // As inside a host call: the pass's program and bindings do not outlive it, so
    // the next test's instance finds the context as the test bed left it.
    const ffglkit::HostGLState call;
    vex::RunInertiaReach(fx->Last().reach,
                         {st.inertiaReachProgram.program(), st.physics.Current().Texture(), st.inertiaReachRows,
                          st.inertiaReach},
                         fx->Quad());
  }
  const int cw = st.inertiaReach.Width(), ch = st.inertiaReach.Height();
  const std::vector<float> reach = vextest::ReadTextureFloat(st.inertiaReach.Texture(), cw, ch);

  // The disc reaches 0.04 of the height (10.8 texels) and 0.04 x 360/640 of the
  // width (also 10.8 texels); its filtered reads one texel more.
  for (int cy = 0; cy < ch; ++cy) {
    for (int cx = 0; cx < cw; ++cx) {
      SCOPED_TRACE(testing::Message() << "cell " << cx << "," << cy);
      // The nearest texel centre of the cell to the displaced texel, in texels.
      const float dx = std::max({8.0f * cx - px, px - (8.0f * cx + 7.0f), 0.0f});
      const float dy = std::max({8.0f * cy - py, py - (8.0f * cy + 7.0f), 0.0f});
      const float v = reach[(static_cast<size_t>(cy) * cw + cx) * 4];
      if (dx <= 12.0f && dy <= 12.0f) {
        EXPECT_GE(v, 0.0019f);
      } else if (dx > 12.0f + 8.0f || dy > 12.0f + 8.0f) {
        EXPECT_EQ(v, 0.0f);
      }
    }
  }
  Deinstantiate(fx);
}

}  // namespace
