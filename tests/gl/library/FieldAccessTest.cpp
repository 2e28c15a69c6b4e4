// Access to the input and the analysis fields: the full-resolution mask in its
// three modes, the clamp of every accessor at the frame's edge, and the direction
// and scale of the mask-field gradient.
#include <cmath>

#include "tests/gl/library/ComposedProgramHarness.h"

namespace vextest {
namespace {

float Smoothstep(float a, float b, float x) {
  const float t = std::min(std::max((x - a) / (b - a), 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// One row of premultiplied input texels, each a case for the mask.
const std::vector<Vec4>& InputTexels() {
  static const std::vector<Vec4> texels = {
      {1.0f, 1.0f, 1.0f, 1.0f},      // opaque white
      {0.16f, 0.16f, 0.16f, 1.0f},   // opaque, luma at the key's upper edge
      {0.08f, 0.08f, 0.08f, 1.0f},   // opaque, luma at the key's lower edge
      {0.12f, 0.12f, 0.12f, 1.0f},   // opaque, luma on the key
      {0.5f, 0.5f, 0.5f, 0.5f},      // half-transparent white
      {0.7f, 0.7f, 0.7f, 0.0f},      // transparent, carrying colour anyway
      {5e-5f, 5e-5f, 5e-5f, 5e-5f},  // straight white, but below the alpha threshold
      {0.02f, 0.02f, 0.02f, 0.5f},   // half-transparent dark
      {0.0f, 0.0f, 0.0f, 1.0f},      // opaque black
  };
  return texels;
}

Image InputRow() {
  const auto& t = InputTexels();
  Image img(static_cast<int>(t.size()), 1);
  for (size_t i = 0; i < t.size(); ++i) img.Set(static_cast<int>(i), 0, t[i]);
  return img;
}

std::array<float, 3> Straight(const Vec4& c) {
  if (c[3] > 1e-4f) return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
  return {0, 0, 0};
}

// The per-tap mask rule, as the mask field applies it.
float ExpectedMask(const Vec4& c, float scope, float maskSource, float lumaKey) {
  if (scope < 0.5f) return 1.0f;
  const int m = static_cast<int>(maskSource + 0.5f);
  if (m == 1) {
    const auto s = Straight(c);
    const float y = 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2];
    return c[3] >= 1e-4f ? Smoothstep(lumaKey - 0.04f, lumaKey + 0.04f, y) : 0.0f;
  }
  if (m == 2) return 1.0f;
  return c[3];
}

using FieldAccessTest = ComposedProgramTest;

TEST_F(FieldAccessTest, MaskAtFollowsScopeAndMaskSource) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(srcRGB(A.xy), maskAt(A.xy));"));
  program.BindImage(kInputUnit, InputRow());
  const auto& texels = InputTexels();
  const int n = static_cast<int>(texels.size());
  std::vector<Vec4> at;
  for (int i = 0; i < n; ++i) at.push_back({(i + 0.5f) / n, 0.5f, 0, 0});

  struct Mode {
    const char* what;
    float scope, maskSource, lumaKey;
  };
  const Mode modes[] = {
      {"Full Frame, alpha", 0.0f, 0.0f, 0.12f},
      {"Full Frame, luma", 0.0f, 1.0f, 0.12f},
      {"Person, alpha", 1.0f, 0.0f, 0.12f},
      {"Person, luma key", 1.0f, 1.0f, 0.12f},
      // A key this low would take black for the person: transparent taps must still not count.
      {"Person, luma key 0.02", 1.0f, 1.0f, 0.02f},
      {"Person, everything", 1.0f, 2.0f, 0.12f},
      {"Person, 0.4 rounds to alpha", 1.0f, 0.4f, 0.12f},
      {"Person, 1.4 rounds to luma", 1.0f, 1.4f, 0.12f},
  };
  for (const auto& mode : modes) {
    program.SetParam("Scope", mode.scope);
    program.SetParam("Mask_Source", mode.maskSource);
    program.SetParam("Luma_Key", mode.lumaKey);
    const auto got = program.Eval(at);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(got[i][3], ExpectedMask(texels[i], mode.scope, mode.maskSource, mode.lumaKey), 1e-4f)
          << mode.what << ", texel " << i;
      const auto s = Straight(texels[i]);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], s[c], 1e-5f) << "srcRGB, texel " << i;
    }
  }
}

