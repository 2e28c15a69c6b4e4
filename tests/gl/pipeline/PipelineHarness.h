// Drives effect instances through whole frames the way the plugin kit does for a
// host: construct, defaults, InitGL with the host viewport, time and beat, then
// ProcessOpenGL with a real input texture and the host's framebuffer bound, and at
// the end DeInitGL and delete. The probe effect exposes the pipeline state.
#pragma once

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "effects/DUDI_Lumenshade.h"
#include "framework/FXBase.h"
#include "tests/support/BlockValues.h"
#include "tests/support/FrameworkTestEnv.h"
#include "tests/support/GLTestContext.h"

namespace pipetest {

// The input as it arrives, premultiplied. Mentions neither "bodyVel" nor "inertia",
// so generic inertia is on, as in the real look.
inline const char* kPassThroughLook =
    "void main()\n"
    "{\n"
    "    vec2 uv = i_uv / maxUV;\n"
    "    fragColor = srcPM(uv);\n"
    "}\n";

// Exposes what the pipeline keeps, and watches the three hooks.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;

  vex::FXPipelineState& State() { return this->state_; }
  vex::DebrisStep& Debris() { return this->debris_; }
  const ffglkit::FullScreenQuad& Quad() const { return this->quad; }
  const vex::FramePlan& Last() const { return this->state_.last; }
  GLuint MainProgram() const { return this->shader.GetGLID(); }
  // The texture the last frame's mask, motion and main passes read.
  GLuint PipelineInput(GLuint hostInput) {
    return Last().source == vex::FrameSource::kStabilised ? State().stabilised.Current().Texture() : hostInput;
  }

  void Set(const char* name, float value) {
    auto param = this->GetParam(name);
    ASSERT_NE(param, nullptr) << name;
    param->SetValue(value);
  }

  // A float or vector value of the main program (up to four components): a frame
  // value as the last main pass uploaded it into the program owner's block buffer,
  // any other uniform as set by name; NaN in x when the program does not use it.
  std::array<float, 4> MainUniform(const char* name) const {
    std::array<float, 4> v = {std::nanf(""), 0.0f, 0.0f, 0.0f};
    if (vextest::BlockMemberOffset(MainProgram(), name) >= 0) {
      const std::vector<float> member = vextest::ReadBlockMember(MainProgram(), this->shader.BlockBuffer(), name, 4);
      std::copy(member.begin(), member.end(), v.begin());
      return v;
    }
    const GLint loc = glGetUniformLocation(MainProgram(), name);
    if (loc >= 0) glGetUniformfv(MainProgram(), loc, v.data());
    return v;
  }

  void AfterAnalysis() override {
    hooks += "A";
    glGetIntegerv(GL_VIEWPORT, viewportAfterAnalysis);
  }
  void BeforeMainDraw() override {
    hooks += "B";
    glGetIntegerv(GL_CURRENT_PROGRAM, &programBeforeMain);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    activeUnitBeforeMain = active - GL_TEXTURE0;
    for (int unit = 0; unit < 16; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &unitsBeforeMain[unit]);
    }
    glActiveTexture(static_cast<GLenum>(active));
    maskUnitBeforeMain = unitsBeforeMain[1];
  }
  void AfterMainDraw() override {
    hooks += "C";
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &maskUnitAfterMain);
    glActiveTexture(GL_TEXTURE0);
  }

  std::string hooks;
  GLint viewportAfterAnalysis[4] = {0, 0, 0, 0};
  GLint programBeforeMain = 0;
  GLint maskUnitBeforeMain = 0;
  GLint unitsBeforeMain[16] = {};  // the 2D texture on each unit as the main draw sees it
  GLint activeUnitBeforeMain = -1;
  GLint maskUnitAfterMain = 0;
};

// A minimal effect on FXBase with the framework's full parameter set.
class PassThroughEffect : public vex::FXBase {
 public:
  explicit PassThroughEffect(const std::string& look = kPassThroughLook,
                             vex::FrameworkEnv env = vex::FrameworkEnv::System())
      : vex::FXBase(std::move(env)) {
    SetupEffect(look, vex::EffectSetup{});
  }
};

using PassThroughProbe = Probe<PassThroughEffect>;
using LumenshadeProbe = Probe<vex::DUDI_Lumenshade>;

