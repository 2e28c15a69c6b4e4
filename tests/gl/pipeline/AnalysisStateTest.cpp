// The analysis side of a frame: warm-ups after creation and after an aspect change,
// the step time, the conditions of the stabilisation stage, the sizes it works at,
// the inertia low-pass for large renders, beatClock, the hooks, and that the
// passes are wired so that the mask field really describes the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

class AnalysisStateTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    fx = Instantiate<PassThroughProbe>(64, 36);
    ASSERT_TRUE(fx);
    host = &HostTarget(64, 36);
    input = Input(64, 36, KeyedFigure(64, 36));
  }
  void TearDown() override {
    Deinstantiate(fx);
    PipelineTest::TearDown();
  }

  void Frame(const GLint* vp = nullptr) {
    const GLint whole[4] = {0, 0, 64, 36};
    ASSERT_EQ(RunFrame(*fx, host->fbo, vp ? vp : whole, &input), ffgl::FF_SUCCESS);
    ASSERT_EQ(vextest::CheckHostState(host->fbo, vp ? vp : whole), "");
  }

  std::unique_ptr<PassThroughProbe> fx;
  vextest::Target* host = nullptr;
  ffgl::FFGLTextureStruct input{};
};

struct Warm {
  float stabilise, field, motion, physics;
};

TEST_F(AnalysisStateTest, WarmIsZeroForExactlyTwoFramesAfterCreationAndAfterAnAspectChange) {
  const Warm created[] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  int frame = 0;
  for (const Warm& w : created) {
    SCOPED_TRACE(frame);
    fx->SetTime(frame++ / 30.0);
    Frame();
    EXPECT_EQ(fx->Last().stabilise.uniforms.warm, w.stabilise);
    EXPECT_EQ(fx->Last().fields.smooth.warm, w.field);
    EXPECT_EQ(fx->Last().motion.uniforms.warm, w.motion);
    EXPECT_EQ(fx->Last().physics.uniforms.warm, w.physics);
  }
  EXPECT_EQ(fx->Last().shape.field, (vex::FrameSize{64, 36}));
  EXPECT_NEAR(fx->Last().physics.uniforms.stepTime, 1.0f / 30.0f, 1e-6f);

  // Portrait: the field set is rebuilt, its histories restart, the input's do not,
  // and the gap is not taken as a step.
  const ffgl::FFGLViewportStruct portrait{0, 0, 36, 64};
  ASSERT_EQ(fx->Resize(&portrait), ffgl::FF_SUCCESS);
  const GLint vp[4] = {0, 0, 36, 64};
  const Warm resized[] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}};
  const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 30.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    fx->SetTime(frame++ / 30.0);
    Frame(vp);
    EXPECT_EQ(fx->Last().shape.field, (vex::FrameSize{36, 64}));
    EXPECT_EQ(fx->Last().stabilise.uniforms.warm, resized[i].stabilise);
    EXPECT_EQ(fx->Last().fields.smooth.warm, resized[i].field);
    EXPECT_EQ(fx->Last().motion.uniforms.warm, resized[i].motion);
    EXPECT_EQ(fx->Last().physics.uniforms.warm, resized[i].physics);
    EXPECT_NEAR(fx->Last().physics.uniforms.stepTime, steps[i], 1e-6f);
  }
}

TEST_F(AnalysisStateTest, AResizeKeepsTheHistoriesExactlyWhenItKeepsTheField) {
  // Frames at least 480 pixels along their long side keep the field through a
  // resize of the same aspect; a small frame has one texel per pixel, so any
  // resize of it is a new field and the histories start over.
  struct Case {
    uint32_t fromW, fromH, toW, toH;
    vex::FrameSize field;
    bool kept;
  };
  for (const Case& c : {Case{640, 360, 1920, 1080, {480, 270}, true}, Case{360, 640, 1080, 1920, {270, 480}, true},
                        Case{480, 270, 479, 270, {479, 270}, false}, Case{64, 36, 128, 72, {128, 72}, false}}) {
    SCOPED_TRACE(testing::Message() << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH);
    const ffgl::FFGLViewportStruct from{0, 0, c.fromW, c.fromH}, to{0, 0, c.toW, c.toH};
    ASSERT_EQ(fx->Resize(&from), ffgl::FF_SUCCESS);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(fx->Resize(&to), ffgl::FF_SUCCESS);
    Frame();
    EXPECT_EQ(fx->Last().shape.field, c.field);
    EXPECT_EQ(fx->Last().fields.smooth.warm, c.kept ? 1.0f : 0.0f);
    EXPECT_EQ(fx->Last().physics.uniforms.warm, c.kept ? 1.0f : 0.0f);
  }
}

