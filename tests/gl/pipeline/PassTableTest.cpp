// The frame's pass table on the headless context: every pass the plan decides on
// runs inside a debug group with its name, in the table's order, and the pass
// timer's spans are those passes and add up to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/FramePasses.h"
#include "instruments/PassTimer.h"
#include "tests/gl/pipeline/PipelineHarness.h"
#include "tests/support/TimerLine.h"

namespace {

using namespace pipetest;

struct Setting {
  const char* name;
  float value;
};

struct Look {
  const char* label;
  std::vector<Setting> settings;
};

// Between them every pass of the table runs somewhere.
const Look kLooks[] = {
    {"default", {}},
    {"reveal and studio light", {{"Mode", 2.0f}, {"Studio_3D", 1.0f}, {"Motion_Mode", 1.0f}}},
    {"half scale", {{"Render_Scale", 3.0f}}},
    {"debris", {{"Material", 2.0f}, {"Debris", 1.0f}}},
};

// The names of the passes the plan decided on, in the table's order.
std::vector<std::string> PlannedPasses(const vex::FramePlan& plan) {
  std::vector<std::string> names;
  for (const vex::FramePass& pass : vex::FramePasses())
    if (pass.runs(plan)) names.emplace_back(pass.name);
  return names;
}

// The debug groups the frame pushes, as a GPU capture tool would see them.
class DebugGroups {
 public:
  DebugGroups() {
    Pushed().clear();
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(&Record, nullptr);
  }
  ~DebugGroups() {
    glDebugMessageCallback(nullptr, nullptr);
    glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDisable(GL_DEBUG_OUTPUT);
  }
  DebugGroups(const DebugGroups&) = delete;
  DebugGroups& operator=(const DebugGroups&) = delete;

  const std::vector<std::string>& pushed() const { return Pushed(); }

 private:
  static std::vector<std::string>& Pushed() {
    static std::vector<std::string> pushed;
    return pushed;
  }
  static void GLAPIENTRY Record(GLenum source, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message,
                                const void*) {
    if (source == GL_DEBUG_SOURCE_APPLICATION && type == GL_DEBUG_TYPE_PUSH_GROUP)
      Pushed().emplace_back(message, static_cast<size_t>(length));
  }
};

class PassTableTest : public PipelineTest {
 protected:
  static constexpr int kW = 96, kH = 54;

  void SetUp() override {
    PipelineTest::SetUp();
    ASSERT_TRUE(GLAD_GL_KHR_debug) << "Mesa has KHR_debug";
  }

  template <class T>
  void Apply(T& fx, const Look& look) {
    for (const Setting& s : look.settings) fx.Set(s.name, s.value);
  }

  ffgl::FFGLTextureStruct Figure(int frame) { return Input(kW, kH, KeyedFigure(kW, kH, 0.3f + 0.02f * frame, 0.5f)); }
};

TEST_F(PassTableTest, EachPlannedPassRunsInADebugGroupWithItsName) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.label);
    auto fx = Instantiate<LumenshadeProbe>(kW, kH);
    ASSERT_TRUE(fx);
    Apply(*fx, look);
    vextest::Target& host = HostTarget(kW, kH);
    const GLint vp[4] = {0, 0, kW, kH};
    GLint depthBefore = -1;
    glGetIntegerv(GL_DEBUG_GROUP_STACK_DEPTH, &depthBefore);
    for (int frame = 0; frame < 3; ++frame) {
      ffgl::FFGLTextureStruct input = Figure(frame);
      DebugGroups groups;
      fx->SetTime(frame / 30.0);
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      EXPECT_EQ(groups.pushed(), PlannedPasses(fx->Last())) << "frame " << frame;
    }
    GLint depthAfter = -1;
    glGetIntegerv(GL_DEBUG_GROUP_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore) << "every group is popped";
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    Deinstantiate(fx);
  }
}

// A host whose own groups fill the debug stack gets no error back from us: the
// frame then draws without groups.
TEST_F(PassTableTest, AHostWithAFullDebugStackFindsNoErrorPending) {
  auto fx = Instantiate<LumenshadeProbe>(kW, kH);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(kW, kH);
  const GLint vp[4] = {0, 0, kW, kH};
  GLint most = 0, depth = 0;
  glGetIntegerv(GL_MAX_DEBUG_GROUP_STACK_DEPTH, &most);
  glGetIntegerv(GL_DEBUG_GROUP_STACK_DEPTH, &depth);
  const int hostGroups = most - depth;
  for (int i = 0; i < hostGroups; ++i) glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 1, -1, "host");
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ffgl::FFGLTextureStruct input = Figure(0);
  EXPECT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  for (int i = 0; i < hostGroups; ++i) glPopDebugGroup();
  Deinstantiate(fx);
}

// Over 30 frames of a moving performer: a span for each pass that ran (the plan's
// passes), none for the others, and the spans add up to the frame's own GPU time.
TEST_F(PassTableTest, TheTimersSpansAreThePassesThatRanAndAddUpToTheFrame) {
  for (const Look& look : {kLooks[0], kLooks[1], kLooks[3]}) {
    SCOPED_TRACE(look.label);
    std::vector<std::string> lines;
    vex::PassTimerEnv timerEnv;
    timerEnv.enabled = true;
    timerEnv.print = [&lines](const std::string& line) { lines.push_back(line); };
    vex::PassTimer timer(timerEnv, vex::FramePassNames());
    vextest::FrameworkTestEnv env;
    vex::FrameworkEnv frameworkEnv = env.Env();
    frameworkEnv.passTimer = &timer;
    auto fx = Instantiate<Probe<vex::DUDI_Lumenshade>>(kW, kH, frameworkEnv);
    ASSERT_TRUE(fx);
    Apply(*fx, look);
    vextest::Target& host = HostTarget(kW, kH);
    const GLint vp[4] = {0, 0, kW, kH};
    for (int frame = 0; frame < vex::PassTimer::kFramesPerLine; ++frame) {
      ffgl::FFGLTextureStruct input = Figure(frame);
      fx->SetTime(frame / 30.0);
      glFinish();  // as a host timing its frames: nothing of its own still running
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    }
    ASSERT_EQ(lines.size(), 1u);
    const auto figures = vextest::TimerFigures(lines[0]);
    const std::vector<std::string> planned = PlannedPasses(fx->Last());
    ASSERT_EQ(figures.size(), vex::FramePasses().size() + 1) << lines[0];
    double sum = 0.0;
    for (size_t k = 0; k + 1 < figures.size(); ++k) {
      const bool ran = std::find(planned.begin(), planned.end(), figures[k].first) != planned.end();
      EXPECT_EQ(figures[k].second >= 0.0, ran) << figures[k].first << " in " << lines[0];
      if (ran) sum += figures[k].second;
    }
    ASSERT_EQ(figures.back().first, "frame");
    const double frame = figures.back().second;
    ASSERT_GT(frame, 0.0) << lines[0];
    EXPECT_NEAR(sum, frame, 0.05 * frame) << lines[0];
    timer.Release();
    Deinstantiate(fx);
  }
}

}  // namespace
