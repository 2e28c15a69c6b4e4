// RenderTarget on the headless context: creation per format, refusal to create
// twice, clean release, clearing, and that nothing it does disturbs the caller's
// bindings.
#include <gtest/gtest.h>

#include <vector>

#include "gl/HostGLState.h"
#include "gl/RenderTarget.h"
#include "tests/support/GLTestContext.h"

namespace {

using vex::RenderTarget;

class RenderTargetTest : public vextest::GLTest {};

// Pairs an internal format with the component type GL reports for its red channel: unsigned
// normalized for RGBA8, float for the two float formats.
struct FormatCase {
  GLenum format;
  GLint componentType;  // what GL reports for the red channel
};

// The non-square 40x24 size catches swapped width and height; each case also checks linear
// filtering and edge clamping on both axes.
TEST_F(RenderTargetTest, CreatesEachFormatWithLinearClampedTexture) {
  for (const FormatCase& c : {FormatCase{GL_RGBA8, GL_UNSIGNED_NORMALIZED}, FormatCase{GL_RGBA16F, GL_FLOAT},
                              FormatCase{GL_RGBA32F, GL_FLOAT}}) {
    SCOPED_TRACE(c.format);
    RenderTarget target;
    ASSERT_TRUE(target.Create(40, 24, c.format));
    EXPECT_TRUE(target.Exists());
    EXPECT_NE(target.Framebuffer(), 0u);
    EXPECT_NE(target.Texture(), 0u);
    EXPECT_EQ(target.Width(), 40u);
    EXPECT_EQ(target.Height(), 24u);
    EXPECT_EQ(target.Format(), c.format);

    // The texture is bound only to query it and unbound afterwards, so the next case starts with
    // nothing bound on GL_TEXTURE_2D.
    glBindTexture(GL_TEXTURE_2D, target.Texture());
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
    EXPECT_EQ(static_cast<GLenum>(v), c.format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_TYPE, &v);
    EXPECT_EQ(v, c.componentType);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(v, 40);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    EXPECT_EQ(v, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    target.Release();
  }
}

// Made during a host call, a target changes bindings only through the call's
// state cache; the call's end gives the host back what it had bound.
TEST_F(RenderTargetTest, CreateInAHostCallLeavesTheHostsBindingsAndUnitBindingAlone) {
  // Two test targets stand in for the host's draw and read framebuffers; binding them apart means
  // a restore that mixed them up would fail the checks below.
  vextest::Target host;
  ASSERT_TRUE(host.Create(8, 8));
  vextest::Target reader;
  ASSERT_TRUE(reader.Create(8, 8));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, host.fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, reader.fbo);
  // Unit 0 is active with nothing bound to GL_TEXTURE_2D, so finding 0 there afterwards shows
  // Create's own texture binding did not outlive the call.
  glActiveTexture(GL_TEXTURE0);

  RenderTarget target;
  {
    const ffglkit::HostGLState call;
    ASSERT_TRUE(target.Create(16, 16, GL_RGBA16F));
  }
  GLint draw = 0, read = 0, tex = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
  EXPECT_EQ(static_cast<GLuint>(draw), host.fbo);
  EXPECT_EQ(static_cast<GLuint>(read), reader.fbo);
  EXPECT_EQ(tex, 0);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target.Release();
  host.Release();
  reader.Release();
}

TEST_F(RenderTargetTest, CreatingAnExistingTargetFailsAndChangesNothing) {
  RenderTarget target;
  ASSERT_TRUE(target.Create(32, 16, GL_RGBA8));
  const GLuint fbo = target.Framebuffer();
  const GLuint tex = target.Texture();

  // A different size and format on a live target is refused; the record and both GL objects remain
  // as first made.
  EXPECT_FALSE(target.Create(64, 64, GL_RGBA32F));
  EXPECT_EQ(target.Framebuffer(), fbo);
  EXPECT_EQ(target.Texture(), tex);
  EXPECT_EQ(target.Width(), 32u);
  EXPECT_EQ(target.Height(), 16u);
  EXPECT_EQ(target.Format(), static_cast<GLenum>(GL_RGBA8));
  EXPECT_TRUE(glIsFramebuffer(fbo));
  EXPECT_TRUE(glIsTexture(tex));
  target.Release();
}

TEST_F(RenderTargetTest, ReleaseDeletesBothObjectsAndZeroesTheRecord) {
  RenderTarget target;
  ASSERT_TRUE(target.Create(8, 8, GL_RGBA8));
  const GLuint fbo = target.Framebuffer();
  const GLuint tex = target.Texture();
  target.Release();
  EXPECT_FALSE(glIsFramebuffer(fbo));
  EXPECT_FALSE(glIsTexture(tex));
  EXPECT_FALSE(target.Exists());
  EXPECT_EQ(target.Framebuffer(), 0u);
  EXPECT_EQ(target.Texture(), 0u);
  EXPECT_EQ(target.Width(), 0u);
  EXPECT_EQ(target.Height(), 0u);
  EXPECT_EQ(target.Format(), 0u);
  target.Release();  // a second release is harmless
  // Released, it can be created again.
  EXPECT_TRUE(target.Create(8, 8, GL_RGBA8));
  target.Release();
}

TEST_F(RenderTargetTest, RefusesSizesAndFormatsItCannotHold) {
  GLint maxSize = 0;
  // The largest texture side the context accepts; one past it must be refused.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  struct Bad {
    uint32_t w, h;
    GLenum format;
  };
  // The cases are zero width, zero height, one texel too wide, a size whose width times height
  // overflows 32 bits, and GL_RGB8, which is not among the formats this suite creates.
  for (const Bad& b : {Bad{0, 16, GL_RGBA8}, Bad{16, 0, GL_RGBA8}, Bad{static_cast<uint32_t>(maxSize) + 1, 4, GL_RGBA8},
                       Bad{0xFFFFFFFFu, 0xFFFFFFFFu, GL_RGBA16F}, Bad{16, 16, GL_RGB8}}) {
    SCOPED_TRACE(testing::Message() << b.w << "x" << b.h);
    RenderTarget target;
    EXPECT_FALSE(target.Create(b.w, b.h, b.format));
    EXPECT_FALSE(target.Exists());
    EXPECT_EQ(target.Width(), 0u);
  }
  // Refusals must neither leave objects alive nor raise a GL error.
  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTargetTest, ClearZeroesEveryTexelAndKeepsTheClearColourTheCallGivesTheRestBack) {
  RenderTarget target;
  ASSERT_TRUE(target.Create(20, 10, GL_RGBA16F));
  // Fill with something first so the clear has work to do.
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, 20, 10);
  glClearColor(0.3f, 0.6f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  vextest::Target host;
  ASSERT_TRUE(host.Create(8, 8));
  // The host's state is set to values Clear must not keep: its own framebuffer, an offset viewport
  // and a non-zero clear colour.
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  glViewport(1, 2, 3, 4);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

  {
    const ffglkit::HostGLState call;
    target.Clear();
  }

  // After the call's scope ends, the viewport, clear colour and draw binding must all be the
  // host's again; red and blue stand for the whole colour.
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 1);
  EXPECT_EQ(vp[1], 2);
  EXPECT_EQ(vp[2], 3);
  EXPECT_EQ(vp[3], 4);
  GLfloat cc[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, cc);
  EXPECT_FLOAT_EQ(cc[0], 0.25f);
  EXPECT_FLOAT_EQ(cc[2], 0.75f);
  GLint draw = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  EXPECT_EQ(static_cast<GLuint>(draw), host.fbo);

  // Every channel of every texel, alpha included, reads back 0 even though the fill above wrote
  // 1.0 to alpha.
  const std::vector<float> pixels = vextest::ReadTextureFloat(target.Texture(), 20, 10);
  for (float v : pixels) ASSERT_EQ(v, 0.0f);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Resets the clear colour so later tests do not inherit the host's.
  glClearColor(0, 0, 0, 0);
  target.Release();
  host.Release();
}

TEST_F(RenderTargetTest, PairFlipsBetweenItsCopies) {
  vex::TargetPair pair;
  ASSERT_TRUE(pair.copy[0].Create(4, 4, GL_RGBA8));
  // Exists holds only once both copies exist; one copy is not enough.
  EXPECT_FALSE(pair.Exists());
  ASSERT_TRUE(pair.copy[1].Create(4, 4, GL_RGBA8));
  EXPECT_TRUE(pair.Exists());
  // A fresh pair starts on copy 0, and Flip swaps Current and Other.
  EXPECT_EQ(&pair.Current(), &pair.copy[0]);
  EXPECT_EQ(&pair.Other(), &pair.copy[1]);
  pair.Flip();
  EXPECT_EQ(&pair.Current(), &pair.copy[1]);
  EXPECT_EQ(&pair.Other(), &pair.copy[0]);
  pair.Release();
  EXPECT_FALSE(pair.copy[0].Exists());
  EXPECT_FALSE(pair.copy[1].Exists());
  EXPECT_EQ(pair.current, 1);  // the index survives a release
}

}  // namespace
