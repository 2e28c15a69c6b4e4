// The pass timer against real GPU timestamps on the headless context: spans only
// for passes that ran, spans that add up to the frame, and each context with its
// own queries and figures.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "instruments/PassTimer.h"
#include "host/EglContext.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TimerLine.h"

namespace {

// Three spans; "light" and "heavy" draw, "idle" never runs.
enum Span { kLight = 0, kIdle, kHeavy };

// Rounds of arithmetic a pixel in a heavy span (a light one draws 2). On the
// software rasteriser a span also holds the wait for its threads, which on a
// machine shared with other builds can reach ten milliseconds for a draw of no
// work at all; the heavy work must stay well above that for the spans to show
// which pass did the work.
constexpr int kHeavyRounds = 600;

// What one context draws with: its own target, program and (empty) vertex array,
// since vertex arrays and framebuffers are never shared between contexts.
struct Drawing {
  vextest::Target target;
  GLuint program = 0;
  GLuint vao = 0;

  bool Make() {
    if (!target.Create(320, 180)) return false;
    std::string log;
    // One triangle over the whole target; `n` rounds of arithmetic per pixel.
    program = vextest::LinkProgram(
        "#version 410 core\nout vec2 uv;\nvoid main() { uv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
        "gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0); }\n",
        "#version 410 core\nin vec2 uv;\nout vec4 color;\nuniform int n;\n"
        "void main() { float a = uv.x; for (int i = 0; i < n; ++i) a = fract(a * 1.37 + sin(a + float(i)));\n"
        "color = vec4(a, uv, 1.0); }\n",
        &log);
    EXPECT_NE(program, 0u) << log;
    glGenVertexArrays(1, &vao);
    return program != 0;
  }
  void Release() {
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao);
    program = vao = 0;
    target.Release();
  }
  void Draw(int rounds) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "n"), rounds);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

class PassTimerGL : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    queriesBefore_ = vextest::CountLiveObjects().queries;
    ASSERT_TRUE(drawing_->Make());
  }
  void TearDown() override {
    if (timer_) timer_->Release();
    EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_) << "Release deletes every query";
    drawing_->Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  vex::PassTimer& Timer(bool enabled) {
    vex::PassTimerEnv env;
    env.enabled = enabled;
    env.print = [this](const std::string& line) { lines_.push_back(line); };
    timer_ = std::make_unique<vex::PassTimer>(env, std::vector<std::string>{"light", "idle", "heavy"});
    return *timer_;
  }

  void Draw(int rounds) { drawing_->Draw(rounds); }

  // One instance's frame: a light span and a heavy one, the idle one skipped as a
  // pass that does not run this frame.
  void Frame(int heavyRounds) {
    timer_->BeginFrame();
    timer_->BeginSpan(kLight);
    Draw(2);
    timer_->EndSpan();
    timer_->BeginSpan(kHeavy);
    Draw(heavyRounds);
    timer_->EndSpan();
    timer_->EndFrame();
  }

  std::unique_ptr<vex::PassTimer> timer_;
  int queriesBefore_ = 0;
  std::vector<std::string> lines_;
  Drawing own_;
  Drawing* drawing_ = &own_;  // the current context's
};

TEST_F(PassTimerGL, OffMakesNoQueryAndPrintsNothing) {
  Timer(false);
  const int before = vextest::CountLiveObjects().queries;
  for (int i = 0; i < 30; ++i) Frame(2);
  EXPECT_EQ(vextest::CountLiveObjects().queries, before);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PassTimerGL, PrintsEveryThirtiethFrameOneFigurePerSpanAndTheFrame) {
  Timer(true);
  for (int i = 0; i < 29; ++i) Frame(20);
  EXPECT_TRUE(lines_.empty());
  Frame(20);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines_[0], std::regex("passes ms: light \\d+\\.\\d{3} idle - heavy \\d+\\.\\d{3} "
                                                     "frame \\d+\\.\\d{3}\n")))
      << "a span that ran in none of the frames has no figure: " << lines_[0];
  for (int i = 0; i < 29; ++i) Frame(20);
  EXPECT_EQ(lines_.size(), 1u);
  Frame(20);
  EXPECT_EQ(lines_.size(), 2u);
}

