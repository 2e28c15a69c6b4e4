// Colour and premultiplied-output helpers of the common library, evaluated on the
// GPU in a composed program and compared with their formulas.
#include <cmath>
#include <limits>

#include "tests/gl/library/ComposedProgramHarness.h"

namespace vextest {
namespace {

// Shared tolerance for results that only pass through float arithmetic on the GPU.
constexpr float kTol = 1e-5f;
// Non-finite inputs reach the shader unchanged through the RGBA32F cases texture, so safePM can be
// shown to zero them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Checks each component on its own, so a failure names both the case and the channel.
void ExpectVec4Near(const Vec4& got, const Vec4& want, float tol, const std::string& what) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tol) << what << ", component " << c;
}

using OutputHelpersTest = ComposedProgramTest;

// Each colour channel is held in [0, coverage] after coverage is clamped to [0, 1], e.g. {2, 0.5,
// -1, 0.8} becomes {0.8, 0.5, 0, 0.8}; any NaN or infinity anywhere gives transparent black.
TEST_F(OutputHelpersTest, SafePMClampsToAValidPremultipliedColourAndZeroesNonFiniteOnes) {
  ASSERT_TRUE(BuildProbe("fragColor = safePM(A);"));
  struct Case {
    const char* what;
    Vec4 in, want;
  };
  const Case cases[] = {
      {"over-range colour above coverage", {2.0f, 0.5f, -1.0f, 0.8f}, {0.8f, 0.5f, 0.0f, 0.8f}},
      {"valid colour passes", {0.2f, 0.3f, 0.1f, 0.5f}, {0.2f, 0.3f, 0.1f, 0.5f}},
      {"coverage above 1", {0.5f, 0.5f, 0.5f, 3.0f}, {0.5f, 0.5f, 0.5f, 1.0f}},
      {"negative coverage", {0.5f, 0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"NaN in red", {kNaN, 0.5f, 0.5f, 1.0f}, {0, 0, 0, 0}},
      {"NaN in alpha", {0.5f, 0.5f, 0.5f, kNaN}, {0, 0, 0, 0}},
      {"infinite green", {0.5f, kInf, 0.5f, 1.0f}, {0, 0, 0, 0}},
      {"minus infinite blue", {0.5f, 0.5f, -kInf, 1.0f}, {0, 0, 0, 0}},
  };
  std::vector<Vec4> in;
  for (const auto& c : cases) in.push_back(c.in);
  // Eval puts case i on pixel i, so got[i] lines up with cases[i].
  const auto got = program.Eval(in);
  for (size_t i = 0; i < got.size(); ++i) ExpectVec4Near(got[i], cases[i].want, kTol, cases[i].what);
}

TEST_F(OutputHelpersTest, OutPMClampsColourAndCoverageBeforePremultiplying) {
  ASSERT_TRUE(BuildProbe("fragColor = outPM(A.rgb, A.a);"));
  // Colour is clamped to [0, 1] and then multiplied by the clamped coverage: {0.5, 1, -0.5} at 0.5
  // gives {0.25, 0.5, 0}; coverage 1.2 counts as 1.
  const auto got = program.Eval({{1.5f, 0.2f, 0.2f, 1.2f}, {0.5f, 1.0f, -0.5f, 0.5f}, {1.0f, 1.0f, 1.0f, -1.0f}});
  ExpectVec4Near(got[0], {1.0f, 0.2f, 0.2f, 1.0f}, kTol, "over-range");
  ExpectVec4Near(got[1], {0.25f, 0.5f, 0.0f, 0.5f}, kTol, "half coverage");
  ExpectVec4Near(got[2], {0, 0, 0, 0}, kTol, "negative coverage");
}

TEST_F(OutputHelpersTest, OverIsPremultipliedSourceOver) {
  ASSERT_TRUE(BuildProbe("fragColor = over(A, B);"));
  const Vec4 under{0.2f, 0.4f, 0.1f, 0.6f};
  const Vec4 half{0.25f, 0.0f, 0.25f, 0.5f};
  // The result is top + under * (1 - top.a); for the half top, red is 0.25 + 0.2 * 0.5 = 0.35 and
  // alpha is 0.5 + 0.6 * 0.5 = 0.8.
  const auto got = program.Eval({{0.3f, 0.6f, 0.9f, 1.0f}, {0, 0, 0, 0}, half}, {under, under, under});
  ExpectVec4Near(got[0], {0.3f, 0.6f, 0.9f, 1.0f}, kTol, "opaque top");
  ExpectVec4Near(got[1], under, kTol, "transparent top");
  ExpectVec4Near(got[2], {0.35f, 0.2f, 0.3f, 0.8f}, kTol, "half top");
}

TEST_F(OutputHelpersTest, HudOverKeepsTheOverlaysOwnColourOverTransparentAreas) {
  ASSERT_TRUE(BuildProbe(
      "vec3 col = A.rgb; float alpha = A.a;\n"
      "hudOver(col, alpha, B);\n"
      "fragColor = vec4(col, alpha);"));
  // col and alpha are straight colour and coverage, while B is a premultiplied overlay drawn onto
  // them.
  const auto got = program.Eval(
      {
          {0.9f, 0.9f, 0.9f, 0.0f},  // straight white, fully transparent
          {0.0f, 0.0f, 1.0f, 1.0f},  // opaque blue under a half red overlay
          {0.3f, 0.6f, 0.9f, 0.4f},  // nothing on top
          {0.3f, 0.6f, 0.9f, 0.0f},  // nothing at all: colour stays, coverage 0
      },
      {
          {0.2f, 0.1f, 0.05f, 0.25f},
          {0.5f, 0.0f, 0.0f, 0.5f},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
      });
  // Over transparency the straight colour is the overlay's: hud.rgb / hud.a.
  ExpectVec4Near(got[0], {0.8f, 0.4f, 0.2f, 0.25f}, kTol, "onto transparent");
  // Blue at full coverage under half red: red 0.5 + 0 * 0.5 = 0.5 and blue 1 * 0.5 = 0.5, with
  // coverage staying at 1.
  ExpectVec4Near(got[1], {0.5f, 0.0f, 0.5f, 1.0f}, kTol, "onto opaque");
  // With an overlay of zero coverage, the colour and coverage pass through untouched.
  ExpectVec4Near(got[2], {0.3f, 0.6f, 0.9f, 0.4f}, kTol, "empty overlay");
  ExpectVec4Near(got[3], {0.3f, 0.6f, 0.9f, 0.0f}, kTol, "both empty");
}

// The stops sit at t = 0, 1/3, 2/3 and 1. So 1/6 lies halfway from red to green, 1/2 halfway from
// green to blue and 5/6 halfway from blue to white; values of t outside [0, 1] hold the end
// colours.
TEST_F(OutputHelpersTest, Grad4RunsThroughItsFourStopsAndClampsT) {
  ASSERT_TRUE(BuildProbe(
      "fragColor = vec4(grad4(A.x, vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0),"
      " vec3(1.0, 1.0, 1.0)), 1.0);"));
  struct Case {
    float t;
    Vec4 want;
  };
  const Case cases[] = {
      {-2.0f, {1, 0, 0, 1}},          {0.0f, {1, 0, 0, 1}},          {1.0f / 6.0f, {0.5f, 0.5f, 0, 1}},
      {0.5f, {0.0f, 0.5f, 0.5f, 1}},  {5.0f / 6.0f, {0.5f, 0.5f, 1.0f, 1}}, {1.0f, {1, 1, 1, 1}},
      {7.0f, {1, 1, 1, 1}},
  };
  std::vector<Vec4> in;
  for (const auto& c : cases) in.push_back({c.t, 0, 0, 0});
  const auto got = program.Eval(in);
  for (size_t i = 0; i < got.size(); ++i)
    ExpectVec4Near(got[i], cases[i].want, 1e-5f, "t = " + std::to_string(cases[i].t));
}

TEST_F(OutputHelpersTest, HexSplitsRRGGBB) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(hex(int(A.x)), 1.0);"));
  // Colour codes below 2^24 fit exactly in a float, so int(A.x) gets back the exact code; 0x80
  // gives 128 / 255.
  const auto got = program.Eval({{float(0xFF8000), 0, 0, 0}, {float(0x00FF00), 0, 0, 0}, {float(0x0A141E), 0, 0, 0}});
  ExpectVec4Near(got[0], {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}, kTol, "0xFF8000");
  ExpectVec4Near(got[1], {0.0f, 1.0f, 0.0f, 1.0f}, kTol, "0x00FF00");
  ExpectVec4Near(got[2], {10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 1.0f}, kTol, "0x0A141E");
}

TEST_F(OutputHelpersTest, PSpaceStretchesXByTheAspectOfResolution) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(toP(A.xy), toUV(A.zw));"));
  program.SetVec2("resolution", 320.0f, 180.0f);
  // The aspect is 320 / 180. toP multiplies x by it and toUV divides x by it, so an x of 1 comes
  // back as 180 / 320.
  const auto got = program.Eval({{0.5f, 0.25f, 1.0f, 0.75f}});
  ExpectVec4Near(got[0], {0.5f * 320.0f / 180.0f, 0.25f, 180.0f / 320.0f, 0.75f}, kTol, "16:9");
}

TEST_F(OutputHelpersTest, Rot2TurnsCounterClockwise) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(rot2(A.x) * vec2(1.0, 0.0), rot2(A.x) * vec2(0.0, 1.0));"));
  // A quarter turn sends (1, 0) to (0, 1) and (0, 1) to (-1, 0), which is the counter-clockwise
  // direction.
  const auto got = program.Eval({{1.5707963f, 0, 0, 0}});
  ExpectVec4Near(got[0], {0.0f, 1.0f, -1.0f, 0.0f}, 1e-5f, "quarter turn");
}

}  // namespace
}  // namespace vextest
