// The GL life of instances: Init fails as a whole, Clean gives back every object,
// a cleaned instance rebuilds itself to the same picture, many instances come and
// go without a trace, and no frame leaves GL state behind for the host.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "gl/ProgramCache.h"
#include "gl/TargetPool.h"
#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

class LifecycleTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    ASSERT_EQ(vex::TargetPool::Size(), 0u);
  }
};

TEST_F(LifecycleTest, AFailingInertiaProgramFailsInitAndLeavesNothing) {
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  const size_t cached = ffglkit::ProgramCache::Size();

  vextest::FrameworkTestEnv env;
  env.texts["inertia"] = "#version 410 core\nvoid main() { undefined(); }\n";
  auto fx = std::make_unique<PassThroughProbe>(kPassThroughLook, env.Env());
  fx->ResetParamsToDefaults();
  const ffgl::FFGLViewportStruct viewport{0, 0, 64, 36};
  testing::internal::CaptureStderr();
  EXPECT_EQ(fx->InitGL(&viewport), ffgl::FF_FAIL);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("program \"inertia\": the fragment shader does not compile:\n"), std::string::npos)
      << "the failure names the program: " << err;
  EXPECT_FALSE(fx->State().maskProgram.IsReady());  // compiled, then released by the teardown
  EXPECT_FALSE(fx->State().physicsProgram.IsReady());
  fx.reset();

  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(ffglkit::ProgramCache::Size(), cached);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LifecycleTest, InitCompilesTheFrameworkProgramsButCreatesNoTarget) {
  auto fx = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(fx);
  vex::FXPipelineState& st = fx->State();
  for (const ffglkit::Shader* p : {&st.maskProgram, &st.blurProgram, &st.motionProgram, &st.flowInputProgram,
                                   &st.physicsProgram,
                                   &st.inputStabiliseProgram, &st.fieldStabiliseProgram, &st.inertiaProgram}) {
    EXPECT_TRUE(p->IsReady());
  }
  EXPECT_FALSE(st.historyProgram.ready());
  EXPECT_FALSE(st.copyProgram.ready());
  EXPECT_FALSE(st.maskWork.Exists());
  EXPECT_EQ(st.storedField, vex::FrameSize{});
  Deinstantiate(fx);
}

