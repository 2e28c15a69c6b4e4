// Hashes and noise of the common library. The hashes are checked against a CPU
// version of the same single-precision arithmetic; the noises by the properties a
// look relies on (lattice values, range).
#include <algorithm>
#include <cmath>

#include "tests/gl/library/ComposedProgramHarness.h"
#include "tests/gl/library/HashReference.h"

namespace vextest {
namespace {

using namespace hashref;

// Distance on the unit circle: a value just below 1 on one side and just above 0
// on the other is the same hash up to rounding.
float WrapDist(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 1.0f - d);
}

// Products of numbers near 100 leave a few thousandths of rounding freedom (fused
// multiply-adds on the GPU); a wrong constant or swizzle is off by about 1/3.
constexpr float kHashTol = 1e-2f;

using HashNoiseTest = ComposedProgramTest;

TEST_F(HashNoiseTest, HashesMatchTheirFloatArithmetic) {
  ASSERT_TRUE(BuildProbe(
      "fragColor = B.x < 0.5 ? vec4(hash11(A.x), hash21(A.xy), hash22(A.xy))\n"
      "                      : vec4(hash32(A.xy), 0.0);"));
  // Pixel-centre coordinates as the look hashes them, negatives, fractions and
  // large values.
  std::vector<Vec4> points;
  for (int i = 0; i < 48; ++i) {
    const float x = static_cast<float>(i) * 37.25f - 300.0f + (i % 3) * 0.5f;
    const float y = static_cast<float>(i * i) * 1.75f - 20.0f;
    points.push_back({x, y, 0, 0});
  }
  points.push_back({1919.5f, 1079.5f, 0, 0});
  points.push_back({0.0f, 0.0f, 0, 0});
  std::vector<Vec4> a, sel;
  for (const auto& p : points) {
    a.push_back(p);
    sel.push_back({0, 0, 0, 0});
  }
  for (const auto& p : points) {
    a.push_back(p);
    sel.push_back({1, 0, 0, 0});
  }
  const auto got = program.Eval(a, sel);
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const float x = points[i][0], y = points[i][1];
    const auto h22 = Hash22(x, y);
    const F3 h32 = Hash32(x, y);
    const std::string at = "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_LT(WrapDist(got[i][0], Hash11(x)), kHashTol) << "hash11 " << at;
    EXPECT_LT(WrapDist(got[i][1], Hash21(x, y)), kHashTol) << "hash21 " << at;
    EXPECT_LT(WrapDist(got[i][2], h22[0]), kHashTol) << "hash22.x " << at;
    EXPECT_LT(WrapDist(got[i][3], h22[1]), kHashTol) << "hash22.y " << at;
    EXPECT_LT(WrapDist(got[n + i][0], h32.x), kHashTol) << "hash32.x " << at;
    EXPECT_LT(WrapDist(got[n + i][1], h32.y), kHashTol) << "hash32.y " << at;
    EXPECT_LT(WrapDist(got[n + i][2], h32.z), kHashTol) << "hash32.z " << at;
    for (int c = 0; c < 4; ++c) {
      EXPECT_GE(got[i][c], 0.0f);
      EXPECT_LT(got[i][c], 1.0f);
    }
  }
}

TEST_F(HashNoiseTest, ValueNoiseIsTheLatticeHashAtLatticePointsAndInterpolatesBetween) {
  ASSERT_TRUE(BuildProbe(
      "vec2 i = floor(A.xy);\n"
      "fragColor = vec4(vnoise(A.xy), hash21(i), hash21(i + vec2(1.0, 0.0)), hash21(i + vec2(0.0, 1.0)));"));
  std::vector<Vec4> a;
  for (int k = 0; k < 12; ++k) {
    const float x = static_cast<float>(k * 7 - 40), y = static_cast<float>(k * k - 3);
    a.push_back({x, y, 0, 0});         // lattice point
    a.push_back({x + 0.5f, y, 0, 0});  // half way along x
    a.push_back({x, y + 0.5f, 0, 0});  // half way along y
  }
  const auto got = program.Eval(a);
  for (size_t i = 0; i < got.size(); i += 3) {
    const std::string at = "near (" + std::to_string(a[i][0]) + ", " + std::to_string(a[i][1]) + ")";
    EXPECT_NEAR(got[i][0], got[i][1], 1e-6f) << "lattice " << at;
    EXPECT_NEAR(got[i + 1][0], 0.5f * (got[i + 1][1] + got[i + 1][2]), 1e-5f) << "x midpoint " << at;
    EXPECT_NEAR(got[i + 2][0], 0.5f * (got[i + 2][1] + got[i + 2][3]), 1e-5f) << "y midpoint " << at;
  }
}

