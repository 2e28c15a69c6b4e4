// The frame timer against real GL timestamp queries on the headless context.
#include "instruments/FrameTimer.h"

#include "tests/support/GLTestContext.h"
#include "tests/unit/timing/FrameTimerRig.h"

namespace {

using vextest::FrameTimerRig;
using vextest::Lines;

class FrameTimerGL : public vextest::GLTest {
 protected:
  // The rig's environment, but the real GL queries.
  vex::FrameTimerEnv GLEnv() {
    vex::FrameTimerEnv env = rig_.Env();
    env.queries = &vex::GLTimestampQueries();
    return env;
  }

  // One frame that keeps the GPU busy for a moment: a few full-screen draws.
  void Frame(vex::FrameTimer& timer, double start) {
    rig_.now = start;
    timer.FrameStart();
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, target_.width, target_.height);
    glUseProgram(program_);
    for (int i = 0; i < 4; ++i) vextest::DrawFullscreenQuad();
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rig_.now = start + 0.002;
    timer.FrameEnd(320, 180, 1.0f);
    glFinish();
  }

  void SetUp() override {
    vextest::GLTest::SetUp();
    ASSERT_TRUE(target_.Create(320, 180));
    std::string log;
    program_ = vextest::LinkProgram(vextest::FullscreenVertexSource(),
                                    "#version 410 core\nin vec2 uv;\nout vec4 color;\n"
                                    "void main() { color = vec4(uv, sin(uv.x * 40.0) * 0.5 + 0.5, 1.0); }\n",
                                    &log);
    ASSERT_NE(program_, 0u) << log;
    queriesBefore_ = vextest::CountLiveObjects().queries;
  }
  void TearDown() override {
    glDeleteProgram(program_);
    target_.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  FrameTimerRig rig_;
  vextest::Target target_;
  GLuint program_ = 0;
  int queriesBefore_ = 0;
};

TEST_F(FrameTimerGL, OffMakesNoQueryAndNoFile) {
  vex::FrameTimer timer(GLEnv());
  for (int i = 0; i < 20; ++i) Frame(timer, 100.0 + 0.5 * i);
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_);
  EXPECT_FALSE(rig_.HasLog(0));
  EXPECT_FALSE(rig_.HasLog(1));
  timer.Release();
}

TEST_F(FrameTimerGL, MeasuresGpuTimeAndReleasesItsQueries) {
  rig_.vars["FX_PERF"] = "1";
  vex::FrameTimer timer(GLEnv());
  // A query name becomes a live object when first written, so the whole ring
  // shows after four frames.
  for (int i = 0; i < 4; ++i) Frame(timer, 100.0 + 0.5 * i);
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_ + 8);
  for (int i = 4; i <= 10; ++i) Frame(timer, 100.0 + 0.5 * i);

  const std::vector<std::string> lines = Lines(rig_.Log(0));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("gpu  -1.00"), std::string::npos) << "finished frames have GPU results: " << lines[0];
  EXPECT_NE(lines[0].find("  320x180   scale 100%"), std::string::npos) << lines[0];

  timer.Release();
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_);
  Frame(timer, 106.0);  // the next frame after Clean makes new names
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_ + 2);
  timer.Release();
}

}  // namespace
