// The frame pipeline as a host meets it: the built module loaded with dlopen and
// driven only through plugMain, in a host's order, with the host's framebuffer
// bound. Every call must hand the context back as the host left it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "tests/support/GLTestContext.h"

namespace {

using PlugMain = ffgl::FFMixed (*)(uint32_t, ffgl::FFMixed, ffgl::FFInstanceID);

ffgl::FFMixed Int(uint32_t v) {
  ffgl::FFMixed m;
  m.PointerValue = nullptr;
  m.UIntValue = v;
  return m;
}

ffgl::FFMixed Ptr(void* p) {
  ffgl::FFMixed m;
  m.PointerValue = p;
  return m;
}

// A keyed figure: an opaque ellipse with some texture on transparent black.
std::vector<uint8_t> Figure(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = ((x + 0.5f) / w - 0.5f) / 0.2f;
      const float dy = ((y + 0.5f) / h - 0.5f) / 0.38f;
      if (dx * dx + dy * dy > 1.0f) continue;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = light ? 230 : 140;
      p[1] = light ? 200 : 100;
      p[2] = light ? 170 : 80;
      p[3] = 255;
    }
  return px;
}

class ModulePipelineTest : public vextest::GLTest {
 protected:
  static constexpr int kW = 320;
  static constexpr int kH = 180;

  void SetUp() override {
    vextest::GLTest::SetUp();
    module_ = dlopen(VEX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    plugMain_ = reinterpret_cast<PlugMain>(dlsym(module_, "plugMain"));
    ASSERT_NE(plugMain_, nullptr);
    ASSERT_TRUE(host_.Create(kW, kH));
    input_ = vextest::MakeTextureRGBA8(kW, kH, Figure(kW, kH));
    inputRecord_ = {kW, kH, kW, kH, input_};
    ClearHost();
  }

  void TearDown() override {
    if (instance_ != nullptr) Deinstantiate();
    if (plugMain_) plugMain_(ffgl::FF_DEINITIALISE, Int(0), nullptr);
    glDeleteTextures(1, &input_);
    host_.Release();
    if (module_) dlclose(module_);
  }

  void ClearHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(0, 0, kW, kH);
    glClearColor(0.8f, 0.1f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  }

  // The host's binding and viewport, as every call finds them.
  void BindHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }

  std::string HostStateAfter() { return vextest::CheckHostState(host_.fbo, viewport_); }

  void Instantiate() {
    BindHost();
    ffgl::FFGLViewportStruct vp{0, 0, kW, kH};
    const ffgl::FFMixed r = plugMain_(ffgl::FF_INSTANTIATE_GL, Ptr(&vp), nullptr);
    ASSERT_NE(r.PointerValue, nullptr);
    ASSERT_NE(r.UIntValue, ffgl::FF_FAIL);
    instance_ = r.PointerValue;
    EXPECT_EQ(HostStateAfter(), "");
  }

  void Deinstantiate() {
    BindHost();
    EXPECT_EQ(plugMain_(ffgl::FF_DEINSTANTIATE_GL, Int(0), instance_).UIntValue, ffgl::FF_SUCCESS);
    instance_ = nullptr;
    EXPECT_EQ(HostStateAfter(), "");
  }

  // Parameter index by name, through the host's queries.
  uint32_t ParamIndex(const char* name) {
    const uint32_t count = plugMain_(ffgl::FF_GET_NUM_PARAMETERS, Int(0), nullptr).UIntValue;
    for (uint32_t i = 0; i < count; ++i) {
      const char* n = static_cast<const char*>(plugMain_(ffgl::FF_GET_PARAMETER_NAME, Int(i), nullptr).PointerValue);
      if (n != nullptr && std::strncmp(n, name, 16) == 0) return i;
    }
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }

  void SetParam(const char* name, float value) {
    ffgl::SetParameterStruct s{};
    s.ParameterNumber = ParamIndex(name);
    std::memcpy(&s.NewParameterValue.UIntValue, &value, sizeof(float));
    EXPECT_EQ(plugMain_(ffgl::FF_SET_PARAMETER, Ptr(&s), instance_).UIntValue, ffgl::FF_SUCCESS);
  }

  ffgl::FFResult Frame(double time, uint32_t inputs = 1) {
    plugMain_(ffgl::FF_SET_TIME, Ptr(&time), instance_);
    ffgl::SetBeatinfoStruct beat{120.0f, 0.25f};
    plugMain_(ffgl::FF_SET_BEATINFO, Ptr(&beat), instance_);
    BindHost();
    ffgl::FFGLTextureStruct* records[1] = {&inputRecord_};
    ffgl::ProcessOpenGLStruct process{inputs, records, host_.fbo};
    return plugMain_(ffgl::FF_PROCESS_OPENGL, Ptr(&process), instance_).UIntValue;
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

  void* module_ = nullptr;
  PlugMain plugMain_ = nullptr;
  void* instance_ = nullptr;
  vextest::Target host_;
  GLuint input_ = 0;
  ffgl::FFGLTextureStruct inputRecord_{};
  GLint viewport_[4] = {0, 0, kW, kH};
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