TEST_F(AnalysisStateTest, StepTimeFollowsTheHostClockAndTheSmoothingUsesThePreviousOne) {
  struct Step {
    double hostTime;
    float stepTime;  // the one physics used in this frame
  };
  const Step steps[] = {{10.0, 1.0f / 60.0f},  // first frame: no previous time
                        {10.0 + 1.0 / 30.0, 1.0f / 30.0f},
                        {12.1, 1.0f / 15.0f},  // a 2 s jump is clamped
                        {12.1, 1.0f / 60.0f},  // standing still
                        {12.0, 1.0f / 60.0f},  // running backwards
                        {12.0005, 1.0f / 240.0f}};
  float previous = 1.0f / 60.0f;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.hostTime);
    fx->SetTime(s.hostTime);
    Frame();
    EXPECT_NEAR(fx->Last().physics.uniforms.stepTime, s.stepTime, 1e-6f);
    // amin = 1 - pow(0.9 * 0.8, 60 * previous step time)
    const double c = std::pow(static_cast<double>(0.9f * 0.8f), static_cast<double>(60.0f * previous));
    EXPECT_NEAR(fx->Last().stabilise.uniforms.amin, 1.0 - c, 1e-6);
    EXPECT_NEAR(fx->Last().fields.smooth.amin, 1.0 - c, 1e-6);
    previous = s.stepTime;
  }
}

struct StageCase {
  const char* name;
  float scope, edgeSmooth, motionMode, motion, maskSource;
  bool stabilise, history;
  float maskMode, stabiliseAmin, fieldAmin;  // -1: the pass did not run
};

TEST_F(AnalysisStateTest, StabilisationStageRunsWhenThereIsSomethingToSmoothOrTheRevealNeedsIt) {
  const float amin = 1.0f - 0.72f;  // first frame: Edge_Smooth 0.8 at 1/60 s
  const StageCase cases[] = {
      {"defaults", 1, 0.8f, 0, 1, 0, true, false, 0, amin, amin},
      {"full frame, no motion", 0, 0.8f, 0, 1, 0, false, false, 2, -1, amin},
      {"full frame, motion", 0, 0.8f, 1, 1, 0, true, true, 2, amin, amin},
      {"no smoothing", 1, 0.0f, 0, 1, 0, false, false, 0, -1, 1.0f},
      {"no smoothing, motion: a plain copy", 1, 0.0f, 1, 1, 0, true, true, 0, 1.0f, 1.0f},
      {"motion mode without strength", 1, 0.8f, 1, 0, 0, true, false, 0, amin, amin},
      {"luma key", 1, 0.8f, 0, 1, 1, true, false, 1, amin, amin},
      {"full frame overrides the luma key", 0, 0.8f, 0, 1, 1, false, false, 2, -1, amin},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto probe = Instantiate<PassThroughProbe>(480, 32);  // a small field is enough here
    ASSERT_TRUE(probe);
    probe->Set("Scope", c.scope);
    probe->Set("Edge_Smooth", c.edgeSmooth);
    probe->Set("Motion_Mode", c.motionMode);
    probe->Set("Motion", c.motion);
    probe->Set("Mask_Source", c.maskSource);
    const GLint vp[4] = {0, 0, 64, 36};
    ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &input), ffgl::FF_SUCCESS);
    const vex::FramePlan& rec = probe->Last();
    EXPECT_EQ(rec.stabilise.run, c.stabilise);
    EXPECT_EQ(rec.history.run, c.history);
    EXPECT_EQ(rec.fields.mask.maskMode, c.maskMode);
    EXPECT_NEAR(rec.stabilise.uniforms.amin, c.stabiliseAmin, 1e-6f);
    EXPECT_NEAR(rec.fields.smooth.amin, c.fieldAmin, 1e-6f);
    EXPECT_EQ(probe->State().memory.stabilisationActive, c.stabilise);
    EXPECT_EQ(probe->State().memory.historyActive, c.history);
    if (c.stabilise) {
      EXPECT_EQ(rec.source, vex::FrameSource::kStabilised);
      EXPECT_EQ(probe->PipelineInput(input.Handle), probe->State().stabilised.Current().Texture());
    } else {
      EXPECT_EQ(rec.source, vex::FrameSource::kInput);
    }
    EXPECT_EQ(probe->State().history.Exists(), c.history);
    Deinstantiate(probe);
  }
}