TEST_F(FieldAccessTest, LumaKeyCountsFullyFromKeyPlusMarginAndNeverOnTransparentTaps) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(maskAt(A.xy));"));
  program.BindImage(kInputUnit, InputRow());
  program.SetParam("Mask_Source", 1.0f);
  const int n = static_cast<int>(InputTexels().size());
  std::vector<Vec4> at;
  for (int i = 0; i < n; ++i) at.push_back({(i + 0.5f) / n, 0.5f, 0, 0});
  const auto got = program.Eval(at);
  EXPECT_NEAR(got[0][0], 1.0f, 1e-4f) << "white";
  EXPECT_NEAR(got[1][0], 1.0f, 1e-4f) << "luma 0.16";
  EXPECT_NEAR(got[2][0], 0.0f, 1e-4f) << "luma 0.08";
  EXPECT_NEAR(got[3][0], 0.5f, 1e-3f) << "luma 0.12";
  EXPECT_NEAR(got[4][0], 1.0f, 1e-4f) << "half-transparent white keys on its straight colour";
  EXPECT_EQ(got[5][0], 0.0f) << "transparent with colour";
  EXPECT_EQ(got[6][0], 0.0f) << "alpha below 1e-4";
}

// Four distinct texels per field so that an edge read shows which texel it took.
Image Quad4x2(float base) {
  Image img(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const float v = base + 0.1f * x + 0.05f * y;
      img.Set(x, y, {v, v + 0.01f, v + 0.02f, v + 0.03f});
    }
  return img;
}

TEST_F(FieldAccessTest, AccessorsRepeatTheFrameEdgeOutsideZeroToOne) {
  ASSERT_TRUE(BuildProbe(
      "int k = int(A.z + 0.5);\n"
      "if (k == 0) fragColor = field(A.xy);\n"
      "else if (k == 1) fragColor = motionAt(A.xy);\n"
      "else if (k == 2) fragColor = vec4(bodyVel(A.xy), inertiaD(A.xy));\n"
      "else fragColor = srcPM(A.xy);"));
  const Image mask = Quad4x2(0.1f), motion = Quad4x2(0.3f), phys = Quad4x2(0.5f), input = InputRow();
  program.BindImage(kMaskUnit, mask);
  program.BindImage(kMotionUnit, motion);
  program.BindImage(kPhysUnit, phys);
  program.BindImage(kInputUnit, input);

  struct Case {
    float x, y;
    int tx, ty;  // the texel the clamped position lands on
  };
  // On a 4x2 image texel centres lie at x = 0.125 + 0.25 i and y = 0.25 + 0.5 j.
  const Case fieldCases[] = {
      {-0.5f, 0.25f, 0, 0}, {1.7f, 0.75f, 3, 1}, {0.375f, -2.0f, 1, 0},
      {0.625f, 5.0f, 2, 1}, {-3.0f, 9.0f, 0, 1}, {0.875f, 0.25f, 3, 0},
  };
  // The input row has one texel per case of InputTexels, centred at x = (i + 0.5) / n.
  const int n = input.width;
  const Case inputCases[] = {
      {-1.0f, 0.5f, 0, 0}, {2.0f, 0.5f, n - 1, 0}, {2.5f / n, -1.0f, 2, 0}, {5.5f / n, 4.0f, 5, 0}};

  std::vector<Vec4> a;
  std::vector<std::pair<const Image*, const Case*>> want;
  for (int k = 0; k < 3; ++k) {
    const Image* img = k == 0 ? &mask : k == 1 ? &motion : &phys;
    for (const auto& c : fieldCases) {
      a.push_back({c.x, c.y, static_cast<float>(k), 0});
      want.push_back({img, &c});
    }
  }
  for (const auto& c : inputCases) {
    a.push_back({c.x, c.y, 3.0f, 0});
    want.push_back({&input, &c});
  }
  const char* names[] = {"field", "motionAt", "bodyVel/inertiaD", "srcPM"};
  const auto got = program.Eval(a);
  for (size_t i = 0; i < got.size(); ++i) {
    const Vec4 w = want[i].first->At(want[i].second->tx, want[i].second->ty);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got[i][c], w[c], 1e-5f) << names[static_cast<int>(a[i][2])] << " at (" << a[i][0] << ", "
                                          << a[i][1] << "), component " << c;
  }
}

