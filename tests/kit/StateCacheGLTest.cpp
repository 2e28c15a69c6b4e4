// The state cache on the headless context: within a host call a bind the context
// already has is skipped, each call starts knowing nothing (the host may have changed
// anything in between), deleted names are forgotten, and outside a call every bind
// reaches GL.
#include <gtest/gtest.h>

#include "gl/GLRelease.h"
#include "gl/HostGLState.h"
#include "gl/StateCache.h"
#include "tests/support/GLCallCount.h"
#include "tests/support/GLTestContext.h"

namespace {

using ffglkit::StateCache;

class StateCacheGL : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    ASSERT_TRUE(a_.Create(8, 8));
    ASSERT_TRUE(b_.Create(8, 8));
  }
  void TearDown() override {
    a_.Release();
    b_.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static GLint Bound(GLenum binding) {
    GLint v = 0;
    glGetIntegerv(binding, &v);
    return v;
  }

  vextest::Target a_;
  vextest::Target b_;
};

// Every kind of state the passes set, twice with the same value and once with a new one.
TEST_F(StateCacheGL, InAHostCallOnlyChangesReachGL) {
  const ffglkit::HostGLState call;
  StateCache& gl = StateCache::Current();
  gl.BindFramebuffer(a_.fbo);
  gl.Viewport(0, 0, 8, 8);
  gl.BindTexture(3, a_.texture);
  gl.BindSampler(3, 0);
  vextest::GLCallCount count;
  gl.BindFramebuffer(a_.fbo);
  gl.Viewport(0, 0, 8, 8);
  gl.BindTexture(3, a_.texture);
  gl.BindSampler(3, 0);
  EXPECT_EQ(count.binds, 0) << "nothing changed";
  gl.BindFramebuffer(b_.fbo);
  gl.Viewport(0, 0, 4, 4);
  gl.BindTexture(3, b_.texture);
  EXPECT_EQ(count.binds, 3) << "framebuffer, viewport and texture (unit 3 is still the active one)";
  EXPECT_EQ(count.queries, 0) << "the cache never reads GL back";
  EXPECT_EQ(static_cast<GLuint>(Bound(GL_DRAW_FRAMEBUFFER_BINDING)), b_.fbo);
  EXPECT_EQ(static_cast<GLuint>(Bound(GL_READ_FRAMEBUFFER_BINDING)), b_.fbo);
  glActiveTexture(GL_TEXTURE3);
  EXPECT_EQ(static_cast<GLuint>(Bound(GL_TEXTURE_BINDING_2D)), b_.texture);
  glActiveTexture(GL_TEXTURE0);
}

// The host may bind anything between two calls: a cache that remembered the last
// call would skip a bind the next one needs.
TEST_F(StateCacheGL, EachHostCallStartsKnowingNothing) {
  {
    const ffglkit::HostGLState call;
    StateCache::Current().BindFramebuffer(a_.fbo);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, b_.fbo);  // the host, between calls
  {
    const ffglkit::HostGLState call;
    StateCache::Current().BindFramebuffer(a_.fbo);
    EXPECT_EQ(static_cast<GLuint>(Bound(GL_DRAW_FRAMEBUFFER_BINDING)), a_.fbo);
  }
  EXPECT_EQ(static_cast<GLuint>(Bound(GL_DRAW_FRAMEBUFFER_BINDING)), b_.fbo) << "and the host's comes back";
}

// GL unbinds a deleted texture and may hand its name out again: a new texture of
// that name must still reach GL when bound, and the unit reads as empty meanwhile.
TEST_F(StateCacheGL, ADeletedNameIsForgotten) {
  const ffglkit::HostGLState call;
  StateCache& gl = StateCache::Current();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  gl.BindTexture(2, texture);
  ffglkit::DeleteGLObject(ffglkit::GLKind::kTexture, texture, ffglkit::CurrentContext());
  vextest::GLCallCount count;
  gl.BindTexture(2, 0);
  EXPECT_EQ(count.binds, 0) << "GL emptied the unit itself";
  // The name again, as a driver that reuses names would hand it out (binding a
  // deleted name is an error here; only that it reaches GL matters).
  gl.BindTexture(2, texture);
  EXPECT_GT(count.binds, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST_F(StateCacheGL, OutsideAHostCallEveryBindReachesGL) {
  StateCache::Current().BindFramebuffer(a_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, b_.fbo);
  StateCache::Current().BindFramebuffer(a_.fbo);
  EXPECT_EQ(static_cast<GLuint>(Bound(GL_DRAW_FRAMEBUFFER_BINDING)), a_.fbo);
  GLint viewport[4];
  EXPECT_FALSE(StateCache::Current().HostViewport(viewport));
}

}  // namespace
