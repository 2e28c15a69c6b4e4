// LazyProgram on the headless context: built on first use, a failure kept until
// Release, and Release back to unbuilt.
#include <gtest/gtest.h>

#include "gl/LazyProgram.h"
#include "tests/support/GLTestContext.h"

namespace {

// Both tests share this vertex stage: kGood builds with it and kBroken fails to compile, so Ensure
// can be driven to either outcome.
const char* const kVertex =
    "#version 410 core\nlayout(location = 0) in vec4 vPosition;\nvoid main() { gl_Position = vPosition; }\n";
const char* const kGood = "#version 410 core\nout vec4 color;\nvoid main() { color = vec4(0.25); }\n";
const char* const kBroken = "#version 410 core\nthis is not a program\n";

using State = ffglkit::LazyProgram::State;

class LazyProgramGL : public vextest::GLTest {};

TEST_F(LazyProgramGL, BuildsOnceAndAnswersFromItsStateAfterwards) {
  ffglkit::LazyProgram lazy;
  EXPECT_EQ(lazy.state(), State::kUnbuilt);
  ASSERT_TRUE(lazy.Ensure("lazy", kVertex, kGood));
  EXPECT_EQ(lazy.state(), State::kReady);
  EXPECT_NE(lazy.program().GetGLID(), 0u);
  // Once kReady, Ensure answers from its state without touching the new sources, so even broken
  // ones return true and attempts stays at 1.
  EXPECT_TRUE(lazy.Ensure("lazy", kVertex, kBroken)) << "a ready program is not rebuilt";
  EXPECT_EQ(lazy.attempts(), 1);
  lazy.Release();
  EXPECT_EQ(lazy.state(), State::kUnbuilt);
  EXPECT_EQ(lazy.program().GetGLID(), 0u);
}

TEST_F(LazyProgramGL, AFailureStaysUntilRelease) {
  ffglkit::LazyProgram lazy;
  EXPECT_FALSE(lazy.Ensure("lazy", kVertex, kBroken));
  EXPECT_EQ(lazy.state(), State::kFailed);
  EXPECT_EQ(lazy.program().GetGLID(), 0u);
  // A kFailed state sticks: even good sources get no new attempt until Release returns the object
  // to kUnbuilt, after which the next Ensure is attempt 2.
  EXPECT_FALSE(lazy.Ensure("lazy", kVertex, kGood)) << "no new attempt before Release";
  EXPECT_EQ(lazy.attempts(), 1);
  lazy.Release();
  EXPECT_TRUE(lazy.Ensure("lazy", kVertex, kGood));
  EXPECT_EQ(lazy.attempts(), 2);
  lazy.Release();
  // No step of failing, building or releasing may leave a GL error pending.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
