// The wrapper main of a composed program, run on the GPU with a small stand-in
// common library: inertia displacement, studio lighting hook and motion reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "framework/Composition.h"
#include "framework/FXBase.h"
#include "framework/shaders/pieces/mainWrapper.glsl.h"
#include "tests/gl/safemath/fixtures/mainWrapperDiscInLoop.glsl.h"
#include "tests/support/BlockValues.h"
#include "tests/support/GLTestContext.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 36;
const float kMaxUV[2] = {0.5f, 0.75f};

// The kit's side of a main program: its preamble (resolution comes with the frame
// values' block of the framework header), and the parameter uniforms the wrapper
// reads. The vertex stage is the main program's own.
const char* const kPreamble = R"(#version 410 core
out vec4 fragColor;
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
const char* const kCommon = R"(vec2 inertiaD(vec2 p) { return texture(physField, clamp(p, 0.0, 1.0)).ba; }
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

  // A texture of w x h texels, each from f(u, v) at its centre, sampled with
  // nearest filtering so that a step stays a sharp step between two texels.
  template <typename F>
  GLuint SteppedTexture(int w, int h, F f) {
    std::vector<float> px;
    px.reserve(static_cast<size_t>(4 * w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::array<float, 4> v = f((x + 0.5f) / w, (y + 0.5f) / h);
        px.insert(px.end(), v.begin(), v.end());
      }
    textures_.push_back(vextest::MakeTextureFloat(w, h, px));
    glBindTexture(GL_TEXTURE_2D, textures_.back());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return textures_.back();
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

  // The displacement's own copy, as the physics step writes it beside the physics:
  // rg = phys's ba, same size and filtering.
  GLuint DisplacementOf(GLuint phys) {
    GLint w = 0, h = 0, minFilter = 0, magFilter = 0;
    glBindTexture(GL_TEXTURE_2D, phys);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    std::vector<float> px(static_cast<size_t>(4 * w * h));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, px.data());
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = px[i + 2];
      px[i + 1] = px[i + 3];
      px[i + 2] = px[i + 3] = 0.0f;
    }
    textures_.push_back(vextest::MakeTextureFloat(w, h, px));
    glBindTexture(GL_TEXTURE_2D, textures_.back());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
    return textures_.back();
  }

  // The disc pass's program, drawn over a w x h target as the frame does before the
  // main pass: each pixel's inertia disc of the displacement's copy (no reach).
  void DrawDisc(vextest::Target& disc, GLuint phys, int w, int h) {
    std::string log;
    const GLuint program =
        vextest::LinkProgram(vex::MainVertexText(), vex::ComposeInertiaDiscProgram(false), &log);
    ASSERT_NE(program, 0u) << log;
    ASSERT_TRUE(disc.Create(w, h, GL_RGBA32F));
    glBindFramebuffer(GL_FRAMEBUFFER, disc.fbo);
    glViewport(0, 0, w, h);
    glUseProgram(program);
    vextest::BlockValues block;
    block.Attach(program);
    EXPECT_TRUE(block.Set("maxUV", {kMaxUV[0], kMaxUV[1]}));
    EXPECT_TRUE(block.Set("resolution", {static_cast<float>(w), static_cast<float>(h)}));
    block.Bind();
    glUniform1i(glGetUniformLocation(program, "inertiaDisplacement"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, DisplacementOf(phys));
    vextest::DrawFullscreenQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    block.Release();
    glDeleteProgram(program);
  }

  // Composes with the given defines, draws once and returns the RGBA32F pixels; where
  // the disc is read per pixel, the disc pass draws it first. With `wrapper`, the
  // program is composed with that wrapper instead of the framework's (and no disc
  // pass runs: an earlier wrapper that reads the disc itself).
  std::vector<float> Draw(const vex::CompositionSettings& settings, const Uniforms& u, GLuint phys, GLuint inertia,
                          GLuint reveal, GLuint input, int w = kW, int h = kH, const char* wrapper = nullptr) {
    vextest::Target disc;
    const bool discPass = settings.genericInertia && u.pre < 0.5f && wrapper == nullptr;
    if (discPass) DrawDisc(disc, phys, w, h);
    std::string code = vex::ComposeMainCode(kEffect, settings, kCommon);
    if (wrapper != nullptr) {
      const std::string ours = vex::SafeMathRewrite(vex::glsl::mainWrapper);
      const size_t at = code.find(ours);
      EXPECT_NE(at, std::string::npos);
      if (at == std::string::npos) return {};
      code.replace(at, ours.size(), vex::SafeMathRewrite(wrapper));
    }
    const std::string fragment = kPreamble + code;
    std::string log;
    const GLuint program = vextest::LinkProgram(vex::FXBase::MainVertexSource(), fragment, &log);
    EXPECT_NE(program, 0u) << log;
    if (!program) return {};

    vextest::Target target;
    EXPECT_TRUE(target.Create(w, h, GL_RGBA32F));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, w, h);
    glUseProgram(program);
    auto loc = [&](const char* name) { return glGetUniformLocation(program, name); };
    vextest::BlockValues block;
    block.Attach(program);
    EXPECT_TRUE(block.Set("maxUV", {kMaxUV[0], kMaxUV[1]}));
    EXPECT_TRUE(block.Set("resolution", {static_cast<float>(w), static_cast<float>(h)}));
    EXPECT_TRUE(block.Set("fxInertiaPre", {u.pre}));
    EXPECT_TRUE(block.Set("fxInertiaDisc", {discPass ? 1.0f : 0.0f}));
    block.Bind();
    glUniform1f(loc("Inertia"), u.inertia);
    glUniform1f(loc("Studio_3D"), u.studio);
    glUniform1f(loc("Motion_Mode"), u.motionMode);
    glUniform1f(loc("Motion"), u.motion);
    glUniform1f(loc("paintWhite"), u.paintWhite);
    const struct {
      const char* name;
      int unit;
      GLuint texture;
    } bindings[] = {{"inputTexture", 0, input},
                    {"physField", 5, phys},
                    {"revealField", 6, reveal},
                    {"inertiaField", 15, inertia},
                    {"inertiaDisc", 12, disc.texture},
                    {"inertiaDisplacement", 13, wrapper != nullptr ? DisplacementOf(phys) : 0u}};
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
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    block.Release();
    std::vector<float> out = target.ReadFloat();
    target.Release();
    disc.Release();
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
    float dx, dy;          // spring displacement in the physics field
    float preDx, preDy;    // low-passed displacement in the inertia field
    float shiftX, shiftY;  // expected displacement in frame units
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
      // smoothstep(0.02, 0.5, 0.26) = 0.5; smoothstep(0.02, 0.5, 0.1) = 0.0740741.
      {"half-way motion", {false, false, true}, 0, 1.0f, 1.0f, 0.26f, {0.6f, 0.65f, 0.7f, 0.75f}},
      {"slight motion", {false, false, true}, 0, 1.0f, 1.0f, 0.1f, {0.259259f, 0.351852f, 0.444444f, 0.537037f}},
      {"above 0.5 counts fully", {false, false, true}, 0, 1.0f, 1.0f, 0.7f, {1, 1, 1, 1}},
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

namespace {

float Smoothstep(float a, float b, float x) {
  const float t = std::min(std::max((x - a) / (b - a), 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The spring displacement is averaged over nine taps on a disc. A field that steps
// from 0 to 0.03 across the middle of the frame, along y in its x component and
// along x in its y component, tells near each step which taps fall on which side:
// the taps' angles, radii, on-screen roundness and weights all show in the result,
// and so do the cap and the fade at rest.
TEST_F(MainWrapperGL, SpringDisplacementIsTheWeightedMeanOfNineTapsOnARoundDisc) {
  constexpr int w = 640, h = 360;
  constexpr float kStep = 0.03f;
  const GLuint phys = SteppedTexture(1024, 1024, [](float u, float v) {
    return std::array<float, 4>{0.0f, 0.0f, v >= 0.5f ? kStep : 0.0f, u >= 0.5f ? kStep : 0.0f};
  });
  const GLuint still = ConstantTexture(0, 0, 0, 0);
  Uniforms u;
  u.inertia = 1.0f;
  const std::vector<float> px = Draw({true, false, false}, u, phys, still, still, still, w, h);
  ASSERT_EQ(px.size(), static_cast<size_t>(4 * w * h));

  int checked = 0, partial = 0, wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u0 = (x + 0.5f) / w, v0 = (y + 0.5f) / h;
      float sx = 0.0f, sy = 0.0f;
      bool onStep = false;
      for (int k = 0; k < 9; ++k) {
        const float weight = k == 0 ? 2.0f : 1.0f;
        const float angle = 2.39996f * k;
        const float radius = k == 0 ? 0.0f : 0.04f * std::sqrt(k / 8.0f);
        const float pu = u0 + std::cos(angle) * radius * h / w;
        const float pv = v0 + std::sin(angle) * radius;
        // A tap right on a step may round to either side.
        if (std::fabs(pu - 0.5f) < 1e-4f || std::fabs(pv - 0.5f) < 1e-4f) onStep = true;
        sx += weight * (pv >= 0.5f ? kStep : 0.0f);
        sy += weight * (pu >= 0.5f ? kStep : 0.0f);
      }
      if (onStep) continue;
      if ((sx > 0.0f && sx < 10.0f * kStep) || (sy > 0.0f && sy < 10.0f * kStep)) ++partial;
      float dx = sx / 10.0f, dy = sy / 10.0f;
      const float dl = std::hypot(dx, dy);
      const float keep = (dl > 0.02f ? 0.02f / dl : 1.0f) * Smoothstep(0.0015f, 0.005f, dl);
      dx *= keep;
      dy *= keep;
      const float* p = &px[4 * (y * w + x)];
      const float wantX = (u0 - dx) * kMaxUV[0], wantY = (v0 - dy) * kMaxUV[1];
      ++checked;
      if (std::fabs(p[0] - wantX) > 2e-5f || std::fabs(p[1] - wantY) > 2e-5f) {
        if (++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": displaced to (" << p[0] << ", " << p[1] << "), expected ("
                        << wantX << ", " << wantY << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << checked << " pixels";
  // Enough pixels see taps on both sides of a step for the pattern to matter.
  EXPECT_GT(partial, 10000);
}

// The disc pass computes each pixel's disc with the very code the main program ran
// before it had the pass, so the main program's displacement comes out bit for bit
// as it did: a moving displacement field over frames of both orientations, the
// effect painting its displaced position in single precision.
TEST_F(MainWrapperGL, TheDiscPassDisplacesExactlyAsTheDiscReadInTheMainProgram) {
  struct Case {
    int w, h;        // the frame
    int fw, fh;      // the field
    float inertia;
  };
  for (const Case& c : {Case{64, 36, 48, 27, 1.0f}, Case{36, 64, 27, 48, 2.0f}, Case{96, 54, 96, 54, 0.7f}}) {
    for (int f = 0; f < 6; ++f) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " frame " << f);
      const float t = 0.37f * f;
      const GLuint phys = SteppedTexture(c.fw, c.fh, [t](float u, float v) {
        return std::array<float, 4>{0.0f, 0.0f, 0.012f * std::sin(9.0f * u + t) * v,
                                    0.009f * std::cos(7.0f * v - 2.0f * t) * (1.0f - u)};
      });
      glBindTexture(GL_TEXTURE_2D, phys);  // filtered, as the physics is
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glBindTexture(GL_TEXTURE_2D, 0);
      const GLuint none = ConstantTexture(0, 0, 0, 0);
      Uniforms u;
      u.inertia = c.inertia;
      const std::vector<float> withPass = Draw({true, false, false}, u, phys, none, none, none, c.w, c.h);
      const std::vector<float> inLoop =
          Draw({true, false, false}, u, phys, none, none, none, c.w, c.h, vextest::glsl::mainWrapperDiscInLoop);
      ASSERT_EQ(withPass.size(), static_cast<size_t>(4 * c.w * c.h));
      ASSERT_EQ(withPass, inLoop);
      // The field moves the picture: the comparison is not of undisplaced frames.
      int moved = 0;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          moved += withPass[4 * (y * c.w + x)] != (x + 0.5f) / c.w * kMaxUV[0] ? 1 : 0;
      EXPECT_GT(moved, c.w * c.h / 4);
    }
  }
}

// The low-passed displacement is a field over the frame and is read at the frame
// position; the motion history lives in the input texture's own coordinates and is
// read at i_uv, like the input. With maxUV (0.5, 0.75) the two positions differ
// over most of the frame.
TEST_F(MainWrapperGL, EachFieldIsReadInItsOwnCoordinates) {
  const GLuint phys = ConstantTexture(0, 0, 0, 0);
  const GLuint input = ConstantTexture(0.2f, 0.3f, 0.4f, 0.5f);

  // Both steps lie on texel boundaries: 40 / 64 and 36 / 64, 52 / 64.
  const GLuint lowPassed = SteppedTexture(64, 64, [](float u, float) {
    return std::array<float, 4>{u >= 0.625f ? 0.01f : 0.0f, 0.0f, 0.0f, 1.0f};
  });
  const GLuint stillHistory = ConstantTexture(0, 0, 0, 0);
  Uniforms displaced;
  displaced.inertia = 1.0f;
  displaced.pre = 1.0f;
  const std::vector<float> moved = Draw({true, false, false}, displaced, phys, lowPassed, stillHistory, input);
  ASSERT_EQ(moved.size(), static_cast<size_t>(4 * kW * kH));
  for (int x = 0; x < kW; ++x) {
    const float u0 = (x + 0.5f) / kW;
    const float shift = u0 >= 0.625f ? 0.01f : 0.0f;
    EXPECT_NEAR(moved[4 * ((kH / 2) * kW + x)], (u0 - shift) * kMaxUV[0], 2e-5f) << "inertiaField, column " << x;
  }

  // Motion everywhere inside the visible part of the input texture, none beyond.
  const GLuint history = SteppedTexture(64, 64, [](float u, float v) {
    return std::array<float, 4>{u < 0.5625f && v < 0.8125f ? 1.0f : 0.0f, 0.0f, 0.0f, 1.0f};
  });
  Uniforms reveal;
  reveal.motionMode = 1.0f;
  reveal.motion = 1.0f;
  reveal.paintWhite = 1.0f;
  const std::vector<float> shown = Draw({false, false, true}, reveal, phys, lowPassed, history, input);
  ASSERT_EQ(shown.size(), static_cast<size_t>(4 * kW * kH));
  int sourcePixels = 0;
  for (size_t i = 0; i < shown.size(); i += 4)
    if (shown[i] < 0.5f) ++sourcePixels;
  EXPECT_EQ(sourcePixels, 0) << "the whole visible picture moves, so the effect shows everywhere";
}

}  // namespace
