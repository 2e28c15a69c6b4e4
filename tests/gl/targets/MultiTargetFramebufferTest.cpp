// MultiTargetFramebuffer on the headless context: one draw of a program with two
// outputs fills both targets, the draw buffers are the framebuffer's own (the
// caller's framebuffer, bindings and draw buffers stay as they were), requests
// that cannot make a sound framebuffer are refused without a trace, and Release
// deletes the framebuffer but not the targets' textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/HostGLState.h"
#include "gl/MultiTargetFramebuffer.h"
#include "tests/support/GLTestContext.h"

namespace {

using vex::MultiTargetFramebuffer;
using vex::RenderTarget;

// Each test creates what it needs in these four targets; TearDown releases all four, including any
// a test never created, so the targets a test did create are released even when an ASSERT returns
// early.
class MultiTargetFramebufferTest : public vextest::GLTest {
 protected:
  void TearDown() override {
    for (RenderTarget& t : targets) t.Release();
  }
  RenderTarget targets[4];
};

// Reads which object the framebuffer bound to GL_FRAMEBUFFER has at the given attachment; starting
// at -1 keeps a query that writes nothing apart from 0, the name GL reports for an empty
// attachment.
GLint Attached(GLenum attachment) {
  GLint name = -1;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
  return name;
}

TEST_F(MultiTargetFramebufferTest, OneDrawFillsEveryTargetAndTheCallersStateStays) {
  // The two targets drawn into are half-float so that the second output's -2.0 and 3.0 survive; an
  // RGBA8 target would clamp them to the range 0 to 1.
  ASSERT_TRUE(targets[0].Create(8, 4, GL_RGBA16F));
  ASSERT_TRUE(targets[1].Create(8, 4, GL_RGBA16F));
  // The caller draws into one framebuffer and reads from another, each with its
  // own draw buffer setting.
  ASSERT_TRUE(targets[2].Create(8, 4, GL_RGBA8));
  ASSERT_TRUE(targets[3].Create(8, 4, GL_RGBA8));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets[2].Framebuffer());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets[3].Framebuffer());

  MultiTargetFramebuffer fbo;
  {
    // Create runs while a HostGLState is alive; the queries below run after its scope ends and
    // check that the caller still sees its own draw and read framebuffers.
    const ffglkit::HostGLState call;
    ASSERT_TRUE(fbo.Create({&targets[0], &targets[1]}));
  }
  EXPECT_EQ(fbo.Width(), 8u);
  EXPECT_EQ(fbo.Height(), 4u);
  EXPECT_EQ(fbo.Attachments(), 2);

  // The draw buffer queries read the state of the bound draw framebuffer, targets[2]; finding its
  // single-target setting (attachment 0, then none) shows Create set draw buffers on its own
  // framebuffer only.
  GLint draw = 0, read = 0, buffer0 = 0, buffer1 = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_DRAW_BUFFER0, &buffer0);
  glGetIntegerv(GL_DRAW_BUFFER1, &buffer1);
  EXPECT_EQ(static_cast<GLuint>(draw), targets[2].Framebuffer());
  EXPECT_EQ(static_cast<GLuint>(read), targets[3].Framebuffer());
  EXPECT_EQ(buffer0, GL_COLOR_ATTACHMENT0);
  EXPECT_EQ(buffer1, GL_NONE);

  std::string log;
  // Outputs at locations 0 and 1 go to draw buffers 0 and 1, which Create points at the targets in
  // list order, so first lands in targets[0] and second in targets[1].
  const GLuint program = vextest::LinkProgram(vextest::FullscreenVertexSource(),
                                              "#version 410 core\n"
                                              "layout(location = 0) out vec4 first;\n"
                                              "layout(location = 1) out vec4 second;\n"
                                              "void main() { first = vec4(0.25, 0.5, 0.75, 1.0);\n"
                                              "              second = vec4(-2.0, 3.0, 0.125, 0.0); }\n",
                                              &log);
  ASSERT_NE(program, 0u) << log;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.Framebuffer());
  // The viewport matches the 8x4 targets, so the quad covers every texel.
  glViewport(0, 0, 8, 4);
  glUseProgram(program);
  vextest::DrawFullscreenQuad();
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteProgram(program);

  const float expected[2][4] = {{0.25f, 0.5f, 0.75f, 1.0f}, {-2.0f, 3.0f, 0.125f, 0.0f}};
  for (int t = 0; t < 2; ++t) {
    const std::vector<float> texels = vextest::ReadTextureFloat(targets[t].Texture(), 8, 4);
    // Texels come back as RGBA floats, so i % 4 picks the channel: i = 5 is texel 1's green, 0.5
    // in target 0 and 3.0 in target 1; exact comparison holds because every expected value is
    // exactly representable in half float.
    for (size_t i = 0; i < texels.size(); ++i) ASSERT_EQ(texels[i], expected[t][i % 4]) << "target " << t;
  }

  fbo.Release();
  EXPECT_FALSE(fbo.Exists());
  EXPECT_TRUE(glIsTexture(targets[0].Texture()));  // the targets keep their textures
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MultiTargetFramebufferTest, AttachesTheTargetsInOrder) {
  // All four are created at one size though only three are attached, so list order alone decides
  // which texture lands at which attachment.
  for (RenderTarget& t : targets) ASSERT_TRUE(t.Create(5, 3, GL_RGBA16F));
  MultiTargetFramebuffer fbo;
  ASSERT_TRUE(fbo.Create({&targets[2], &targets[0], &targets[3]}));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.Framebuffer());
  EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0), static_cast<GLint>(targets[2].Texture()));
  EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT1), static_cast<GLint>(targets[0].Texture()));
  EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT2), static_cast<GLint>(targets[3].Texture()));
  for (int i = 0; i < 3; ++i) {
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER0 + static_cast<GLenum>(i), &buffer);
    EXPECT_EQ(buffer, static_cast<GLint>(GL_COLOR_ATTACHMENT0 + i)) << i;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  fbo.Release();
}

