// The safe-math library on the GPU: it compiles as GLSL 4.10 and gives defined
// results exactly where the built-ins do not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/shaders/pieces/safeMath.glsl.h"
#include "tests/support/GLTestContext.h"

namespace {

// Each case is one pixel of a one-row RGBA32F target; `z` is an unset uniform
// (always 0) added to the arguments so that the compiler cannot fold the calls.
const char* const kCases[] = {
    /* 0 reversed edges */ "vec4(fxSmoothstep(0.8, 0.2, 0.1 + z), fxSmoothstep(0.8, 0.2, 0.5 + z),"
                           " fxSmoothstep(0.8, 0.2, 0.9 + z), fxSmoothstep(0.8, 0.2, 0.35 + z))",
    /* 1 equal edges */ "vec4(fxSmoothstep(0.5, 0.5, 0.49 + z), fxSmoothstep(0.5, 0.5, 0.5 + z),"
                        " fxSmoothstep(0.5, 0.5, 0.51 + z), fxSmoothstep(0.5 + z, 0.5, 0.0))",
    /* 2 float edges, vector x */ "fxSmoothstep(0.0, 1.0, vec4(0.0, 0.5, 1.0, 0.25) + z)",
    /* 3 vector edges */ "vec4(fxSmoothstep(vec3(0.0, 1.0, 0.5), vec3(1.0, 0.0, 0.5 + z),"
                         " vec3(0.25, 0.25, 0.5) + z), fxSmoothstep(vec2(0.2), vec2(0.6), vec2(0.4 + z)).y)",
    /* 4 zero vectors */ "vec4(fxNormalize(vec3(z)), length(fxNormalize(vec2(z))) + length(fxNormalize(vec4(z))))",
    /* 5 ordinary vectors */ "vec4(fxNormalize(vec3(3.0, 0.0, 4.0) + z), fxNormalize(vec2(0.0, 2.0 + z)).y)",
    /* 6 atan */ "vec4(fxAtan(z, z), fxAtan(1.0 + z, z), fxAtan(1e-25 + z, -1.0), fxAtan(1.0 + z))",
    /* 7 pow of a negative base */ "vec4(fxPow(-2.0 + z, 2.0), fxPow(-2.0 + z, 0.0),"
                                   " fxPow(vec2(4.0, -4.0) + z, vec2(0.5)))",
    /* 8 sqrt of a negative */ "fxSqrt(vec4(-4.0, 4.0, 9.0, -1e-30) + z)",
    /* 9 logs at and below zero */ "vec4(fxLog(-1.0 + z), fxLog2(z), fxLog(vec3(1.0 + z)).x, fxLog2(vec3(-8.0, 8.0, 1.0) + z).y)",
};
constexpr int kNumCases = sizeof(kCases) / sizeof(kCases[0]);

class SafeMathGL : public vextest::GLTest {
 protected:
  static std::string FragmentSource() {
    std::string s = "#version 410 core\nin vec2 uv;\nout vec4 fragColor;\nuniform float z;\n";
    s += vex::glsl::safeMath;
    s += "\nvoid main() {\n  int i = int(gl_FragCoord.x);\n  vec4 r = vec4(-7.0);\n";
    for (int i = 0; i < kNumCases; ++i) s += "  if (i == " + std::to_string(i) + ") r = " + kCases[i] + ";\n";
    s += "  fragColor = r;\n}\n";
    return s;
  }

  // Renders every case and returns the RGBA of case i at [4 i .. 4 i + 3].
  std::vector<float> Render() {
    std::string log;
    const GLuint program = vextest::LinkProgram(vextest::FullscreenVertexSource(), FragmentSource(), &log);
    EXPECT_NE(program, 0u) << log;
    if (!program) return {};
    vextest::Target target;
    EXPECT_TRUE(target.Create(kNumCases, 1, GL_RGBA32F));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, kNumCases, 1);
    glUseProgram(program);
    vextest::DrawFullscreenQuad();
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<float> out = target.ReadFloat();
    target.Release();
    glDeleteProgram(program);
    return out;
  }
};

TEST_F(SafeMathGL, DefinedWhereTheBuiltInsAreNot) {
  const std::vector<float> px = Render();
  ASSERT_EQ(px.size(), static_cast<size_t>(4 * kNumCases));
  for (float v : px) ASSERT_TRUE(std::isfinite(v)) << "a safe function returned NaN or infinity";

  const float pi = 3.14159265f;
  struct Expect {
    int caseIndex;
    float rgba[4];
    float tol;
  };
  const Expect expected[] = {
      {0, {1.0f, 0.5f, 0.0f, 0.84375f}, 1e-5f},     // a falling curve
      {1, {0.0f, 1.0f, 1.0f, 0.0f}, 0.0f},          // a hard step at the edge
      {2, {0.0f, 0.5f, 1.0f, 0.15625f}, 1e-5f},
      {3, {0.15625f, 0.84375f, 1.0f, 0.5f}, 1e-5f}, // each component with its own edges
      {4, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f},          // zero vec3 faces the viewer, vec2 / vec4 stay zero
      {5, {0.6f, 0.0f, 0.8f, 1.0f}, 1e-6f},
      {6, {0.0f, pi / 2, pi, pi / 4}, 1e-5f},       // the origin has angle 0
      {7, {0.0f, 1.0f, 2.0f, 0.0f}, 1e-6f},         // a negative base counts as (almost) zero
      {8, {0.0f, 2.0f, 3.0f, 0.0f}, 1e-6f},
      {9, {std::log(1e-30f), std::log2(1e-30f), 0.0f, 3.0f}, 1e-3f},
  };
  for (const Expect& e : expected) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(px[4 * e.caseIndex + c], e.rgba[c], e.tol) << "case " << e.caseIndex << " component " << c;
    }
  }
}

}  // namespace