TEST_F(AnalysisStateTest, SwitchingTheRevealOnWarmsTheHistoryUpWithoutRestartingTheStabilisation) {
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(fx->Last().stabilise.uniforms.warm, 1.0f);
  fx->Set("Motion_Mode", 1.0f);
  const float historyWarm[] = {0, 0, 1, 1};
  for (float w : historyWarm) {
    Frame();
    EXPECT_TRUE(fx->Last().history.run);
    EXPECT_EQ(fx->Last().history.uniforms.warm, w);
    EXPECT_EQ(fx->Last().stabilise.uniforms.warm, 1.0f);
  }

  // Switching the reveal off keeps the stage running for the smoothing; on again,
  // the history warms up once more.
  fx->Set("Motion_Mode", 0.0f);
  Frame();
  EXPECT_FALSE(fx->Last().history.run);
  EXPECT_TRUE(fx->Last().stabilise.run);
  fx->Set("Motion_Mode", 1.0f);
  Frame();
  EXPECT_EQ(fx->Last().history.uniforms.warm, 0.0f);

  // An idle stage restarts both warm-ups when it becomes active again.
  fx->Set("Motion_Mode", 0.0f);
  fx->Set("Scope", 0.0f);
  Frame();
  EXPECT_FALSE(fx->Last().stabilise.run);
  EXPECT_FALSE(fx->State().memory.stabilisationActive);
  fx->Set("Scope", 1.0f);
  Frame();
  EXPECT_EQ(fx->Last().stabilise.uniforms.warm, 0.0f);
}

TEST_F(AnalysisStateTest, TheHistoryPassIsWarmOnlyWhenBothItsCounterAndTheStabilisationsAreDone) {
  auto probe = Instantiate<PassThroughProbe>(480, 16);
  ASSERT_TRUE(probe);
  probe->Set("Motion_Mode", 1.0f);
  const GLint vp[4] = {0, 0, 64, 36};
  ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &input), ffgl::FF_SUCCESS);
  ASSERT_TRUE(probe->Last().history.run);
  struct Case {
    int stabilise, history;  // counters before the frame
    float warm;
  };
  // The stabilisation counter counts as pass 1 of the same frame leaves it.
  for (const Case& c : {Case{2, 0, 0.0f}, Case{1, 0, 1.0f}, Case{0, 1, 0.0f}, Case{0, 0, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.stabilise << " " << c.history);
    probe->State().memory.warmups.stabilise = vex::Warmup(c.stabilise);
    probe->State().memory.warmups.history = vex::Warmup(c.history);
    ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &input), ffgl::FF_SUCCESS);
    EXPECT_TRUE(probe->Last().history.run);
    EXPECT_EQ(probe->Last().history.uniforms.warm, c.warm);
    EXPECT_EQ(probe->State().memory.warmups.stabilise.remaining(), std::max(0, c.stabilise - 1));
    EXPECT_EQ(probe->State().memory.warmups.history.remaining(), std::max(0, c.history - 1));
  }
  Deinstantiate(probe);
}