TEST_F(LifecycleTest, CleanReleasesEverythingAndTheNextFrameRebuildsTheSamePicture) {
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();

  auto fresh = [&](const std::function<void(PassThroughProbe&)>& configure) {
    auto fx = Instantiate<PassThroughProbe>(64, 36);
    EXPECT_TRUE(fx);
    configure(*fx);
    EXPECT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    return fx;
  };
  auto halfWithReveal = [](PassThroughProbe& fx) {
    fx.Set("Render_Scale", 3.0f);
    fx.Set("Motion_Mode", 1.0f);
  };

  auto fx = fresh(halfWithReveal);
  ASSERT_TRUE(fx);
  const std::vector<uint8_t> first = host.ReadRGBA8();
  ASSERT_TRUE(fx->State().copyProgram.ready());
  ASSERT_TRUE(fx->State().historyProgram.ready());

  ASSERT_EQ(fx->DeInitGL(), ffgl::FF_SUCCESS);
  vex::FXPipelineState& st = fx->State();
  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
  EXPECT_EQ(st.scaled, nullptr);
  EXPECT_EQ(st.storedField, vex::FrameSize{});
  EXPECT_EQ(st.storedStabilisation, vex::FrameSize{});
  EXPECT_EQ(st.storedScaled, vex::FrameSize{});
  EXPECT_FALSE(st.memory.stabilisationActive);
  EXPECT_FALSE(st.memory.historyActive);
  EXPECT_FALSE(st.copyProgram.ready());
  EXPECT_FALSE(st.historyProgram.ready());

  // A new context life: the first frame is the first frame of a new instance.
  const ffgl::FFGLViewportStruct viewport{0, 0, 64, 36};
  ASSERT_EQ(fx->InitGL(&viewport), ffgl::FF_SUCCESS);
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(fx->Last().route, vex::OutputRoute::kScaled);
  EXPECT_TRUE(fx->Last().history.run);
  EXPECT_EQ(fx->Last().fields.smooth.warm, 0.0f);
  EXPECT_EQ(host.ReadRGBA8(), first);
  Deinstantiate(fx);
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

TEST_F(LifecycleTest, FiftyInstanceLivesWithTwoAliveLeaveNoGLObjectBehind) {
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  const size_t cached = ffglkit::ProgramCache::Size();
  // A host 30 times wider than tall keeps the analysis field at its minimum, 480x16,
  // so the hundred-odd frames stay cheap on the software rasteriser.
  constexpr uint32_t kHostW = 480;
  constexpr uint32_t kHostH = 16;

  // The first instance's first frame, for comparison with a late one.
  std::vector<uint8_t> reference;
  {
    auto fx = Instantiate<PassThroughProbe>(kHostW, kHostH);
    ASSERT_TRUE(fx);
    ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    reference = host.ReadRGBA8();
    Deinstantiate(fx);
  }

  std::deque<std::unique_ptr<PassThroughProbe>> alive;
  for (int life = 0; life < 50; ++life) {
    SCOPED_TRACE(life);
    auto fx = Instantiate<PassThroughProbe>(kHostW, kHostH);
    ASSERT_TRUE(fx);
    // Vary what each instance needs: scaled route, reveal (lazy history program),
    // debris (its own programs and the pooled effect target).
    if (life % 2) fx->Set("Render_Scale", 3.0f);
    if (life % 3 == 0) fx->Set("Motion_Mode", 1.0f);
    if (life % 5 == 0) fx->Set("Material", 1.0f);
    alive.push_back(std::move(fx));
    for (auto& instance : alive) {
      ASSERT_EQ(RunFrame(*instance, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    }
    if (alive.size() == 2) {
      Deinstantiate(alive.front());
      alive.pop_front();
    }
  }
  for (auto& instance : alive) Deinstantiate(instance);

  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
  EXPECT_EQ(ffglkit::ProgramCache::Size(), cached);

  // And a new instance still draws exactly what the first one did.
  auto late = Instantiate<PassThroughProbe>(kHostW, kHostH);
  ASSERT_TRUE(late);
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_EQ(RunFrame(*late, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(host.ReadRGBA8(), reference);
  Deinstantiate(late);
}

TEST_F(LifecycleTest, AFieldSetThatFailsHalfwayFailsTheFrameAndIsRebuiltWhole) {
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  vextest::FrameworkTestEnv env;
  auto fx = Instantiate<PassThroughProbe>(480, 16, kPassThroughLook, env.Env());
  ASSERT_TRUE(fx);
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);

  // The host changes its aspect and the driver runs out of memory at the physics
  // targets: the frame fails and the host's picture stays as it was.
  const ffgl::FFGLViewportStruct taller{0, 0, 480, 32};
  ASSERT_EQ(fx->Resize(&taller), ffgl::FF_SUCCESS);
  env.failFieldCreation = 6;
  const std::vector<uint8_t> before = host.ReadRGBA8();
  EXPECT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_FAIL);
  EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  EXPECT_EQ(host.ReadRGBA8(), before);
  env.failFieldCreation = -1;

  // Back at the old aspect, the set is made again as a whole and its histories
  // restart; nothing is drawn into a target that does not exist.
  const ffgl::FFGLViewportStruct wide{0, 0, 480, 16};
  ASSERT_EQ(fx->Resize(&wide), ffgl::FF_SUCCESS);
  fx->SetTime(5.0);
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(fx->Last().shape.field, (vex::FrameSize{480, 16}));
  EXPECT_EQ(fx->State().physics.Current().Height(), 16u);
  EXPECT_EQ(fx->State().maskWork.Height(), 16u);
  EXPECT_EQ(fx->Last().fields.smooth.warm, 0.0f);
  EXPECT_EQ(fx->Last().physics.uniforms.warm, 0.0f);
  EXPECT_EQ(fx->Last().physics.uniforms.stepTime, 1.0f / 60.0f);
  EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  Deinstantiate(fx);
}

TEST_F(LifecycleTest, AHostThatReadsFromAnotherFramebufferGetsBothBindingsAndItsDrawBuffersBack) {
  vextest::Target& host = HostTarget(64, 36);
  vextest::Target& source = HostTarget(64, 36);
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  const GLint vp[4] = {0, 0, 64, 36};
  struct Case {
    const char* name;
    float renderScale, material;
  };
  for (const Case& c : {Case{"direct", 1, 0}, Case{"half scale", 3, 0}, Case{"debris", 3, 1}}) {
    SCOPED_TRACE(c.name);
    auto fx = Instantiate<PassThroughProbe>(480, 16);
    ASSERT_TRUE(fx);
    fx->Set("Render_Scale", c.renderScale);
    fx->Set("Material", c.material);
    fx->Set("Motion_Mode", 1.0f);
    for (int frame = 0; frame < 2; ++frame) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, host.fbo);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
      glViewport(vp[0], vp[1], vp[2], vp[3]);
      ffgl::FFGLTextureStruct* inputs[1] = {&input};
      ffgl::ProcessOpenGLStruct record{1, inputs, host.fbo};
      ASSERT_EQ(fx->ProcessOpenGL(&record), ffgl::FF_SUCCESS);
      GLint draw = 0, read = 0;
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
      glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
      EXPECT_EQ(static_cast<GLuint>(draw), host.fbo) << "frame " << frame;
      EXPECT_EQ(static_cast<GLuint>(read), source.fbo) << "frame " << frame;
      // The physics step's framebuffer draws into two buffers; the host's keeps
      // its one.
      GLint buffers[2] = {0, 0};
      glGetIntegerv(GL_DRAW_BUFFER0, &buffers[0]);
      glGetIntegerv(GL_DRAW_BUFFER1, &buffers[1]);
      EXPECT_EQ(buffers[0], GL_COLOR_ATTACHMENT0) << "frame " << frame;
      EXPECT_EQ(buffers[1], GL_NONE) << "frame " << frame;
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Deinstantiate(fx);
  }
}

// An effect that handles motion itself (its own Motion_Sens) and reads the body
// velocity (so no generic inertia): the framework runs without the motion pass,
// the reveal and the inertia low-pass.
class OwnMotionEffect : public vex::FXBase {
 public:
  OwnMotionEffect() {
    AddRange("Motion_Sens", 0.5f, 0.0f, 1.0f);
    SetupEffect(
        "void main()\n"
        "{\n"
        "    vec2 uv = i_uv / maxUV;\n"
        "    fragColor = srcPM(uv) + vec4(bodyVel(uv), 0.0, 0.0) * 0.0;\n"
        "}\n",
        vex::EffectSetup{});
  }
};

TEST_F(LifecycleTest, AnEffectWithoutTheMotionGroupOrGenericInertiaRunsWithoutThem) {
  vextest::Target& host = HostTarget(64, 36);
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  auto fx = Instantiate<Probe<OwnMotionEffect>>(480, 16);
  ASSERT_TRUE(fx);
  ASSERT_FALSE(fx->motionPassEnabled());
  ASSERT_FALSE(fx->genericInertia());
  vex::FXPipelineState& st = fx->State();
  EXPECT_FALSE(st.motionProgram.IsReady());
  EXPECT_FALSE(st.inertiaProgram.IsReady());
  EXPECT_TRUE(st.physicsProgram.IsReady());

  fx->Set("Render_Scale", 1.0f);
  const GLint large[4] = {0, 0, 2560, 1600};  // clipped by the 64x36 host framebuffer
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(RunFrame(*fx, host.fbo, large, &input), ffgl::FF_SUCCESS);
    const vex::FramePlan& rec = fx->Last();
    EXPECT_TRUE(rec.physics.run);
    EXPECT_FALSE(rec.motion.run);
    EXPECT_FALSE(rec.history.run);
    EXPECT_FALSE(rec.shape.largeRender);
    EXPECT_FALSE(rec.physics.lowPass);
    EXPECT_EQ(rec.main.uniforms.fxInertiaPre, -1.0f);
    EXPECT_FALSE(st.motionField.copy[0].Exists());
    EXPECT_FALSE(st.inertia.Exists());
    EXPECT_EQ(fx->unitsBeforeMain[3], 0);
    EXPECT_EQ(fx->unitsBeforeMain[15], 0);
    EXPECT_EQ(static_cast<GLuint>(fx->unitsBeforeMain[5]), st.physics.Current().Texture());
    EXPECT_EQ(vextest::CheckHostState(host.fbo, large), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  Deinstantiate(fx);
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

// A record may claim any hardware size; the texture's own size is the one a frame
// works at, so a claim beyond what GL can hold changes nothing.
TEST_F(LifecycleTest, AnInputRecordsHardwareClaimGivesWayToTheTexturesOwnSize) {
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  ffgl::FFGLTextureStruct good = Input(64, 36, KeyedFigure(64, 36));
  ffgl::FFGLTextureStruct broken = good;
  broken.HardwareWidth = static_cast<uint32_t>(maxSize) + 1;
  std::vector<uint8_t> pictures[2];
  for (int run = 0; run < 2; ++run) {
    auto fx = Instantiate<PassThroughProbe>(480, 16);
    ASSERT_TRUE(fx);
    fx->Set("Motion_Mode", 1.0f);
    for (int frame = 0; frame < 2; ++frame) {
      fx->SetTime(frame / 30.0);
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, run == 0 ? &good : &broken), ffgl::FF_SUCCESS);
      EXPECT_TRUE(fx->Last().stabilise.run);
      EXPECT_TRUE(fx->Last().history.run);
      EXPECT_EQ(fx->Last().stabilise.size, (vex::FrameSize{64, 36}));
      EXPECT_EQ(fx->Last().source, vex::FrameSource::kStabilised);
      EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    }
    pictures[run] = host.ReadRGBA8();
    Deinstantiate(fx);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

struct StateCase {
  const char* name;
  std::function<void(PassThroughProbe&)> configure;
  GLint viewport[4];
};

TEST_F(LifecycleTest, EveryFrameHandsTheHostItsStateBack) {
  vextest::Target& host = HostTarget(96, 64);
  ffgl::FFGLTextureStruct input = InputWithHardware(64, 36, 80, 40, KeyedFigure(80, 40));
  const StateCase cases[] = {
      {"direct", [](PassThroughProbe&) {}, {0, 0, 64, 36}},
      {"direct, offset viewport", [](PassThroughProbe&) {}, {10, 12, 64, 36}},
      {"half scale", [](PassThroughProbe& fx) { fx.Set("Render_Scale", 3.0f); }, {5, 7, 64, 36}},
      {"three quarters", [](PassThroughProbe& fx) { fx.Set("Render_Scale", 2.0f); }, {0, 0, 96, 64}},
      {"reveal", [](PassThroughProbe& fx) { fx.Set("Motion_Mode", 1.0f); }, {3, 3, 64, 36}},
      {"full frame, no smoothing",
       [](PassThroughProbe& fx) {
         fx.Set("Scope", 0.0f);
         fx.Set("Edge_Smooth", 0.0f);
       },
       {0, 0, 64, 36}},
      {"debris", [](PassThroughProbe& fx) { fx.Set("Material", 1.0f); }, {8, 4, 64, 36}},
      {"debris at half scale",
       [](PassThroughProbe& fx) {
         fx.Set("Material", 5.0f);
         fx.Set("Render_Scale", 3.0f);
       },
       {8, 4, 64, 36}},
      {"large render", [](PassThroughProbe& fx) { fx.Set("Render_Scale", 1.0f); }, {0, 0, 2560, 1600}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A wide host keeps the analysis field small (480x32); the frame viewports
    // below are the host's business and independent of it.
    auto fx = Instantiate<PassThroughProbe>(480, 32);
    ASSERT_TRUE(fx);
    EXPECT_EQ(vextest::CheckHostState(0, nullptr), "");  // InitGL left nothing bound
    c.configure(*fx);
    for (int frame = 0; frame < 3; ++frame) {
      fx->SetTime(frame / 60.0);
      ASSERT_EQ(RunFrame(*fx, host.fbo, c.viewport, &input), ffgl::FF_SUCCESS);
      EXPECT_EQ(vextest::CheckHostState(host.fbo, c.viewport), "") << "frame " << frame;
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Deinstantiate(fx);
    EXPECT_EQ(vextest::CheckHostState(0, nullptr), "");  // nor did DeInitGL
  }
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

}  // namespace