// Spans follow each other without overlapping and the frame's own total is
// measured beside them: with nothing outside the spans, they add up to it.
TEST_F(PassTimerGL, SpansAddUpToTheFrameAndFollowTheWork) {
  Timer(true);
  for (int i = 0; i < 30; ++i) Frame(kHeavyRounds);
  ASSERT_EQ(lines_.size(), 1u);
  const auto figures = vextest::TimerFigures(lines_[0]);
  ASSERT_EQ(figures.size(), 4u) << lines_[0];
  const double light = figures[0].second, heavy = figures[2].second, frame = figures[3].second;
  ASSERT_GT(frame, 0.0) << lines_[0];
  EXPECT_NEAR(light + heavy, frame, 0.05 * frame) << lines_[0];
  EXPECT_GT(heavy, light) << "three hundred times the work shows: " << lines_[0];
}

TEST_F(PassTimerGL, TwoInstancesInOneContextAdvanceOneCounter) {
  Timer(true);
  for (int hostFrame = 1; hostFrame <= 15; ++hostFrame) {
    Frame(2);  // first instance
    EXPECT_EQ(lines_.size(), 0u);
    Frame(2);  // second instance
    EXPECT_EQ(lines_.size(), hostFrame == 15 ? 1u : 0u) << "host frame " << hostFrame;
  }
}

// A host that renders in two contexts: each keeps its own queries (query objects
// are never shared), leaves no error for its host, and its figures apart.
TEST_F(PassTimerGL, ASecondContextHasItsOwnQueriesAndFigures) {
  Timer(true);
  vexhost::EglContext second;
  std::string error;
  ASSERT_TRUE(second.Create(&error)) << error;  // current from here
  Drawing secondDrawing;
  ASSERT_TRUE(secondDrawing.Make());
  const int secondQueriesBefore = vextest::CountLiveObjects().queries;

  for (int hostFrame = 0; hostFrame < 30; ++hostFrame) {
    ASSERT_TRUE(vextest::EnsureGL());
    drawing_ = &own_;
    Frame(kHeavyRounds);  // much work here
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "first context, frame " << hostFrame;
    ASSERT_TRUE(second.MakeCurrent());
    drawing_ = &secondDrawing;
    Frame(2);  // little there
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "second context, frame " << hostFrame;
  }
  ASSERT_EQ(lines_.size(), 2u) << "one line per context after 30 frames of each";
  EXPECT_EQ(lines_[0].rfind("passes ms: ", 0), 0u) << lines_[0];
  EXPECT_EQ(lines_[1].rfind("passes ms (context 2): ", 0), 0u) << lines_[1];
  EXPECT_LT(vextest::TimerFigures(lines_[1])[2].second, vextest::TimerFigures(lines_[0])[2].second)
      << "the light context's figures are its own:\n"
      << lines_[0] << lines_[1];

  ASSERT_TRUE(second.MakeCurrent());
  EXPECT_GT(vextest::CountLiveObjects().queries, secondQueriesBefore);
  timer_->Release();
  EXPECT_EQ(vextest::CountLiveObjects().queries, secondQueriesBefore) << "Release frees this context's own";
  secondDrawing.Release();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  second.Destroy();
  ASSERT_TRUE(vextest::EnsureGL());
  drawing_ = &own_;
}

// Calls out of order or for spans that do not exist write no query and raise no error.
TEST_F(PassTimerGL, IgnoresUnknownSpansAndCallsOutOfOrder) {
  Timer(true);
  timer_->EndSpan();
  timer_->BeginSpan(kLight);  // outside a frame
  timer_->EndFrame();
  timer_->BeginFrame();
  timer_->BeginSpan(-1);
  timer_->BeginSpan(3);
  timer_->EndSpan();
  timer_->BeginSpan(kHeavy);
  timer_->BeginSpan(kLight);  // a span inside a span
  Draw(2);
  timer_->EndSpan();
  timer_->EndSpan();
  timer_->EndFrame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint current = 0;
  glGetQueryiv(GL_TIME_ELAPSED, GL_CURRENT_QUERY, &current);
  EXPECT_EQ(current, 0);
}

TEST_F(PassTimerGL, ReleaseDeletesTheQueriesAndTheNextFrameMakesNewOnes) {
  Timer(true);
  for (int i = 0; i < 10; ++i) Frame(2);
  EXPECT_GT(vextest::CountLiveObjects().queries, queriesBefore_);
  timer_->Release();
  EXPECT_EQ(vextest::CountLiveObjects().queries, queriesBefore_);
  // The window keeps counting across the release.
  for (int i = 0; i < 20; ++i) Frame(2);
  EXPECT_EQ(lines_.size(), 1u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
