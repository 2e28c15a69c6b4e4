// PassBindings on the headless context: each sampler reads the texture named with
// it, on its unit; the pass draws into its framebuffer at its viewport (or into the
// host's); and once the host call's boundary ends, everything the host had bound
// comes back.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gl/FullScreenQuad.h"
#include "gl/HostGLState.h"
#include "gl/PassBindings.h"
#include "gl/Shader.h"
#include "tests/support/GLTestContext.h"

namespace {

const char* const kVertex =
    "#version 410 core\n"
    "layout(location = 0) in vec4 vPosition;\n"
    "layout(location = 1) in vec2 vUV;\n"
    "out vec2 uv;\n"
    "void main() { gl_Position = vPosition; uv = vUV; }\n";
const char* const kFragment =
    "#version 410 core\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "uniform sampler2D first;\n"
    "uniform sampler2D second;\n"
    "void main() { color = vec4(texture(first, uv).r, texture(second, uv).g, 0.0, 1.0); }\n";

class PassBindingsGL : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    ASSERT_TRUE(program_.Compile("pass", kVertex, kFragment));
    ASSERT_TRUE(quad_.Initialise());
    red_ = vextest::MakeTextureRGBA8(4, 4, Solid(200, 0));
    green_ = vextest::MakeTextureRGBA8(4, 4, Solid(0, 100));
    ASSERT_TRUE(host_.Create(32, 32));
    ASSERT_TRUE(target_.Create(16, 8));
  }
  void TearDown() override {
    program_.FreeGLResources();
    quad_.Release();
    glDeleteTextures(1, &red_);
    glDeleteTextures(1, &green_);
    host_.Release();
    target_.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static std::vector<uint8_t> Solid(uint8_t r, uint8_t g) {
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 3] = 255;
    }
    return px;
  }

  static std::array<int, 4> At(const std::vector<uint8_t>& image, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {image[i], image[i + 1], image[i + 2], image[i + 3]};
  }

  // The host's side: its framebuffer and an offset viewport, cleared to black.
  void BindHost(const GLint viewport[4]) {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(0, 0, 32, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }

  ffglkit::Shader program_;
  ffglkit::FullScreenQuad quad_;
  GLuint red_ = 0;
  GLuint green_ = 0;
  vextest::Target host_;
  vextest::Target target_;
};

TEST_F(PassBindingsGL, EachSamplerReadsItsTextureAndTheHostStateComesBack) {
  const GLint viewport[4] = {3, 4, 20, 10};
  BindHost(viewport);
  {
    const ffglkit::HostGLState call;
    // "second" on an explicit unit, "first" on its place in the list.
    ffglkit::DrawPass(program_,
                      ffglkit::PassBindings::Into(target_.fbo, 16, 8, {{"first", red_}, {"second", green_, 5}}), quad_);
  }
  EXPECT_EQ(vextest::CheckHostState(host_.fbo, viewport), "");
  const std::vector<uint8_t> drawn = target_.ReadRGBA8();
  for (int y : {0, 7})
    for (int x : {0, 15}) EXPECT_EQ(At(drawn, 16, x, y), (std::array<int, 4>{200, 100, 0, 255})) << x << "," << y;
  EXPECT_EQ(At(host_.ReadRGBA8(), 32, 10, 10), (std::array<int, 4>{0, 0, 0, 255})) << "the host's picture is untouched";
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(PassBindingsGL, IntoTheHostsFramebufferDrawsOnlyInsideTheGivenViewport) {
  const GLint hostViewport[4] = {0, 0, 32, 32};
  BindHost(hostViewport);
  const GLint passViewport[4] = {8, 8, 8, 8};
  {
    const ffglkit::HostGLState call;
    // A pass into a target of ours first: the next one still finds the host's framebuffer.
    ffglkit::DrawPass(program_, ffglkit::PassBindings::Into(target_.fbo, 16, 8, {{"first", green_}}), quad_);
    ffglkit::DrawPass(program_, ffglkit::PassBindings::IntoBound(passViewport, {{"first", red_}, {"second", green_}}),
                      quad_);
  }
  EXPECT_EQ(vextest::CheckHostState(host_.fbo, hostViewport), "");
  const std::vector<uint8_t> picture = host_.ReadRGBA8();
  EXPECT_EQ(At(picture, 32, 10, 10), (std::array<int, 4>{200, 100, 0, 255}));
  EXPECT_EQ(At(picture, 4, 4, 0), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(At(picture, 32, 20, 20), (std::array<int, 4>{0, 0, 0, 255}));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A sampler a pass does not bind reads no texture of an earlier pass: its unit was
// cleared, as a host's unit would read nothing of ours.
TEST_F(PassBindingsGL, AUnitAnEarlierPassUsedIsClearedForTheNext) {
  const GLint viewport[4] = {0, 0, 32, 32};
  BindHost(viewport);
  ffglkit::Shader other;
  ASSERT_TRUE(
      other.Compile("other", kVertex, "#version 410 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n"));
  glUseProgram(other.GetGLID());
  {
    const ffglkit::HostGLState call;
    ffglkit::DrawPass(program_,
                      ffglkit::PassBindings::Into(target_.fbo, 16, 8, {{"first", red_}, {"second", green_, 5}}), quad_);
    // Only "first" this time: "second" reads unit 5, which must be empty now.
    ffglkit::DrawPass(program_, ffglkit::PassBindings::Into(target_.fbo, 16, 8, {{"first", red_}}), quad_);
  }
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLuint>(current), other.GetGLID()) << "the host's program is back after the call";
  glUseProgram(0);
  EXPECT_EQ(vextest::CheckHostState(host_.fbo, viewport), "");
  EXPECT_EQ(At(target_.ReadRGBA8(), 16, 3, 3), (std::array<int, 4>{200, 0, 0, 255}));
  other.FreeGLResources();
}

}  // namespace