TEST_F(FieldAccessTest, SrcPMReadsOnlyTheVisiblePartOfALargerTexture) {
  // An 8x4 hardware texture holding a 6x2 picture; the margin is much brighter.
  Image input(8, 4, {1, 1, 1, 1});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) input.Set(x, y, {0.25f, 0.25f, 0.25f, 1});
  ASSERT_TRUE(BuildProbe("fragColor = srcPM(A.xy);"));
  program.BindImage(kInputUnit, input);
  program.SetVec2("maxUV", 0.75f, 0.5f);
  const auto got = program.Eval({{0.5f, 0.5f, 0, 0}, {1.0f, 0.5f, 0, 0}, {3.0f, 0.5f, 0, 0}, {0.5f, 7.0f, 0, 0},
                                 {0.5f, 1.0f, 0, 0}});
  EXPECT_NEAR(got[0][0], 0.25f, 1e-5f) << "inside";
  EXPECT_NEAR(got[2][0], got[1][0], 1e-5f) << "beyond the right edge reads the edge";
  EXPECT_NEAR(got[3][0], got[4][0], 1e-5f) << "beyond the top edge reads the edge";
  // Not even the filter blends a texel of the margin in.
  for (int i : {1, 2, 3, 4}) EXPECT_NEAR(got[i][0], 0.25f, 1e-5f) << "case " << i << " reaches the margin";
}

TEST_F(FieldAccessTest, PhysicsHelpersInPSpaceScaleByAspectAndInertia) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(bodyVelP(A.xy), inertiaP(A.xy));"));
  program.BindImage(kPhysUnit, Image(2, 2, {0.25f, -0.5f, 0.01f, 0.02f}));
  program.SetVec2("resolution", 320.0f, 180.0f);
  program.SetParam("Inertia", 1.5f);
  const auto got = program.Eval({{0.5f, 0.5f, 0, 0}});
  const float aspect = 320.0f / 180.0f;
  EXPECT_NEAR(got[0][0], 1.6f * 0.25f * aspect, 1e-5f);
  EXPECT_NEAR(got[0][1], 1.6f * -0.5f, 1e-5f);
  EXPECT_NEAR(got[0][2], 0.01f * aspect * 1.5f, 1e-6f);
  EXPECT_NEAR(got[0][3], 0.02f * 1.5f, 1e-6f);
}

TEST_F(FieldAccessTest, FieldGradIsTheSlopePerUvOfTheChosenChannel) {
  // Linear ramps: r rises to the right, g upwards, b falls to the right, a is flat.
  const int w = 32, h = 16;
  Image field(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field.Set(x, y, {0.02f * x, 0.03f * y, 1.0f - 0.02f * x, 0.5f});
  ASSERT_TRUE(BuildProbe("fragColor = vec4(fieldGrad(A.xy, int(A.z)), 0.0, 0.0);"));
  program.BindImage(kMaskUnit, field);
  const auto got = program.Eval({{0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.4f, 0.6f, 2, 0}, {0.5f, 0.5f, 3, 0}});
  // A step of 0.02 per texel is 0.02 * 32 per uv along x; 0.03 * 16 along y.
  const float want[4][2] = {{0.64f, 0.0f}, {0.0f, 0.48f}, {-0.64f, 0.0f}, {0.0f, 0.0f}};
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_NEAR(got[ch][0], want[ch][0], 2e-3f) << "channel " << ch;
    EXPECT_NEAR(got[ch][1], want[ch][1], 2e-3f) << "channel " << ch;
  }
}

TEST_F(FieldAccessTest, FieldGradPointsIntoThePerson) {
  // A soft round body in the middle of a square field.
  const int n = 48;
  Image field(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      const float v = Smoothstep(0.4f, 0.1f, std::sqrt(dx * dx + dy * dy));
      field.Set(x, y, {v, v, v, 0.5f * v});
    }
  ASSERT_TRUE(BuildProbe("vec2 g = fieldGrad(A.xy, int(A.z)); fragColor = vec4(g, 0.0, 0.0);"));
  program.BindImage(kMaskUnit, field);
  std::vector<Vec4> a;
  for (int ch = 0; ch < 4; ++ch)
    for (int k = 0; k < 8; ++k) {
      const float ang = 0.785398f * k + 0.2f;
      a.push_back({0.5f + 0.25f * std::cos(ang), 0.5f + 0.25f * std::sin(ang), static_cast<float>(ch), 0});
    }
  const auto got = program.Eval(a);
  for (size_t i = 0; i < got.size(); ++i) {
    const float inX = 0.5f - a[i][0], inY = 0.5f - a[i][1];
    const float len = std::hypot(got[i][0], got[i][1]);
    ASSERT_GT(len, 0.1f) << "no slope at point " << i;
    const float cosAngle = (got[i][0] * inX + got[i][1] * inY) / (len * std::hypot(inX, inY));
    EXPECT_GT(cosAngle, 0.98f) << "channel " << a[i][2] << ", point " << i % 8;
  }
}

}  // namespace
}  // namespace vextest
