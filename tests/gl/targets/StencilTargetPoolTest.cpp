// The shared pool of targets with a stencil: holders of one size and format in one
// context share an entry whose framebuffer draws into the target and tests its
// stencil, another size or format gets an entry of its own, and the last release
// deletes all three objects.
#include <gtest/gtest.h>

#include "gl/StencilTargetPool.h"
#include "tests/support/GLTestContext.h"

namespace {

using vex::StencilPoolHolder;
namespace StencilTargetPool = vex::StencilTargetPool;

class StencilTargetPoolTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    ASSERT_EQ(StencilTargetPool::Size(), 0u) << "a previous test left pool entries behind";
  }
};

TEST_F(StencilTargetPoolTest, HoldersOfOneSizeAndFormatShareOneEntryUntilTheLastLetsGo) {
  StencilPoolHolder a = nullptr, b = nullptr, otherFormat = nullptr, otherSize = nullptr;
  ASSERT_TRUE(StencilTargetPool::Acquire(a, 96, 54, GL_RG32F));
  ASSERT_TRUE(StencilTargetPool::Acquire(b, 96, 54, GL_RG32F));
  ASSERT_TRUE(StencilTargetPool::Acquire(otherFormat, 96, 54, GL_RGBA16F));
  ASSERT_TRUE(StencilTargetPool::Acquire(otherSize, 54, 96, GL_RG32F));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_NE(otherFormat, a);
  EXPECT_NE(otherSize, a);
  EXPECT_EQ(StencilTargetPool::Size(), 3u);
  EXPECT_EQ(a->target.Format(), static_cast<GLenum>(GL_RG32F));
  EXPECT_EQ(a->out.Width(), 96u);
  EXPECT_EQ(a->out.Height(), 54u);
  EXPECT_TRUE(a->out.HasStencil());

  // The framebuffer is complete and really has the stencil: a clear of both reads back.
  const GLuint fbo = a->out.Framebuffer();
  ASSERT_NE(fbo, 0u);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  const GLint one = 1;
  glClearBufferiv(GL_STENCIL, 0, &one);
  GLubyte stencil = 0;
  glReadPixels(3, 4, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_EQ(stencil, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLuint texture = a->target.Texture();

  for (StencilPoolHolder* h : {&a, &otherFormat, &otherSize}) StencilTargetPool::Release(*h);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->refCount, 1);
  EXPECT_TRUE(glIsTexture(texture));
  StencilTargetPool::Release(b);
  EXPECT_EQ(StencilTargetPool::Size(), 0u);
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_FALSE(glIsFramebuffer(fbo));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StencilTargetPoolTest, NothingIsHeldWhenTheTargetCannotBeMade) {
  StencilPoolHolder h = nullptr;
  EXPECT_FALSE(StencilTargetPool::Acquire(h, 0, 54, GL_RG32F));
  EXPECT_FALSE(StencilTargetPool::Acquire(h, 96, 54, GL_RGB5_A1));  // no format of RenderTarget's
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(StencilTargetPool::Size(), 0u);
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace
