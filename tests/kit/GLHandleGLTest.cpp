// The one owning handle every GL owner is built from: a move hands the object over
// and leaves the source empty, Release deletes it, and (where assertions are on, as
// in the Debug build scripts/asan runs) destroying or overwriting an unreleased
// handle stops the program, naming the rule.
#include <gtest/gtest.h>

#include <utility>

#include "gl/GLOwner.h"
#include "tests/support/GLTestContext.h"

namespace {

using TextureHandle = ffglkit::GLHandle<ffglkit::GLKind::kTexture>;

class GLHandleGL : public vextest::GLTest {
 protected:
  static TextureHandle NewTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);  // a name becomes a texture when first bound
    glBindTexture(GL_TEXTURE_2D, 0);
    return {name, ffglkit::CurrentContext()};
  }
};

TEST_F(GLHandleGL, AMoveHandsTheObjectOverAndReleaseDeletesIt) {
  TextureHandle first = NewTexture();
  const GLuint name = first.get();
  ASSERT_NE(name, 0u);
  TextureHandle second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(first.get(), 0u);
  EXPECT_EQ(second.get(), name);
  EXPECT_EQ(second.owner(), ffglkit::CurrentContext());
  second.Release();
  EXPECT_FALSE(second);
  EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

#ifndef NDEBUG
TEST_F(GLHandleGL, AnUnreleasedObjectStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH({ TextureHandle lost = NewTexture(); }, "release it in Clean");
  EXPECT_DEATH(
      {
        TextureHandle kept = NewTexture();
        kept = NewTexture();  // the first would be orphaned
      },
      "release it in Clean");
}
#endif

}  // namespace