TEST_F(AnalysisStateTest, TheMainPassSeesEveryAnalysisResultOnItsUnit) {
  auto probe = Instantiate<PassThroughProbe>(480, 16);
  ASSERT_TRUE(probe);
  vex::FXPipelineState& st = probe->State();
  // Both clipped by the 64x36 host framebuffer; the small one is no thumbnail, so
  // its disc is drawn per pixel by the disc pass (on every pixel: at this size the
  // inertia reach's cells would skip too little to pay).
  const GLint small[4] = {0, 0, 128, 96};
  const GLint large[4] = {0, 0, 2560, 1600};
  probe->Set("Render_Scale", 1.0f);
  struct Step {
    const char* name;
    float motionMode;
    const GLint* vp;
    bool reveal;  // the history pair exists
    bool inertia;
  };
  // The reveal stays bound once the history pair exists, also in frames whose
  // history pass did not run.
  for (const Step& s :
       {Step{"no reveal yet", 0, small, false, false}, Step{"reveal", 1, small, true, false},
        Step{"reveal off, pair kept", 0, small, true, false}, Step{"large render", 0, large, true, true}}) {
    SCOPED_TRACE(s.name);
    probe->Set("Motion_Mode", s.motionMode);
    ASSERT_EQ(RunFrame(*probe, host->fbo, s.vp, &input), ffgl::FF_SUCCESS);
    EXPECT_EQ(probe->Last().history.run, s.motionMode > 0.5f);
    const GLint* units = probe->unitsBeforeMain;
    EXPECT_EQ(probe->activeUnitBeforeMain, 0);
    EXPECT_EQ(static_cast<GLuint>(units[0]), probe->PipelineInput(input.Handle));
    EXPECT_EQ(static_cast<GLuint>(units[1]), st.maskField.Current().Texture());
    EXPECT_EQ(static_cast<GLuint>(units[3]), st.motionField.Current().Texture());
    EXPECT_EQ(static_cast<GLuint>(units[5]), st.physics.Current().Texture());
    EXPECT_EQ(static_cast<GLuint>(units[6]), s.reveal ? st.history.Current().Texture() : 0u);
    EXPECT_EQ(static_cast<GLuint>(units[15]), s.inertia ? st.inertia.Texture() : 0u);
    // The disc pass's discs where the disc is drawn per pixel; large renders low-pass.
    EXPECT_EQ(static_cast<GLuint>(units[12]), s.inertia ? 0u : st.inertiaDisc->target.Texture());
    EXPECT_EQ(probe->Last().main.bindInertiaDisc, !s.inertia);
    EXPECT_EQ(probe->Last().disc.run, !s.inertia);
    EXPECT_FALSE(probe->Last().disc.mark);
    for (int unit : {2, 4, 7, 8, 13, 14}) EXPECT_EQ(units[unit], 0) << "unit " << unit;
    // Each sampler of the main program names its unit.
    const GLuint program = probe->MainProgram();
    for (const auto& [name, unit] :
         {std::pair{"inputTexture", 0}, std::pair{"maskField", 1}, std::pair{"motionField", 3},
          std::pair{"physField", 5}, std::pair{"revealField", 6}, std::pair{"inertiaField", 15},
          std::pair{"inertiaDisc", 12}}) {
      const GLint loc = glGetUniformLocation(program, name);
      if (loc < 0) continue;  // not used by this program
      GLint value = -1;
      glGetUniformiv(program, loc, &value);
      EXPECT_EQ(value, unit) << name;
    }
    EXPECT_EQ(vextest::CheckHostState(host->fbo, s.vp), "");
  }
  Deinstantiate(probe);
}

// A uniform of a framework program's block as the last draw uploaded it into the
// owner's buffer; NaN in x when the program's block has no such member.
std::array<float, 2> ProgramUniform(const ffglkit::Shader& program, const char* name) {
  std::array<float, 2> v = {std::nanf(""), 0.0f};
  GLuint index = GL_INVALID_INDEX;
  glGetUniformIndices(program.GetGLID(), 1, &name, &index);
  if (index == GL_INVALID_INDEX || program.BlockBuffer() == 0) return v;
  GLint offset = -1, type = 0;
  glGetActiveUniformsiv(program.GetGLID(), 1, &index, GL_UNIFORM_OFFSET, &offset);
  glGetActiveUniformsiv(program.GetGLID(), 1, &index, GL_UNIFORM_TYPE, &type);
  v[1] = 0.0f;
  glBindBuffer(GL_UNIFORM_BUFFER, program.BlockBuffer());
  glGetBufferSubData(GL_UNIFORM_BUFFER, offset, type == GL_FLOAT ? sizeof(float) : sizeof(v), v.data());
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  return v;
}

