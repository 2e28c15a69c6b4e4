// The wrapper main of a composed program, run on the GPU with a small stand-in
// common library: inertia displacement, studio lighting hook and motion reveal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Composition.h"
#include "tests/support/GLTestContext.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 36;
const float kMaxUV[2] = {0.5f, 0.75f};

// The kit's side of a main program: its vertex stage and preamble, and the
// parameter uniforms the wrapper reads.
const char* const kVertex = R"(#version 410 core
layout(location = 0) in vec4 vPosition;
layout(location = 1) in vec2 vUV;
uniform vec2 maxUV;
out vec2 i_uv;
void main() { gl_Position = vPosition; i_uv = vUV * maxUV; }
)";
const char* const kPreamble = R"(#version 410 core
out vec4 fragColor;
uniform vec2 resolution;
uniform float time;
uniform float deltaTime;
uniform int frame;
uniform float bpm;
uniform float phase;
in vec2 i_uv;
uniform sampler2D inputTexture;
uniform float Inertia;
uniform float Studio_3D;
uniform float Motion_Mode;
uniform float Motion;
)";
// Just the library symbols the wrapper uses. make3DPM reports its amounts so the
// test can see it was called and with what.
const char* const kCommon = R"(uniform vec2 maxUV;
uniform sampler2D physField;
vec2 inertiaD(vec2 p) { return texture(physField, clamp(p, 0.0, 1.0)).ba; }
vec4 srcPM(vec2 p) { return texture(inputTexture, clamp(p, 0.0, 1.0) * maxUV); }
vec4 make3DPM(vec4 c, vec2 uv, float relief, float edge, float shadow) { return vec4(relief, edge, shadow, 1.0); }
)";
// The effect paints its own (displaced) position, or plain white.
const char* const kEffect = R"(uniform float paintWhite;
void main()
{
    fragColor = paintWhite > 0.5 ? vec4(1.0) : vec4(i_uv, 0.0, 1.0);
}
)";

struct Uniforms {
  float inertia = 0.0f;
  float pre = 0.0f;
  float studio = 0.0f;
  float motionMode = 0.0f;
  float motion = 0.0f;
  float paintWhite = 0.0f;
};

class MainWrapperGL : public vextest::GLTest {
 protected:
  void TearDown() override {
    for (GLuint t : textures_) glDeleteTextures(1, &t);
  }

  GLuint ConstantTexture(float r, float g, float b, float a) {
    std::vector<float> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = a;
    }
    textures_.push_back(vextest::MakeTextureFloat(4, 4, px));
    return textures_.back();
  }

  // Composes with the given defines, draws once and returns the RGBA32F pixels.
  std::vector<float> Draw(const vex::CompositionSettings& settings, const Uniforms& u, GLuint phys,
                          GLuint inertia, GLuint reveal, GLuint input) {
    const std::string fragment = kPreamble + vex::ComposeMainCode(kEffect, settings, kCommon);
    std::string log;
    const GLuint program = vextest::LinkProgram(kVertex, fragment, &log);
    EXPECT_NE(program, 0u) << log;
    if (!program) return {};

    vextest::Target target;
    EXPECT_TRUE(target.Create(kW, kH, GL_RGBA32F));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, kW, kH);
    glUseProgram(program);
    auto loc = [&](const char* name) { return glGetUniformLocation(program, name); };
    glUniform2f(loc("maxUV"), kMaxUV[0], kMaxUV[1]);
    glUniform2f(loc("resolution"), static_cast<float>(kW), static_cast<float>(kH));
    glUniform1f(loc("Inertia"), u.inertia);
    glUniform1f(loc("fxInertiaPre"), u.pre);
    glUniform1f(loc("Studio_3D"), u.studio);
    glUniform1f(loc("Motion_Mode"), u.motionMode);
    glUniform1f(loc("Motion"), u.motion);
    glUniform1f(loc("paintWhite"), u.paintWhite);
    const struct {
      const char* name;
      int unit;
      GLuint texture;
    } bindings[] = {{"inputTexture", 0, input}, {"physField", 5, phys}, {"revealField", 6, reveal},
                    {"inertiaField", 15, inertia}};
    for (const auto& b : bindings) {
      glUniform1i(loc(b.name), b.unit);
      glActiveTexture(GL_TEXTURE0 + b.unit);
      glBindTexture(GL_TEXTURE_2D, b.texture);
    }
    vextest::DrawFullscreenQuad();
    for (const auto& b : bindings) {
      glActiveTexture(GL_TEXTURE0 + b.unit);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<float> out = target.ReadFloat();
    target.Release();
    glDeleteProgram(program);
    return out;
  }

  std::vector<GLuint> textures_;
};