TEST_F(HashNoiseTest, SimplexNoiseNearlyVanishesNextToItsLatticePoints) {
  // Unskewed, the lattice point i sits at i - (i.x + i.y + i.z) / 6. There the
  // nearest corner's contribution is zero and every other corner is too far away
  // to contribute, so a wrong skew or unskew factor shows at once. The probes sit
  // a hair off the points, in a direction with no two components equal: exactly
  // on a point, ties in the corner ordering make the usual form of this noise pick
  // a degenerate simplex.
  ASSERT_TRUE(BuildProbe("fragColor = vec4(snoise(A.xyz), snoise(A.xyz + B.xyz), 0.0, 0.0);"));
  std::vector<Vec4> at, nudge;
  for (int k = 0; k < 24; ++k) {
    const float i[3] = {static_cast<float>(k * 7 - 60), static_cast<float>(k * k % 41 - 20),
                        static_cast<float>(300 - k * 13)};
    const float unskew = (i[0] + i[1] + i[2]) / 6.0f;
    at.push_back({i[0] - unskew + 3e-4f, i[1] - unskew + 7e-4f, i[2] - unskew - 5e-4f, 0});
    nudge.push_back({0.21f, -0.13f, 0.17f, 0});
  }
  const auto got = program.Eval(at, nudge);
  float most = 0.0f;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k][0], 0.0f, 0.02f) << "next to lattice point " << k;
    most = std::max(most, std::fabs(got[k][1]));
  }
  EXPECT_GT(most, 0.1f) << "away from the lattice the noise is not zero";
}

TEST_F(HashNoiseTest, SimplexNoiseIsContinuousAcrossItsCells) {
  // Each corner's contribution fades to zero before the simplex changes, so the
  // sum has no jumps; a corner placed wrongly leaves a step where cells meet.
  ASSERT_TRUE(BuildProbe("fragColor = vec4(snoise(A.xyz), 0.0, 0.0, 0.0);"));
  constexpr int kSteps = 2000;
  constexpr float kStep = 2e-3f;
  std::vector<Vec4> at;
  for (int k = 0; k < kSteps; ++k) {
    const float t = k * kStep;
    at.push_back({-3.7f + 0.83f * t, 12.1f + 0.41f * t, 5.3f - 0.37f * t, 0});
  }
  const auto got = program.Eval(at);
  float steepest = 0.0f;
  for (int k = 1; k < kSteps; ++k) steepest = std::max(steepest, std::fabs(got[k][0] - got[k - 1][0]));
  // The noise's slope stays well below 10 per unit; the probes are 2e-3 apart.
  EXPECT_LT(steepest, 0.02f);
}

TEST_F(HashNoiseTest, FractalNoisesStayInRangeAndVary) {
  ASSERT_TRUE(Build(
      "void main()\n"
      "{\n"
      "    vec2 q = gl_FragCoord.xy;\n"
      "    fragColor = vec4(fbm2(q * 0.173 - 40.0), fbm3(vec3(q * 0.05, 1.3)), snoise(vec3(q * 0.11, 0.7)),\n"
      "                     0.0);\n"
      "}\n"));
  const Image out = program.Draw(96, 54);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const Vec4 v = out.At(x, y);
      for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(std::isfinite(v[c]));
        lo[c] = std::min(lo[c], v[c]);
        hi[c] = std::max(hi[c], v[c]);
      }
    }
  }
  EXPECT_GE(lo[0], 0.0f) << "fbm2";
  EXPECT_LE(hi[0], 1.0f) << "fbm2";
  EXPECT_GT(hi[0] - lo[0], 0.3f) << "fbm2 hardly varies";
  EXPECT_GE(lo[1], 0.0f) << "fbm3";
  EXPECT_LE(hi[1], 1.0f) << "fbm3";
  EXPECT_GT(hi[1] - lo[1], 0.3f) << "fbm3 hardly varies";
  EXPECT_GE(lo[2], -1.0f) << "snoise";
  EXPECT_LE(hi[2], 1.0f) << "snoise";
  EXPECT_GT(hi[2] - lo[2], 0.8f) << "snoise hardly varies";
}

}  // namespace
}  // namespace vextest