TEST_F(AnalysisStateTest, EveryPassGetsItsUniformsFromTheParametersAndTheRightStepTime) {
  auto probe = Instantiate<PassThroughProbe>(480, 16);
  ASSERT_TRUE(probe);
  probe->Set("Motion_Mode", 1.0f);
  probe->Set("Motion_Sens", 0.3f);
  probe->Set("Motion_Decay", 0.5f);
  probe->Set("Edge_Smooth", 0.5f);
  probe->Set("Mask_Source", 1.0f);
  probe->Set("Luma_Key", 0.2f);
  probe->Set("Inertia", 1.5f);
  probe->Set("Render_Scale", 1.0f);
  ffgl::FFGLTextureStruct padded = InputWithHardware(64, 36, 80, 40, KeyedFigure(80, 40));
  const GLint small[4] = {0, 0, 64, 36};
  const GLint large[4] = {0, 0, 2560, 1600};  // clipped by the 64x36 host framebuffer
  // Steps: 1/60 (first frame), 1/30, then 1/20. The last frame's smoothing and
  // decays use 1/30, its physics 1/20.
  for (double t : {10.0, 10.0 + 1.0 / 30.0}) {
    probe->SetTime(t);
    ASSERT_EQ(RunFrame(*probe, host->fbo, small, &padded), ffgl::FF_SUCCESS);
  }
  probe->SetTime(10.0 + 1.0 / 30.0 + 1.0 / 20.0);
  ASSERT_EQ(RunFrame(*probe, host->fbo, large, &padded), ffgl::FF_SUCCESS);
  ASSERT_TRUE(probe->Last().physics.lowPass);

  const vex::FXPipelineState& st = probe->State();
  // The input has the stage's size: the smoothing drew with the variant for it.
  ASSERT_TRUE(st.inputStabiliseOnGridProgram.ready());
  const ffglkit::Shader* stabilise = &st.inputStabiliseOnGridProgram.program();
  const float previousStep = 60.0f * (1.0f / 30.0f);
  const float amin = 1.0f - static_cast<float>(std::pow(0.45, previousStep));
  const float decay = static_cast<float>(std::pow(0.5, previousStep));
  struct Expect {
    const ffglkit::Shader* program;
    const char* name;
    std::array<float, 2> value;  // the second component only for vectors
  };
  const float fieldTexelY = 1.0f / 16.0f;
  const float maxUV[2] = {64.0f / 80.0f, 36.0f / 40.0f};
  const Expect expected[] = {
      {stabilise, "amin", {amin, 0}},
      {&st.historyProgram.program(), "texel", {1.0f / 80.0f, 1.0f / 40.0f}},
      {&st.historyProgram.program(), "threshold", {0.14f - 0.11f * 0.3f, 0}},
      {&st.historyProgram.program(), "decay", {decay, 0}},
      {&st.maskProgram, "maxUV", {maxUV[0], maxUV[1]}},
      {&st.maskProgram, "gridTexel", {1.0f / 480.0f, fieldTexelY}},
      {&st.maskProgram, "maskMode", {1.0f, 0}},
      {&st.maskProgram, "lumaKey", {0.2f, 0}},
      {&st.blurProgram, "dir", {0.0f, fieldTexelY}},  // the vertical pass drew last
      {&st.blurProgram, "passIndex", {1.0f, 0}},
      {&st.fieldStabiliseProgram, "amin", {amin, 0}},
      {&st.motionProgram, "maxUV", {maxUV[0], maxUV[1]}},
      {&st.motionProgram, "fieldTexel", {1.0f / 480.0f, fieldTexelY}},
      {&st.motionProgram, "gridTexel", {1.0f / 480.0f, fieldTexelY}},
      {&st.motionProgram, "sens", {0.3f, 0}},
      {&st.motionProgram, "decay", {decay, 0}},
      {&st.physicsProgram, "fieldTexel", {1.0f / 480.0f, fieldTexelY}},
      {&st.physicsProgram, "gridTexel", {1.0f / 480.0f, fieldTexelY}},
      {&st.physicsProgram, "stepTime", {1.0f / 20.0f, 0}},
      {&st.physicsProgram, "inertia", {1.5f, 0}},
      {&st.flowInputProgram, "margin", {static_cast<float>(vex::kFlowMargin), 0}},
      {&st.inertiaProgram, "aspectYX", {1600.0f / 2560.0f, 0}},
  };
  for (const Expect& e : expected) {
    const std::array<float, 2> v = ProgramUniform(*e.program, e.name);
    EXPECT_NEAR(v[0], e.value[0], 1e-5f) << e.name;
    EXPECT_NEAR(v[1], e.value[1], 1e-5f) << e.name;
  }
  // By the third frame every warm-up has run out.
  for (const Expect& e : {Expect{stabilise, "warm", {1, 0}}, Expect{&st.historyProgram.program(), "warm", {1, 0}},
                          Expect{&st.fieldStabiliseProgram, "warm", {1, 0}}, Expect{&st.motionProgram, "warm", {1, 0}},
                          Expect{&st.physicsProgram, "warm", {1, 0}}}) {
    EXPECT_EQ(ProgramUniform(*e.program, e.name)[0], 1.0f) << e.name;
  }
  const auto mainMaxUV = probe->MainUniform("maxUV");
  EXPECT_FLOAT_EQ(mainMaxUV[0], maxUV[0]);
  EXPECT_FLOAT_EQ(mainMaxUV[1], maxUV[1]);
  Deinstantiate(probe);
}