TEST_F(MainWrapperGL, InertiaDisplacesTheEffect) {
  struct Case {
    const char* what;
    bool generic;
    float inertia;
    float pre;
    float dx, dy;              // spring displacement in the physics field
    float preDx, preDy;        // low-passed displacement in the inertia field
    float shiftX, shiftY;      // expected displacement in frame units
  };
  // smoothstep(0.0015, 0.005, 0.003) = 0.393586
  const Case cases[] = {
      {"ordinary displacement", true, 1.0f, 0.0f, 0.01f, 0.0f, 0, 0, 0.01f, 0.0f},
      {"scaled by Inertia", true, 2.0f, 0.0f, 0.006f, -0.008f, 0, 0, 0.012f, -0.016f},
      {"below the rest threshold", true, 1.0f, 0.0f, 0.001f, 0.0f, 0, 0, 0.0f, 0.0f},
      {"faded in near rest", true, 1.0f, 0.0f, 0.0f, 0.003f, 0, 0, 0.0f, 0.003f * 0.393586f},
      {"capped at 0.02", true, 1.5f, 0.0f, 0.03f, 0.04f, 0, 0, 0.012f * 1.5f, 0.016f * 1.5f},
      {"Inertia 0", true, 0.0f, 0.0f, 0.01f, 0.01f, 0, 0, 0.0f, 0.0f},
      {"without generic inertia", false, 1.0f, 0.0f, 0.01f, 0.01f, 0, 0, 0.0f, 0.0f},
      {"low-passed field for large outputs", true, 1.0f, 1.0f, 0.05f, 0.05f, -0.01f, 0.005f, -0.01f, 0.005f},
  };
  const GLuint reveal = ConstantTexture(0, 0, 0, 0);
  const GLuint input = ConstantTexture(0, 0, 0, 0);
  for (const Case& c : cases) {
    const GLuint phys = ConstantTexture(0.0f, 0.0f, c.dx, c.dy);
    const GLuint low = ConstantTexture(c.preDx, c.preDy, 0.0f, 1.0f);
    Uniforms u;
    u.inertia = c.inertia;
    u.pre = c.pre;
    const std::vector<float> px = Draw({c.generic, false, false}, u, phys, low, reveal, input);
    ASSERT_EQ(px.size(), static_cast<size_t>(4 * kW * kH)) << c.what;
    for (int y : {0, kH / 2, kH - 1}) {
      for (int x : {0, kW / 3, kW - 1}) {
        const float* p = &px[4 * (y * kW + x)];
        const float ix = (x + 0.5f) / kW * kMaxUV[0];
        const float iy = (y + 0.5f) / kH * kMaxUV[1];
        EXPECT_NEAR(p[0], ix - c.shiftX * kMaxUV[0], 2e-5f) << c.what << " at " << x << "," << y;
        EXPECT_NEAR(p[1], iy - c.shiftY * kMaxUV[1], 2e-5f) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(MainWrapperGL, StudioLightingAndMotionReveal) {
  const float src[4] = {0.2f, 0.3f, 0.4f, 0.5f};
  struct Case {
    const char* what;
    vex::CompositionSettings settings;
    float studio, motionMode, motion, reveal;
    float expected[4];
  };
  // The effect paints white; make3DPM answers with its three amounts.
  const Case cases[] = {
      {"studio applied", {false, true, false}, 0.5f, 0, 0, 0, {0.45f, 0.3f, 0.35f, 1.0f}},
      {"studio at the threshold", {false, true, false}, 0.001f, 0, 0, 0, {1, 1, 1, 1}},
      {"studio compiled out", {false, false, false}, 0.5f, 0, 0, 0, {1, 1, 1, 1}},
      {"still: the source shows", {false, false, true}, 0, 1.0f, 1.0f, 0.0f, {0.2f, 0.3f, 0.4f, 0.5f}},
      {"moving: the effect shows", {false, false, true}, 0, 1.0f, 1.0f, 1.0f, {1, 1, 1, 1}},
      {"still at Motion 0.5", {false, false, true}, 0, 1.0f, 0.5f, 0.0f, {0.6f, 0.65f, 0.7f, 0.75f}},
      {"Motion_Mode off", {false, false, true}, 0, 0.0f, 1.0f, 0.0f, {1, 1, 1, 1}},
      {"Motion at the threshold", {false, false, true}, 0, 1.0f, 0.001f, 0.0f, {1, 1, 1, 1}},
      {"reveal compiled out", {false, false, false}, 0, 1.0f, 1.0f, 0.0f, {1, 1, 1, 1}},
  };
  const GLuint phys = ConstantTexture(0, 0, 0, 0);
  const GLuint low = ConstantTexture(0, 0, 0, 1);
  const GLuint input = ConstantTexture(src[0], src[1], src[2], src[3]);
  for (const Case& c : cases) {
    const GLuint reveal = ConstantTexture(c.reveal, 0.0f, 0.0f, 1.0f);
    Uniforms u;
    u.studio = c.studio;
    u.motionMode = c.motionMode;
    u.motion = c.motion;
    u.paintWhite = 1.0f;
    const std::vector<float> px = Draw(c.settings, u, phys, low, reveal, input);
    ASSERT_EQ(px.size(), static_cast<size_t>(4 * kW * kH)) << c.what;
    for (int i : {0, (kH / 2) * kW + kW / 2, kW * kH - 1}) {
      for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(px[4 * i + ch], c.expected[ch], 1e-5f) << c.what << " ch " << ch;
    }
  }
}

}  // namespace
