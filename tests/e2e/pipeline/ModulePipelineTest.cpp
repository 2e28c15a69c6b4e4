// The frame pipeline as a host meets it: the built module loaded through the host's
// own loader and driven only through plugMain, in a host's order, with the host's
// framebuffer bound. Every call must hand the context back as the host left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/ModuleFixture.h"

namespace {

class ModulePipelineTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 320;
  static constexpr int kH = 180;

  ModulePipelineTest() : e2e::ModuleFixture(kW, kH) {}

  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    input_ = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.38f));
    inputRecord_ = {kW, kH, kW, kH, input_};
    ClearHost();
  }

  void TearDown() override {
    e2e::ModuleFixture::TearDown();
    glDeleteTextures(1, &input_);
  }

  void ClearHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(0, 0, kW, kH);
    glClearColor(0.8f, 0.1f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  }

  // The plugin's own result code, so a refusal is seen as exactly FF_FAIL.
  ffgl::FFResult Frame(double time, uint32_t inputs = 1) {
    loader_.SetTime(instance_, time);
    loader_.SetBeatInfo(instance_, 120.0f, 0.25f);
    BindHost();
    ffgl::FFGLTextureStruct* records[1] = {&inputRecord_};
    ffgl::ProcessOpenGLStruct process{inputs, records, host_.fbo};
    return loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue;
  }

  // Counts of pixels that still show the host's clear colour and of transparent ones.
  struct Census {
    int marker = 0;
    int transparent = 0;
    int visibleOnFigure = 0;
  };
  Census Look() {
    const std::vector<uint8_t> px = host_.ReadRGBA8();
    Census c;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        if (p[0] == 204 && p[1] == 26 && p[2] == 89 && p[3] == 255) ++c.marker;
        if (p[3] == 0) ++c.transparent;
        const float dx = ((x + 0.5f) / kW - 0.5f) / 0.2f;
        const float dy = ((y + 0.5f) / kH - 0.5f) / 0.38f;
        if (dx * dx + dy * dy < 1.0f && p[3] > 20) ++c.visibleOnFigure;
      }
    return c;
  }

  GLuint input_ = 0;
  ffgl::FFGLTextureStruct inputRecord_{};
};

TEST_F(ModulePipelineTest, FramesDrawTheLookAndHandTheContextBack) {
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  Instantiate();
  for (int frame = 0; frame < 3; ++frame) {
    ClearHost();
    ASSERT_EQ(Frame(frame / 30.0), ffgl::FF_SUCCESS);
    EXPECT_EQ(HostStateAfter(), "") << "frame " << frame;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  const Census c = Look();
  EXPECT_EQ(c.marker, 0);                   // the whole viewport was drawn
  EXPECT_GT(c.transparent, kW * kH / 3);    // the empty background stays empty
  EXPECT_GT(c.visibleOnFigure, 0);          // and the look shows on the figure
  Deinstantiate();
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

TEST_F(ModulePipelineTest, AFrameWithoutInputFailsWithoutTouchingTheHost) {
  Instantiate();
  const std::vector<uint8_t> untouched = host_.ReadRGBA8();
  EXPECT_EQ(Frame(0.0, /*inputs*/ 0), ffgl::FF_FAIL);
  EXPECT_EQ(HostStateAfter(), "");
  EXPECT_EQ(host_.ReadRGBA8(), untouched);
  // The instance is still good for the next frame.
  EXPECT_EQ(Frame(1.0 / 30.0), ffgl::FF_SUCCESS);
  EXPECT_EQ(HostStateAfter(), "");
}

TEST_F(ModulePipelineTest, ScaledAndDebrisRoutesKeepTheContractInAnOffsetViewport) {
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  viewport_[0] = 16;
  viewport_[1] = 8;
  viewport_[2] = 256;
  viewport_[3] = 144;
  Instantiate();
  struct Setting {
    const char* name;
    float value;
  };
  const std::vector<std::vector<Setting>> steps = {
      {{"Render_Scale", 3.0f}},                     // 50%: scaled route and copy pass
      {{"Render_Scale", 2.0f}, {"Motion_Mode", 1.0f}},  // 75% with the motion reveal
      {{"Material", 1.0f}, {"Debris", 0.6f}},       // debris through the effect target
      {{"Material", 0.0f}, {"Render_Scale", 0.0f}, {"Scope", 0.0f}},
  };
  int frame = 0;
  for (const auto& step : steps) {
    for (const Setting& s : step) SetParam(s.name, s.value);
    for (int i = 0; i < 2; ++i) {
      ClearHost();
      ASSERT_EQ(Frame(frame++ / 30.0), ffgl::FF_SUCCESS);
      EXPECT_EQ(HostStateAfter(), "") << "frame " << frame;
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
      // Outside the viewport the host's picture survives; inside, all was drawn.
      const Census c = Look();
      EXPECT_EQ(c.marker, kW * kH - 256 * 144) << "frame " << frame;
    }
  }
  Deinstantiate();
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

}  // namespace
