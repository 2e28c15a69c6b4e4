// A small stand-in for the frame pipeline's main draw: composes a test effect the
// way the main program is composed (the framework's preamble, one float uniform per
// parameter, the composed body), draws it with the main program's vertex stage into
// a float target with hand-made input and field textures on the framework's units
// and the frame values' block filled by member name, and reads the result back.
// Shared by the library and the look tests.
#pragma once

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/Composition.h"
#include "framework/FXBase.h"
#include "tests/support/BlockValues.h"
#include "tests/support/GLTestContext.h"

namespace vextest {

using Vec4 = std::array<float, 4>;

// Every parameter uniform that the library, the wrapper and the look refer to, with
// the value the tests start from: "Person" scope, alpha mask, nothing moving, no
// studio light, the look's defaults.
inline const std::vector<std::pair<std::string, float>>& DefaultParams() {
  static const std::vector<std::pair<std::string, float>> params = {
      {"Mode", 1.0f},      {"Hue", 0.36f},       {"Density", 0.6f},   {"Glow", 0.5f},
      {"Volume_3D", 0.0f}, {"Mix", 1.0f},        {"Scope", 1.0f},     {"Mask_Source", 0.0f},
      {"Luma_Key", 0.12f}, {"Inertia", 0.0f},    {"Studio_3D", 0.0f}, {"Motion_Mode", 0.0f},
      {"Motion", 0.0f},
  };
  return params;
}

// Texture units the framework binds for the main draw.
enum Unit : int { kInputUnit = 0, kMaskUnit = 1, kMotionUnit = 3, kPhysUnit = 5, kCasesUnit = 7 };

// A float RGBA image, row 0 at the bottom like GL.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<float> rgba;

  Image() = default;
  Image(int w, int h, Vec4 fill = {0, 0, 0, 0}) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, fill);
  }
  Vec4 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  void Set(int x, int y, Vec4 v) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    for (int c = 0; c < 4; ++c) rgba[i + c] = v[c];
  }
};

// One composed program and the state of one draw. Textures handed to Bind* are
// owned by the harness and released with it.
class ComposedProgram {
 public:
  // The test effect's text is composed exactly like an effect's; its main writes
  // the value under test to fragColor.
  bool Build(const std::string& effectText, const vex::CompositionSettings& settings, std::string* log) {
    std::string source = vex::FXBase::MainFragmentPreamble();
    for (const auto& p : DefaultParams()) source += "uniform float " + p.first + ";\n";
    source += vex::ComposeMainCode(effectText, settings);
    program_ = LinkProgram(vex::FXBase::MainVertexSource(), source, log);
    if (program_) block_.Attach(program_);
    for (const auto& p : DefaultParams()) params_[p.first] = p.second;
    return program_ != 0;
  }

  void Release() {
    block_.Release();
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    for (auto& t : textures_)
      if (t.second) glDeleteTextures(1, &t.second);
    textures_.clear();
  }

  void SetParam(const std::string& name, float v) { params_[name] = v; }
  void SetFloat(const std::string& name, float v) { floats_[name] = {v, 0, 0, 0}; floatSizes_[name] = 1; }
  void SetVec2(const std::string& name, float x, float y) { floats_[name] = {x, y, 0, 0}; floatSizes_[name] = 2; }
  void SetInt(const std::string& name, int v) { ints_[name] = v; }

  // Binds an image on a unit (replacing what was there); the mask field also sets
  // fieldTexel to one texel of that image.
  void BindImage(Unit unit, const Image& image) {
    auto& tex = textures_[unit];
    if (tex) glDeleteTextures(1, &tex);
    tex = MakeTextureFloat(image.width, image.height, image.rgba);
    if (unit == kMaskUnit) SetVec2("fieldTexel", 1.0f / image.width, 1.0f / image.height);
    if (unit == kInputUnit) inputSize_ = {image.width, image.height};
  }