// The host's side of one instance: its viewport, its framebuffer and its input.
struct HostSetup {
  int fboWidth = 64;
  int fboHeight = 36;
  GLint viewport[4] = {0, 0, 64, 36};
};

// Constructs an instance, sets the defaults and runs the kit's GL set-up; null
// when that fails (the kit has then released everything itself).
template <class T, class... Args>
std::unique_ptr<T> Instantiate(uint32_t width, uint32_t height, Args&&... args) {
  auto fx = std::make_unique<T>(std::forward<Args>(args)...);
  fx->ResetParamsToDefaults();
  const ffgl::FFGLViewportStruct viewport{0, 0, width, height};
  if (fx->InitGL(&viewport) != ffgl::FF_SUCCESS) return nullptr;
  return fx;
}

template <class T>
void Deinstantiate(std::unique_ptr<T>& fx) {
  if (!fx) return;
  fx->DeInitGL();
  fx.reset();
}

// One frame, called as a host calls it: host framebuffer bound for drawing and
// reading, frame viewport set, one input record (or none when input is null).
inline ffgl::FFResult RunFrame(ffglqs::Plugin& fx, GLuint hostFbo, const GLint viewport[4],
                               ffgl::FFGLTextureStruct* input) {
  glBindFramebuffer(GL_FRAMEBUFFER, hostFbo);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  ffgl::FFGLTextureStruct* inputs[1] = {input};
  ffgl::ProcessOpenGLStruct record{input ? 1u : 0u, inputs, hostFbo};
  return fx.ProcessOpenGL(&record);
}

// A keyed performer: an opaque, softly shaded ellipse on transparent black, with a
// little texture so that it has luma edges. Premultiplied RGBA8.
inline std::vector<uint8_t> KeyedFigure(int width, int height, float cx = 0.5f, float cy = 0.5f) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width;
      const float v = (y + 0.5f) / height;
      const float dx = (u - cx) / 0.18f;
      const float dy = (v - cy) / 0.36f;
      if (dx * dx + dy * dy > 1.0f) continue;
      const bool stripe = ((x / 3) + (y / 3)) % 2 == 0;
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = stripe ? 220 : 150;
      p[1] = stripe ? 180 : 110;
      p[2] = stripe ? 160 : 90;
      p[3] = 255;
    }
  }
  return px;
}

// One RGBA8 pixel of an image read back with row 0 at the bottom.
inline std::array<int, 4> PixelAt(const std::vector<uint8_t>& image, int width, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {image[i], image[i + 1], image[i + 2], image[i + 3]};
}

inline bool Near(const std::array<int, 4>& a, const std::array<int, 4>& b, int tolerance) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

inline std::vector<uint8_t> SolidRGBA8(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

// The fixture every pipeline test uses: the shared context, a host framebuffer, an
// input texture, and the check that the pool and the context are clean afterwards.
class PipelineTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  void TearDown() override {
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    for (auto& t : targets_) t.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // A host framebuffer, cleared to an opaque marker colour.
  vextest::Target& HostTarget(int width, int height) {
    targets_.emplace_back();
    vextest::Target& t = targets_.back();
    EXPECT_TRUE(t.Create(width, height));
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, width, height);
    glClearColor(kMarker[0] / 255.0f, kMarker[1] / 255.0f, kMarker[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
  }

  ffgl::FFGLTextureStruct Input(int width, int height, const std::vector<uint8_t>& pixels) {
    return InputWithHardware(width, height, width, height, pixels);
  }

  // A texture of the hardware size whose visible part is width x height.
  ffgl::FFGLTextureStruct InputWithHardware(int width, int height, int hwWidth, int hwHeight,
                                            const std::vector<uint8_t>& pixels) {
    const GLuint tex = vextest::MakeTextureRGBA8(hwWidth, hwHeight, pixels);
    textures_.push_back(tex);
    return ffgl::FFGLTextureStruct{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   static_cast<uint32_t>(hwWidth), static_cast<uint32_t>(hwHeight), tex};
  }

  static constexpr uint8_t kMarker[3] = {200, 30, 90};

 private:
  std::vector<GLuint> textures_;
  std::deque<vextest::Target> targets_;
};

}  // namespace pipetest
