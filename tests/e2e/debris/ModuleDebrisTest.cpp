// Debris as a host meets it: the built module loaded with dlopen and driven only
// through plugMain, a performer dancing from side to side for eleven seconds of host
// time while the material changes every second, so pieces of one material live on
// under the next. Every frame must come back as valid premultiplied colour with the
// context as the host left it, and each material's pieces must show where the look
// alone leaves the frame empty.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "tests/support/GLTestContext.h"

namespace {

using PlugMain = ffgl::FFMixed (*)(uint32_t, ffgl::FFMixed, ffgl::FFInstanceID);

constexpr int kW = 160, kH = 90;
// Host time per frame: the longest step the simulation takes (1/15 s), so that a
// few seconds of flight take few frames.
constexpr double kFrameTime = 1.0 / 15.0;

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

// The performer's centre at a host time: it sways across the middle of the frame.
float FigureX(double t) { return static_cast<float>(0.5 + 0.15 * std::sin(2.0 * M_PI * t / 1.2)); }

// A keyed, textured ellipse on transparent black, premultiplied.
std::vector<uint8_t> Figure(float cx) {
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float dx = ((x + 0.5f) / kW - cx) / 0.15f;
      const float dy = ((y + 0.5f) / kH - 0.5f) / 0.3f;
      if (dx * dx + dy * dy > 1.0f) continue;
      uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = light ? 230 : 140;
      p[1] = light ? 200 : 100;
      p[2] = light ? 170 : 80;
      p[3] = 255;
    }
  return px;
}

// Far from every place the performer reaches (x 0.2..0.8, y 0.2..0.8).
bool FarFromThePerformer(int x, int y) {
  const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;
  return u < 0.12f || u > 0.88f || v < 0.12f || v > 0.88f;
}

class ModuleDebrisTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    module_ = dlopen(VEX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    plugMain_ = reinterpret_cast<PlugMain>(dlsym(module_, "plugMain"));
    ASSERT_NE(plugMain_, nullptr);
    ASSERT_TRUE(host_.Create(kW, kH));
    input_ = vextest::MakeTextureRGBA8(kW, kH, Figure(0.5f));
    inputRecord_ = {kW, kH, kW, kH, input_};
  }

  void TearDown() override {
    if (instance_ != nullptr) {
      BindHost();
      plugMain_(ffgl::FF_DEINSTANTIATE_GL, Int(0), instance_);
    }
    if (plugMain_) plugMain_(ffgl::FF_DEINITIALISE, Int(0), nullptr);
    glDeleteTextures(1, &input_);
    host_.Release();
    if (module_) dlclose(module_);
  }

  void BindHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(0, 0, kW, kH);
  }

  void Instantiate() {
    BindHost();
    ffgl::FFGLViewportStruct vp{0, 0, kW, kH};
    const ffgl::FFMixed r = plugMain_(ffgl::FF_INSTANTIATE_GL, Ptr(&vp), nullptr);
    ASSERT_NE(r.PointerValue, nullptr);
    instance_ = r.PointerValue;
  }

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
    ASSERT_EQ(plugMain_(ffgl::FF_SET_PARAMETER, Ptr(&s), instance_).UIntValue, ffgl::FF_SUCCESS);
  }

  // One frame at the next host time, with the performer where it stands then.
  // Returns the picture the host gets back.
  std::vector<uint8_t> Frame() {
    double t = frame_++ * kFrameTime;
    const std::vector<uint8_t> figure = Figure(FigureX(t));
    glBindTexture(GL_TEXTURE_2D, input_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, figure.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    plugMain_(ffgl::FF_SET_TIME, Ptr(&t), instance_);
    BindHost();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ffgl::FFGLTextureStruct* records[1] = {&inputRecord_};
    ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
    EXPECT_EQ(plugMain_(ffgl::FF_PROCESS_OPENGL, Ptr(&process), instance_).UIntValue, ffgl::FF_SUCCESS);
    const GLint vp[4] = {0, 0, kW, kH};
    EXPECT_EQ(vextest::CheckHostState(host_.fbo, vp), "") << "frame " << frame_;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame_;
    return host_.ReadRGBA8();
  }

  void* module_ = nullptr;
  PlugMain plugMain_ = nullptr;
  void* instance_ = nullptr;
  vextest::Target host_;
  GLuint input_ = 0;
  ffgl::FFGLTextureStruct inputRecord_{};
  int frame_ = 0;
};

// Premultiplied: no channel above alpha.
int InvalidPixels(const std::vector<uint8_t>& px) {
  int bad = 0;
  for (size_t i = 0; i < px.size(); i += 4) bad += px[i] > px[i + 3] || px[i + 1] > px[i + 3] || px[i + 2] > px[i + 3];
  return bad;
}

// Pixels far from the performer that show something.
int ShowingFarAway(const std::vector<uint8_t>& px) {
  int shown = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (FarFromThePerformer(x, y)) shown += px[(static_cast<size_t>(y) * kW + x) * 4 + 3] > 24;
  return shown;
}

TEST_F(ModuleDebrisTest, EveryMaterialShedsVisiblePiecesThroughSecondsOfDancing) {
  Instantiate();
  ASSERT_NE(instance_, nullptr);
  SetParam("Mode", 2.0f);  // Both: fill and dots, so the look is opaque on the body
  SetParam("Debris", 1.0f);

  // Without debris the look leaves the far parts of the frame empty.
  SetParam("Material", 0.0f);
  for (int f = 0; f < 8; ++f) {
    const std::vector<uint8_t> px = Frame();
    ASSERT_EQ(InvalidPixels(px), 0);
    ASSERT_EQ(ShowingFarAway(px), 0) << "frame " << f;
  }

  const char* labels[] = {"Auto",     "Fragment", "Solid",  "Leaf Paper", "Water",  "Viscous",
                          "Gas Fire", "Light",    "Sparks", "Sand Dust",  "Digital"};
  for (int material = 1; material <= 11; ++material) {
    SCOPED_TRACE(labels[material - 1]);
    SetParam("Material", static_cast<float>(material));
    int framesShowingPieces = 0;
    for (int f = 0; f < 15; ++f) {  // one second of host time
      const std::vector<uint8_t> px = Frame();
      ASSERT_EQ(InvalidPixels(px), 0) << "frame " << f;
      framesShowingPieces += ShowingFarAway(px) > 0;
    }
    EXPECT_GT(framesShowingPieces, 0);
  }
}

}  // namespace