  // Draws into a width x height RGBA32F target and returns its pixels. resolution is
  // the target size unless set explicitly; maxUV is (1, 1) unless set; inputRect is
  // the centres of the picture's outermost texels in the input, as the pipeline sets it.
  Image Draw(int width, int height) {
    Target target;
    Image out;
    if (!target.Create(width, height, GL_RGBA32F)) {
      ADD_FAILURE() << "cannot create a " << width << "x" << height << " float target";
      return out;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    Uniform2("resolution", static_cast<float>(width), static_cast<float>(height));
    Uniform2("maxUV", 1.0f, 1.0f);
    const auto maxUV = floats_.count("maxUV") ? floats_["maxUV"] : Vec4{1.0f, 1.0f, 0.0f, 0.0f};
    const float halfU = 0.5f / inputSize_.first, halfV = 0.5f / inputSize_.second;
    EXPECT_TRUE(
        block_.Set("inputRect", {halfU, halfV, std::max(halfU, maxUV[0] - halfU), std::max(halfV, maxUV[1] - halfV)}));
    Uniform1("time", 0.0f);
    for (const auto& p : params_) Uniform1(p.first.c_str(), p.second);
    for (const auto& f : floats_) {
      if (floatSizes_[f.first] == 1) Uniform1(f.first.c_str(), f.second[0]);
      else Uniform2(f.first.c_str(), f.second[0], f.second[1]);
    }
    for (const auto& i : ints_) glUniform1i(glGetUniformLocation(program_, i.first.c_str()), i.second);
    const std::pair<Unit, const char*> samplers[] = {{kInputUnit, "inputTexture"},
                                                     {kMaskUnit, "maskField"},
                                                     {kMotionUnit, "motionField"},
                                                     {kPhysUnit, "physField"},
                                                     {kCasesUnit, "tCases"}};
    for (const auto& s : samplers) {
      glActiveTexture(GL_TEXTURE0 + s.first);
      auto it = textures_.find(s.first);
      glBindTexture(GL_TEXTURE_2D, it == textures_.end() ? 0 : it->second);
      glUniform1i(glGetUniformLocation(program_, s.second), s.first);
    }
    block_.Bind();
    DrawFullscreenQuad();
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    for (const auto& s : samplers) {
      glActiveTexture(GL_TEXTURE0 + s.first);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    out.width = width;
    out.height = height;
    out.rgba = target.ReadFloat();
    target.Release();
    return out;
  }

  // Runs a table of cases in one draw: pixel i of a 1-pixel-high target gets
  // A = a[i] and B = b[i] (zero when b is short) through the tCases texture.
  std::vector<Vec4> Eval(const std::vector<Vec4>& a, const std::vector<Vec4>& b = {}) {
    const int n = static_cast<int>(a.size());
    Image cases(n, 2);
    for (int i = 0; i < n; ++i) {
      cases.Set(i, 0, a[i]);
      cases.Set(i, 1, i < static_cast<int>(b.size()) ? b[i] : Vec4{0, 0, 0, 0});
    }
    BindImage(kCasesUnit, cases);
    Image out = Draw(n, 1);
    std::vector<Vec4> result;
    for (int i = 0; i < out.width; ++i) result.push_back(out.At(i, 0));
    return result;
  }

 private:
  // A frame value goes into the block, anything else (a parameter, the kit's clock,
  // a test's own uniform) by name.
  void Uniform1(const char* name, float v) {
    if (!block_.Set(name, {v})) glUniform1f(glGetUniformLocation(program_, name), v);
  }
  void Uniform2(const char* name, float x, float y) {
    if (!block_.Set(name, {x, y})) glUniform2f(glGetUniformLocation(program_, name), x, y);
  }

  GLuint program_ = 0;
  BlockValues block_;
  std::map<std::string, float> params_;
  std::map<std::string, Vec4> floats_;
  std::map<std::string, int> floatSizes_;
  std::map<std::string, int> ints_;
  std::map<int, GLuint> textures_;
  std::pair<int, int> inputSize_{1, 1};
};

// The effect text of a case-table probe: A and B are the case's inputs, uv the
// frame position; `body` writes fragColor.
inline std::string ProbeEffect(const std::string& body, const std::string& extraDecls = "") {
  return "uniform sampler2D tCases;\n" + extraDecls +
         "void main()\n"
         "{\n"
         "    vec4 A = texelFetch(tCases, ivec2(int(gl_FragCoord.x), 0), 0);\n"
         "    vec4 B = texelFetch(tCases, ivec2(int(gl_FragCoord.x), 1), 0);\n"
         "    vec2 uv = i_uv / maxUV;\n" +
         body + "\n}\n";
}

// Fixture: one composed program per test, released at the end; the test fails
// with the compiler's log when the program does not build.
class ComposedProgramTest : public GLTest {
 protected:
  void TearDown() override { program.Release(); }

  ::testing::AssertionResult BuildProbe(const std::string& body, const std::string& extraDecls = "",
                                        vex::CompositionSettings settings = {}) {
    return Build(ProbeEffect(body, extraDecls), settings);
  }
  ::testing::AssertionResult Build(const std::string& effectText, vex::CompositionSettings settings = {}) {
    std::string log;
    if (program.Build(effectText, settings, &log)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the composed program does not build:\n" << log;
  }

  ComposedProgram program;
};

}  // namespace vextest