TEST_F(AnalysisStateTest, StabilisationWorksAtTheHardwareSizeCappedByAReducedRender) {
  auto probe = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(probe);
  probe->Set("Motion_Mode", 1.0f);
  ffgl::FFGLTextureStruct padded = InputWithHardware(64, 36, 128, 64, KeyedFigure(128, 64));
  const GLint vp[4] = {0, 0, 64, 36};

  ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &padded), ffgl::FF_SUCCESS);
  EXPECT_EQ(probe->Last().stabilise.size, (vex::FrameSize{128, 64}));
  EXPECT_EQ(probe->State().stabilised.Current().Width(), 128u);
  EXPECT_EQ(probe->State().history.Current().Height(), 64u);
  const auto maxUV = probe->MainUniform("maxUV");
  EXPECT_FLOAT_EQ(maxUV[0], 0.5f);
  EXPECT_FLOAT_EQ(maxUV[1], 36.0f / 64.0f);

  // Half scale: the render is 32x18 and the stabilisation follows it; the history
  // pair is dropped with the old size and made again at the new one.
  probe->Set("Render_Scale", 3.0f);
  ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &padded), ffgl::FF_SUCCESS);
  EXPECT_EQ(probe->Last().stabilise.size, (vex::FrameSize{32, 18}));
  EXPECT_EQ(probe->State().stabilised.Current().Width(), 32u);
  EXPECT_EQ(probe->State().history.Current().Width(), 32u);
  EXPECT_EQ(probe->Last().stabilise.uniforms.warm, 0.0f);
  EXPECT_EQ(probe->Last().history.uniforms.warm, 0.0f);
  Deinstantiate(probe);
}