TEST_F(MultiTargetFramebufferTest, RefusesWhatCannotMakeASoundFramebufferAndLeavesNothing) {
  ASSERT_TRUE(targets[0].Create(8, 4, GL_RGBA16F));
  ASSERT_TRUE(targets[1].Create(8, 4, GL_RGBA16F));
  ASSERT_TRUE(targets[2].Create(8, 5, GL_RGBA16F));
  RenderTarget missing;
  // Counted after the three targets exist, so any object a refused Create left alive would make
  // the counts differ.
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  struct Case {
    const char* name;
    std::vector<const RenderTarget*> list;
  };
  const RenderTarget* t0 = &targets[0];
  const RenderTarget* t1 = &targets[1];
  // targets[2] is 8x5 against 8x4, missing was never created, and the five-entry case repeats t0
  // and t1.
  for (const Case& c : {Case{"no target", {}}, Case{"a null target", {t0, nullptr}},
                        Case{"a target that does not exist", {t0, &missing}},
                        Case{"sizes differ", {t0, &targets[2]}}, Case{"too many", {t0, t1, t0, t1, t0}}}) {
    SCOPED_TRACE(c.name);
    MultiTargetFramebuffer fbo;
    bool ok = false;
    // The vector is turned back into a braced list by its size; the default arm reads five entries
    // and so serves only the five-entry case.
    switch (c.list.size()) {
      case 0: ok = fbo.Create({}); break;
      case 2: ok = fbo.Create({c.list[0], c.list[1]}); break;
      default: ok = fbo.Create({c.list[0], c.list[1], c.list[2], c.list[3], c.list[4]}); break;
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(fbo.Exists());
    EXPECT_EQ(vextest::CountLiveObjects(), before);
  }

  // A framebuffer that exists is not made again over itself.
  MultiTargetFramebuffer fbo;
  ASSERT_TRUE(fbo.Create({t0, t1}));
  const GLuint name = fbo.Framebuffer();
  // A second Create on a live framebuffer is refused and the name stays, even with the same
  // targets in another order.
  EXPECT_FALSE(fbo.Create({t1, t0}));
  EXPECT_EQ(fbo.Framebuffer(), name);
  fbo.Release();
  fbo.Release();  // a second release is harmless
  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
