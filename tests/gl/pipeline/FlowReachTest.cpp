// The physics window is skipped where the flow reach shows that its structure
// stays under the floor that gives it any weight: frames of a textured figure that
// moves, stops and moves again leave the body's velocity, its displacement and the
// spring exactly as through the step that runs the window everywhere (the reach's
// program made to fail), and the reach finds both cells to skip and cells to run.
// The reach itself covers every cell the window can read a difference from, and
// counts what is not a number as large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/FrameSizes.h"
#include "gl/HostGLState.h"
#include "gl/PassBindings.h"
#include "tests/gl/pipeline/PipelineHarness.h"
#include "tests/support/FrameworkTestEnv.h"

namespace {

using namespace pipetest;

class FlowReachTest : public PipelineTest {};

// The figure's centre in frame f: sudden starts and stops.
float FigureX(int f) {
  static const float kPath[] = {0.30f, 0.30f, 0.36f, 0.44f, 0.52f, 0.52f, 0.52f, 0.46f,
                                0.40f, 0.40f, 0.40f, 0.50f, 0.60f, 0.60f, 0.60f, 0.60f};
  return kPath[f % 16];
}

// Whether the physics may skip the window for a cell, by the rule it applies.
bool CellSkips(const float* cell, const float gridTexel[2]) {
  const float gx = cell[0] / (2.0f * gridTexel[0]), gy = cell[1] / (2.0f * gridTexel[1]);
  return 10.85f * (gx * gx + gy * gy) < 0.99f * 20.0f;
}

std::vector<float> Read(const vex::RenderTarget& t) {
  return vextest::ReadTextureFloat(t.Texture(), static_cast<int>(t.Width()), static_cast<int>(t.Height()));
}

TEST_F(FlowReachTest, SkippingTheWindowKeepsTheBodysPhysics) {
  struct Case {
    int w, h;
  };
  // The two frames of the 480-texel field, a preview whose field is coarser than the
  // look's unit (320x180) and a thumbnail (64x64).
  for (const Case& c : {Case{640, 360}, Case{360, 640}, Case{320, 180}, Case{64, 64}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    vextest::FrameworkTestEnv withReach, withoutReach;
    withoutReach.texts["flowReach"] = "#version 410 core\nthis does not compile\n";
    auto fast = Instantiate<PassThroughProbe>(c.w, c.h, kPassThroughLook, withReach.Env());
    auto full = Instantiate<PassThroughProbe>(c.w, c.h, kPassThroughLook, withoutReach.Env());
    ASSERT_TRUE(fast && full);
    vextest::Target& hostA = HostTarget(c.w, c.h);
    vextest::Target& hostB = HostTarget(c.w, c.h);
    const GLint vp[4] = {0, 0, c.w, c.h};
    int skipped = 0, run = 0;
    for (int f = 0; f < 16; ++f) {
      SCOPED_TRACE(f);
      ffgl::FFGLTextureStruct input = Input(c.w, c.h, KeyedFigure(c.w, c.h, FigureX(f)));
      fast->SetTime(f / 30.0);
      full->SetTime(f / 30.0);
      ASSERT_EQ(RunFrame(*fast, hostA.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_EQ(RunFrame(*full, hostB.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_TRUE(fast->Last().physics.flowReach);
      ASSERT_FALSE(full->Last().physics.flowReach);

      vex::FXPipelineState& a = fast->State();
      vex::FXPipelineState& b = full->State();
      // The step with the reach is drawn split by its stencil: the mark, the window
      // where it is needed, the still variant elsewhere.
      ASSERT_TRUE(a.physicsSplitOut[0].HasStencil() && a.physicsSplitOut[1].HasStencil());
      ASSERT_TRUE(a.physicsMarkProgram.ready() && a.physicsStillProgram.ready());
      ASSERT_EQ(Read(a.physics.Current()), Read(b.physics.Current()));
      ASSERT_EQ(Read(a.spring.Current()), Read(b.spring.Current()));
      ASSERT_EQ(hostA.ReadRGBA8(), hostB.ReadRGBA8());

      const std::vector<float> cells = Read(a.flowReach);
      for (size_t i = 0; i < cells.size(); i += 4)
        ++(CellSkips(&cells[i], fast->Last().physics.uniforms.gridTexel) ? skipped : run);
    }
    EXPECT_GT(skipped, 0);
    EXPECT_GT(run, 0);
    Deinstantiate(fast);
    Deinstantiate(full);
  }
}

// The main program's inertia disc reads the displacement from its own RG16F copy,
// drawn by the physics step beside the physics: over moving frames, in both the
// split and the single draw, the copy holds exactly the physics' ba.
TEST_F(FlowReachTest, TheDisplacementCopyHoldsThePhysicsDisplacement) {
  constexpr int w = 640, h = 360;
  vextest::FrameworkTestEnv withReach, withoutReach;
  withoutReach.texts["flowReach"] = "#version 410 core\nthis does not compile\n";
  for (vextest::FrameworkTestEnv* env : {&withReach, &withoutReach}) {
    auto fx = Instantiate<PassThroughProbe>(w, h, kPassThroughLook, env->Env());
    ASSERT_TRUE(fx);
    vextest::Target& host = HostTarget(w, h);
    const GLint vp[4] = {0, 0, w, h};
    bool moved = false;
    for (int f = 0; f < 10; ++f) {
      SCOPED_TRACE(f);
      ffgl::FFGLTextureStruct input = Input(w, h, KeyedFigure(w, h, FigureX(f)));
      fx->SetTime(f / 30.0);
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      vex::FXPipelineState& st = fx->State();
      ASSERT_TRUE(st.displacement.Exists());
      const std::vector<float> physics = Read(st.physics.Current());
      const std::vector<float> copy = Read(st.displacement.copy[st.physics.current]);
      ASSERT_EQ(physics.size(), copy.size());
      for (size_t i = 0; i < physics.size(); i += 4) {
        ASSERT_EQ(copy[i], physics[i + 2]) << "texel " << i / 4;
        ASSERT_EQ(copy[i + 1], physics[i + 3]) << "texel " << i / 4;
        moved = moved || physics[i + 2] != 0.0f;
      }
    }
    EXPECT_TRUE(moved) << "the figure never displaced the costume";
    Deinstantiate(fx);
  }
}

// One texel of the flow inputs set, in inputs that are zero elsewhere: the cells
// whose window can read it (it lies within 3 texels of the cell) hold its
// differences, every other cell nothing. Not-a-number or infinity in any of the
// three inputs marks those cells as large in both differences.
TEST_F(FlowReachTest, OneSetTexelMarksEveryCellWhoseWindowReadsIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float in[3];
    float out[2];
  };
  const Case cases[] = {
      {"differences", {-0.25f, 0.125f, 0.5f}, {0.25f, 0.125f}},
      {"a change alone", {0.0f, 0.0f, 0.75f}, {0.0f, 0.0f}},
      {"not a number in the change", {0.0f, 0.0f, nan}, {1e30f, 1e30f}},
      {"infinite difference", {0.0f, -inf, 0.0f}, {1e30f, 1e30f}},
  };
  auto fx = Instantiate<PassThroughProbe>(640, 360);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(640, 360);
  const GLint vp[4] = {0, 0, 640, 360};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  vex::FXPipelineState& st = fx->State();
  ASSERT_TRUE(fx->Last().physics.flowReach);
  const int w = static_cast<int>(st.flowInputs.Width()), h = static_cast<int>(st.flowInputs.Height());
  ASSERT_EQ(w, 480 + 2 * vex::kFlowMargin);
  ASSERT_EQ(h, 270 + 2 * vex::kFlowMargin);

  const int fx0 = 203, fy0 = 101;  // the set texel, in field texels
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> inputs(static_cast<size_t>(w) * h * 4, 0.0f);
    const size_t at = (static_cast<size_t>(fy0 + vex::kFlowMargin) * w + fx0 + vex::kFlowMargin) * 4;
    std::copy(c.in, c.in + 3, &inputs[at]);
    glBindTexture(GL_TEXTURE_2D, st.flowInputs.Texture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_FLOAT, inputs.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    {
      // As inside a host call: the pass's program and bindings do not outlive it.
      const ffglkit::HostGLState call;
      ffglkit::DrawPass(st.flowReachProgram.program(),
                        ffglkit::PassBindings::Into(
                            st.flowReach.Framebuffer(), static_cast<GLsizei>(st.flowReach.Width()),
                            static_cast<GLsizei>(st.flowReach.Height()), {{"flowTex", st.flowInputs.Texture()}})
                            .Uniforms(fx->Last().physics.flow),
                        fx->Quad());
    }
    const int cw = static_cast<int>(st.flowReach.Width()), ch = static_cast<int>(st.flowReach.Height());
    const std::vector<float> cells = Read(st.flowReach);
    for (int cy = 0; cy < ch; ++cy) {
      for (int cx = 0; cx < cw; ++cx) {
        SCOPED_TRACE(testing::Message() << "cell " << cx << "," << cy);
        const int dx = std::max({8 * cx - fx0, fx0 - (8 * cx + 7), 0});
        const int dy = std::max({8 * cy - fy0, fy0 - (8 * cy + 7), 0});
        const bool reads = dx <= 3 && dy <= 3;
        const float* v = &cells[(static_cast<size_t>(cy) * cw + cx) * 4];
        EXPECT_EQ(v[0], reads ? c.out[0] : 0.0f);
        EXPECT_EQ(v[1], reads ? c.out[1] : 0.0f);
      }
    }
  }
  Deinstantiate(fx);
}

}  // namespace