TEST_F(AnalysisStateTest, AFailedHistoryProgramKeepsTheRevealOffButTheSmoothingOn) {
  vextest::FrameworkTestEnv env;
  env.texts["history"] = "#version 410 core\nnot a program\n";
  auto probe = Instantiate<PassThroughProbe>(64, 36, kPassThroughLook, env.Env());
  ASSERT_TRUE(probe);
  probe->Set("Motion_Mode", 1.0f);
  const GLint vp[4] = {0, 0, 64, 36};
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &input), ffgl::FF_SUCCESS);
    EXPECT_TRUE(probe->Last().stabilise.run);
    EXPECT_FALSE(probe->Last().history.run);
    EXPECT_TRUE(probe->State().historyProgram.state() == ffglkit::LazyProgram::State::kFailed);
    EXPECT_EQ(probe->State().historyProgram.attempts(), 1);
    EXPECT_FALSE(probe->State().history.Exists());
    EXPECT_EQ(vextest::CheckHostState(host->fbo, vp), "");
    // A good text now would compile, but the failure holds until the context ends.
    env.texts.clear();
  }

  // A new context life gives the history program a new chance.
  ASSERT_EQ(probe->DeInitGL(), ffgl::FF_SUCCESS);
  EXPECT_FALSE(probe->State().historyProgram.state() == ffglkit::LazyProgram::State::kFailed);
  const ffgl::FFGLViewportStruct viewport{0, 0, 64, 36};
  ASSERT_EQ(probe->InitGL(&viewport), ffgl::FF_SUCCESS);
  ASSERT_EQ(RunFrame(*probe, host->fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_TRUE(probe->Last().history.run);
  EXPECT_EQ(probe->State().historyProgram.attempts(), 2);
  Deinstantiate(probe);
}

TEST_F(AnalysisStateTest, InertiaLowPassRunsOnlyForLargeRenders) {
  struct Case {
    GLint w, h;
    float inertia;
    bool lowPass;
    float pre;
  };
  for (const Case& c : {Case{2560, 1600, 1.0f, true, 1.0f}, Case{2000, 2000, 1.0f, false, 0.0f},
                        Case{1920, 1080, 1.0f, false, 0.0f}, Case{2560, 1600, 0.0f, false, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " inertia " << c.inertia);
    fx->Set("Render_Scale", 1.0f);  // Full: the render is the viewport
    fx->Set("Inertia", c.inertia);
    const GLint vp[4] = {0, 0, c.w, c.h};
    Frame(vp);
    EXPECT_EQ(fx->Last().shape.render, (vex::FrameSize{c.w, c.h}));
    EXPECT_EQ(fx->Last().physics.lowPass, c.lowPass);
    EXPECT_EQ(fx->Last().main.uniforms.fxInertiaPre, c.pre);
    EXPECT_EQ(fx->MainUniform("fxInertiaPre")[0], c.pre);
  }
}

TEST_F(AnalysisStateTest, OffscreenFramesTellTheMainProgramTheirSize) {
  fx->Set("Render_Scale", 3.0f);
  Frame();
  auto resolution = fx->MainUniform("resolution");
  EXPECT_EQ(resolution[0], 32.0f);
  EXPECT_EQ(resolution[1], 18.0f);
  fx->Set("Render_Scale", 1.0f);
  Frame();
  resolution = fx->MainUniform("resolution");
  EXPECT_EQ(resolution[0], 64.0f);  // the kit's value, the host size
  EXPECT_EQ(resolution[1], 36.0f);
}

TEST_F(AnalysisStateTest, BeatClockCountsBarsWhenThePhaseWraps) {
  struct Beat {
    float phase, beatClock;
  };
  for (const Beat& b : {Beat{0.4f, 0.4f}, Beat{0.97f, 0.97f}, Beat{0.02f, 1.02f}, Beat{0.5f, 1.5f}, Beat{0.1f, 1.1f}}) {
    fx->SetBeatInfo(128.0f, b.phase);
    Frame();
    EXPECT_NEAR(fx->Last().main.uniforms.beatClock, b.beatClock, 1e-6f);
  }
}

TEST_F(AnalysisStateTest, HooksRunInOrderWithTheirPromisedState) {
  const GLint vp[4] = {4, 2, 56, 30};
  Frame(vp);
  Frame(vp);
  EXPECT_EQ(fx->hooks, "ABCABC");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx->viewportAfterAnalysis[i], vp[i]);
  EXPECT_EQ(static_cast<GLuint>(fx->programBeforeMain), fx->MainProgram());
  EXPECT_EQ(static_cast<GLuint>(fx->maskUnitBeforeMain), fx->State().maskField.Current().Texture());
  EXPECT_EQ(fx->maskUnitAfterMain, fx->maskUnitBeforeMain);
}

TEST_F(AnalysisStateTest, OneFrameWritesBothPhysicsPairsIntoTheirOtherCopiesAndFlipsThemTogether) {
  vex::FXPipelineState& st = fx->State();
  const int h = 270;
  std::vector<float> previousMask;
  int previousIndex = -1;
  float fastest = 0.0f;
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    // The figure walks to the right, so the body gets a velocity once warm.
    input = Input(64, 36, KeyedFigure(64, 36, 0.4f + 0.03f * static_cast<float>(frame)));
    fx->SetTime(frame / 30.0);
    Frame();
    ASSERT_EQ(st.physics.current, st.spring.current);
    if (previousIndex >= 0) {
      EXPECT_NE(st.physics.current, previousIndex);
    }
    previousIndex = st.physics.current;

    // Attachment 0: the spring pair records this frame's soft mask and luma (read
    // at the texel's centre: to within a rounding of the filter and a half-float
    // step); the copy it was drawn over still holds the previous frame's.
    const std::vector<float> mask = vextest::ReadTextureFloat(st.maskField.Current().Texture(), 480, h);
    const std::vector<float> spring = vextest::ReadTextureFloat(st.spring.Current().Texture(), 480, h);
    const std::vector<float> older = vextest::ReadTextureFloat(st.spring.Other().Texture(), 480, h);
    for (size_t i = 0; i < mask.size(); i += 4) {
      ASSERT_NEAR(spring[i + 2], mask[i + 1], 1e-3f) << i / 4;
      ASSERT_NEAR(spring[i + 3], mask[i + 3], 1e-3f) << i / 4;
      if (!previousMask.empty()) {
        ASSERT_NEAR(older[i + 2], previousMask[i + 1], 1e-3f) << i / 4;
      }
    }
    previousMask = mask;

    // Attachment 1: the physics pair, zero while warming up, then moving.
    const std::vector<float> phys = vextest::ReadTextureFloat(st.physics.Current().Texture(), 480, h);
    float speed = 0.0f;
    for (size_t i = 0; i < phys.size(); i += 4) speed = std::max(speed, std::fabs(phys[i]));
    if (fx->Last().physics.uniforms.warm == 0.0f) {
      EXPECT_EQ(speed, 0.0f);
    }
    fastest = std::max(fastest, speed);
  }
  EXPECT_GT(fastest, 0.1f);
}

