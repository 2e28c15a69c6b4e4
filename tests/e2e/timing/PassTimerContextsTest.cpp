// The built module's pass timer (FX_PASS_TIMES) with a host that renders in two GL
// contexts that share nothing, one instance in each: every frame leaves both
// contexts without an error pending, and each context's figures arrive on their own
// line through the host's log callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/EglContext.h"
#include "tests/e2e/ModuleFixture.h"

namespace {

constexpr int kW = 64, kH = 36;

class PassTimerContexts : public e2e::ModuleFixture {
 protected:
  PassTimerContexts() : ModuleFixture(kW, kH) {}

  void SetUp() override {
    setenv("FX_PASS_TIMES", "1", 1);  // read when the module loads
    previousSink_ = vexhost::PluginLoader::CurrentLogSink();
    vexhost::PluginLoader::SetLogSink([this](const char* message) { lines_.emplace_back(message); });
    ModuleFixture::SetUp();
  }
  void TearDown() override {
    ModuleFixture::TearDown();
    vexhost::PluginLoader::SetLogSink(previousSink_);
    unsetenv("FX_PASS_TIMES");
  }

  // One host frame of `instance` into `fbo` of the current context.
  bool Frame(ffgl::FFInstanceID instance, GLuint fbo, GLuint texture, int frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kW, kH);
    loader_.SetTime(instance, frame / 30.0);
    ffgl::FFGLTextureStruct input{kW, kH, kW, kH, texture};
    ffgl::FFGLTextureStruct* inputs[1] = {&input};
    ffgl::ProcessOpenGLStruct record{1, inputs, fbo};
    return loader_.Process(instance, &record);
  }

  std::vector<std::string> lines_;
  vexhost::PluginLoader::LogSink previousSink_;
};

TEST_F(PassTimerContexts, EachContextKeepsItsOwnQueriesAndFigures) {
  Instantiate();
  const GLuint firstInput = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.4f));

  vexhost::EglContext second;
  std::string error;
  ASSERT_TRUE(second.Create(&error)) << error;  // current from here
  vextest::Target secondHost;
  ASSERT_TRUE(secondHost.Create(kW, kH));
  const GLuint secondInput = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.4f, 0.2f, 0.4f));
  glBindFramebuffer(GL_FRAMEBUFFER, secondHost.fbo);
  glViewport(0, 0, kW, kH);
  ffgl::FFInstanceID secondInstance = loader_.Instantiate({0, 0, kW, kH}, &error);
  ASSERT_NE(secondInstance, nullptr) << error;

  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(vextest::EnsureGL());
    ASSERT_TRUE(Frame(instance_, host_.fbo, firstInput, frame));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "first context, frame " << frame;
    ASSERT_TRUE(second.MakeCurrent());
    ASSERT_TRUE(Frame(secondInstance, secondHost.fbo, secondInput, frame));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "second context, frame " << frame;
    EXPECT_EQ(vextest::CheckHostState(secondHost.fbo, viewport_), "") << "frame " << frame;
  }
  ASSERT_EQ(lines_.size(), 2u) << "one line per context after 30 frames in each";
  EXPECT_EQ(lines_[0].rfind("passes ms: stabilise ", 0), 0u) << lines_[0];
  EXPECT_EQ(lines_[1].rfind("passes ms (context 2): stabilise ", 0), 0u) << lines_[1];

  glBindFramebuffer(GL_FRAMEBUFFER, secondHost.fbo);
  EXPECT_TRUE(loader_.Deinstantiate(secondInstance));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, &secondInput);
  secondHost.Release();
  second.Destroy();
  ASSERT_TRUE(vextest::EnsureGL());
  glDeleteTextures(1, &firstInput);
}

}  // namespace
