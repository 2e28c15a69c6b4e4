// The pass timer against real GL_TIME_ELAPSED queries on the headless context.
#include "framework/PassTimer.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GLTestContext.h"

namespace {

class PassTimerGL : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    queriesBefore_ = vextest::CountLiveObjects().queries;
    ASSERT_TRUE(target_.Create(320, 180));
    std::string log;
    program_ = vextest::LinkProgram(vextest::FullscreenVertexSource(),
                                    "#version 410 core\nin vec2 uv;\nout vec4 color;\n"
                                    "void main() { color = vec4(uv, 0.5, 1.0); }\n",
                                    &log);
    ASSERT_NE(program_, 0u) << log;
  }
  void TearDown() override {
    if (timer_) timer_->Release();
    EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_) << "Release deletes every query";
    glDeleteProgram(program_);
    target_.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  vex::PassTimer& Timer(bool enabled) {
    vex::PassTimerEnv env;
    env.enabled = enabled;
    env.print = [this](const std::string& line) { lines_.push_back(line); };
    timer_ = std::make_unique<vex::PassTimer>(env);
    return *timer_;
  }

  // One instance's frame: the eight marks in pipeline order, with draws in the
  // "fields" and "main" spans only, then the collection.
  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, target_.width, target_.height);
    glUseProgram(program_);
    for (int span = vex::kSpanStab; span <= vex::kSpanDebris; ++span) {
      timer_->Mark(span);
      if (span == vex::kSpanFields || span == vex::kSpanMain) vextest::DrawFullscreenQuad();
    }
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    timer_->Collect();
  }

  static GLint CurrentTimeElapsedQuery() {
    GLint query = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_CURRENT_QUERY, &query);
    return query;
  }

  std::unique_ptr<vex::PassTimer> timer_;
  int queriesBefore_ = 0;
  std::vector<std::string> lines_;
  vextest::Target target_;
  GLuint program_ = 0;
};

TEST_F(PassTimerGL, OffMakesNoQueryAndPrintsNothing) {
  Timer(false);
  const int before = vextest::CountLiveObjects().queries;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(vextest::CountLiveObjects().queries, before);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PassTimerGL, PrintsTheAveragesAtEveryThirtiethFrame) {
  Timer(true);
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(CurrentTimeElapsedQuery(), 0) << "no span is left running after the collection";

  Frame();
  ASSERT_EQ(lines_.size(), 1u);
  const std::regex format(
      "passes ms: stab (\\d+\\.\\d{3}) fields (\\d+\\.\\d{3}) hist \\d+\\.\\d{3} pre \\d+\\.\\d{3} "
      "state \\d+\\.\\d{3} main (\\d+\\.\\d{3}) blit \\d+\\.\\d{3} debris \\d+\\.\\d{3}\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines_[0], m, format)) << lines_[0];
  EXPECT_GT(std::stod(m[3]), 0.0) << "the main span holds a draw: " << lines_[0];

  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_EQ(lines_.size(), 1u);
  Frame();
  EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(PassTimerGL, TwoInstancesAdvanceOneSharedCounter) {
  Timer(true);
  for (int hostFrame = 1; hostFrame <= 15; ++hostFrame) {
    Frame();  // first instance
    EXPECT_EQ(lines_.size(), 0u);
    Frame();  // second instance
    EXPECT_EQ(lines_.size(), hostFrame == 15 ? 1u : 0u) << "host frame " << hostFrame;
  }
}

TEST_F(PassTimerGL, IgnoresSpansOutsideTheEight) {
  Timer(true);
  timer_->Mark(-1);
  timer_->Mark(vex::PassTimer::kSpanCount);
  EXPECT_EQ(CurrentTimeElapsedQuery(), 0);
  timer_->Collect();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PassTimerGL, ReleaseDeletesTheQueriesAndTheNextFrameMakesNewOnes) {
  Timer(true);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_ + vex::PassTimer::kSpanCount);
  timer_->Release();
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_);
  // The window keeps counting across the release.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(lines_.size(), 1u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