TEST_F(AnalysisStateTest, TheFieldsDescribeTheInput) {
  // A 640x360 host, so the field is the full 480x270 one; the input is read in uv.
  const ffgl::FFGLViewportStruct landscape{0, 0, 640, 360};
  ASSERT_EQ(fx->Resize(&landscape), ffgl::FF_SUCCESS);
  Frame();
  vex::FXPipelineState& st = fx->State();
  const int h = 270;
  const std::vector<float> mask = vextest::ReadTextureFloat(st.maskField.Current().Texture(), 480, h);
  auto at = [&](const std::vector<float>& img, int x, int y, int c) {
    return img[(static_cast<size_t>(y) * 480 + x) * 4 + c];
  };
  // Centre of the figure: fully covered, blurred channels high, luma present.
  EXPECT_NEAR(at(mask, 240, 135, 0), 1.0f, 1e-3f);
  EXPECT_GT(at(mask, 240, 135, 1), 0.95f);
  EXPECT_GT(at(mask, 240, 135, 2), 0.6f);
  EXPECT_GT(at(mask, 240, 135, 3), 0.3f);
  // A corner: nothing at all, even in the wide blur.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(at(mask, 5, 5, c), 0.0f) << c;
  // The edge of the figure is soft in g and b while r is a hard 0 just outside.
  const int outside = 345;  // about 15 field texels beyond the figure's edge at x = 330
  EXPECT_EQ(at(mask, outside, 135, 0), 0.0f);
  EXPECT_GT(at(mask, outside, 135, 2), 0.01f);

  // The motion field stores this frame's luma for the next comparison; physics
  // starts from rest.
  const std::vector<float> motion = vextest::ReadTextureFloat(st.motionField.Current().Texture(), 480, h);
  EXPECT_NEAR(at(motion, 240, 135, 2), at(mask, 240, 135, 3), 0.05f);
  EXPECT_EQ(at(motion, 240, 135, 3), 1.0f);
  const std::vector<float> phys = vextest::ReadTextureFloat(st.physics.Current().Texture(), 480, h);
  for (float v : phys) ASSERT_EQ(v, 0.0f);
}

}  // namespace
