// Volume shading and studio lighting on hand-made mask fields: the cases where the
// shading must leave a look alone, the side the light comes from, the studio
// light of a flat body against a CPU version of its formulas, the tube and the
// shadow.
#include <algorithm>
#include <array>
#include <cmath>

#include "tests/gl/library/ComposedProgramHarness.h"

namespace vextest {
namespace {

struct V3 {
  float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normalize(V3 v) { return v * (1.0f / std::sqrt(Dot(v, v))); }
V3 Mix(V3 a, V3 b, float t) { return a * (1.0f - t) + b * t; }
float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
float Smoothstep(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3.0f - 2.0f * t);
}

// A field with the same value everywhere.
Image FlatField(Vec4 v) { return Image(8, 8, v); }

// A soft round body of radius about 0.25 in the middle of the frame.
Image DiscField() {
  const int n = 64;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float r = d < 0.25f ? 1.0f : 0.0f;
      img.Set(x, y, {r, Smoothstep(0.3f, 0.2f, d), Smoothstep(0.4f, 0.1f, d), 0.4f * r});
    }
  return img;
}

// The studio light of make3DPM on a flat, fully covered field (normal (0, 0, 1),
// no tube, no shadow) for an opaque straight colour c, as its formulas read.
V3 FlatStudio(V3 c, float relief, float velX, float velY) {
  const V3 N{0, 0, 1};
  const float cm = std::max(c.x, std::max(c.y, c.z));
  const V3 hueC = cm > 1e-3f ? c * (1.0f / cm) : V3{1, 1, 1};
  const float bx = 1.6f * velX, by = 1.6f * velY;
  const V3 Lk = Normalize({-0.45f - 0.5f * bx, 0.62f - 0.5f * by, 0.62f});
  const V3 Lr = Normalize({0.75f, 0.25f, -0.35f});
  const V3 Lf = Normalize({0.5f, -0.3f, 0.8f});
  const float dk = std::max(Dot(N, Lk), 0.0f);
  const float df = std::max(Dot(N, Lf), 0.0f);
  const float wrapR = Clamp01((Dot(N, Lr) + 0.55f) / 1.55f);
  const float fres = 0.0f;  // (1 - N.z)^2.5 of a flat surface
  const V3 Hk = Normalize(Lk + V3{0, 0, 1});
  const float nh = std::max(Dot(N, Hk), 0.0f);
  const float coat = std::pow(nh, 110.0f), broad = std::pow(nh, 14.0f);
  const float ao = 1.0f;  // wide mask 1
  const V3 light = V3{1.0f, 0.96f, 0.9f} * dk + V3{0.75f, 0.85f, 1.0f} * (0.28f * df) + V3{0.4f, 0.4f, 0.4f};
  V3 lit = c * light * ao + V3{1.0f, 0.97f, 0.92f} * (0.95f * coat + 0.18f * broad) +
           Mix(V3{0.65f, 0.8f, 1.0f}, hueC, 0.65f) * (fres * wrapR * 0.9f);
  lit = {1.0f - std::exp(-1.7f * lit.x), 1.0f - std::exp(-1.7f * lit.y), 1.0f - std::exp(-1.7f * lit.z)};
  const float Y = 0.299f * lit.x + 0.587f * lit.y + 0.114f * lit.z;
  lit = Mix(V3{Y, Y, Y}, lit, 1.18f);
  const V3 r = Mix(c, lit, Clamp01(1.1f * relief));
  return {Clamp01(r.x), Clamp01(r.y), Clamp01(r.z)};
}

// A mask field whose channels are planes: every finite difference is exact when
// the probe sits on a texel centre and its neighbours 2 texels away do too.
struct PlaneField {
  Vec4 c0, du, dv;  // value = c0 + du * u + dv * v, per channel
  Vec4 At(float u, float v) const {
    return {c0[0] + du[0] * u + dv[0] * v, c0[1] + du[1] * u + dv[1] * v, c0[2] + du[2] * u + dv[2] * v,
            c0[3] + du[3] * u + dv[3] * v};
  }
};
constexpr int kPlaneW = 64, kPlaneH = 16;
Image PlaneImage(const PlaneField& f) {
  Image img(kPlaneW, kPlaneH);
  for (int y = 0; y < kPlaneH; ++y)
    for (int x = 0; x < kPlaneW; ++x) img.Set(x, y, f.At((x + 0.5f) / kPlaneW, (y + 0.5f) / kPlaneH));
  return img;
}
// The probe: a texel centre well inside the field.
constexpr float kProbeU = 32.5f / kPlaneW, kProbeV = 8.5f / kPlaneH;

// The reads at +-2 texels as the lighting takes them: centre, right, left, up, down.
struct Reads {
  Vec4 c, r, l, u, d;
};
Reads ReadsAt(const PlaneField& f) {
  const float ex = 2.0f / kPlaneW, ey = 2.0f / kPlaneH;
  return {f.At(kProbeU, kProbeV), f.At(kProbeU + ex, kProbeV), f.At(kProbeU - ex, kProbeV),
          f.At(kProbeU, kProbeV + ey), f.At(kProbeU, kProbeV - ey)};
}
float Height(const Vec4& f) { return 0.65f * f[2] + 0.35f * f[1]; }
std::array<float, 2> GB(const Reads& s) { return {Height(s.r) - Height(s.l), Height(s.u) - Height(s.d)}; }
std::array<float, 2> GL(const Reads& s) {
  const float inside = s.c[0] >= 0.2f ? 1.0f : 0.0f;
  return {(s.r[3] - s.l[3]) * inside, (s.u[3] - s.d[3]) * inside};
}
std::array<float, 2> GM(const Reads& s) { return {s.r[0] - s.l[0], s.u[0] - s.d[0]}; }

// vol3D as its formulas read.
V3 Vol3DRef(V3 col, const PlaneField& f, float amt) {
  const Reads s = ReadsAt(f);
  const auto gB = GB(s), gL = GL(s), gM = GM(s);
  const V3 N = Normalize({-(7.0f * gB[0] + 1.2f * gM[0] + 1.8f * gL[0]), -(7.0f * gB[1] + 1.2f * gM[1] + 1.8f * gL[1]),
                          1.0f});
  const V3 Ld = Normalize({-0.45f, 0.55f, 0.7f});
  const V3 H = Normalize(Ld + V3{0, 0, 1});
  const float flatD = 0.3f + Ld.z, flatS = std::pow(H.z, 40.0f);
  const float dif = (0.3f + Clamp01(Dot(N, Ld))) / flatD;
  const float rim = std::pow(1.0f - Clamp01(N.z), 1.6f);
  const float spc = std::max(std::pow(Clamp01(Dot(N, H)), 40.0f) - flatS, 0.0f);
  const float ao = 0.55f + 0.45f * Smoothstep(0.0f, 0.6f, s.c[2]);
  const V3 lit = col * (dif * ao) + (col * 0.6f + V3{0.4f, 0.4f, 0.4f}) * (rim * 0.7f) + V3{1, 1, 1} * (0.55f * spc);
  return Mix(col, lit, amt * Smoothstep(0.02f, 0.25f, s.c[0] + 0.5f * s.c[1]));
}

// make3DPM without tube (edge 0) and shadow (0), as its formulas read, guarded
// like its result.
Vec4 StudioRef(const Vec4& fx, const PlaneField& f, float relief, float velX, float velY) {
  const Reads s = ReadsAt(f);
  const auto gB = GB(s), gL = GL(s);
  const V3 N = Normalize({-(7.5f * gB[0] + 2.2f * gL[0]) * relief, -(7.5f * gB[1] + 2.2f * gL[1]) * relief, 1.0f});
  const V3 c = fx[3] > 1e-4f ? V3{fx[0] / fx[3], fx[1] / fx[3], fx[2] / fx[3]} : V3{0, 0, 0};
  const float cm = std::max(c.x, std::max(c.y, c.z));
  const V3 hueC = cm > 1e-3f ? c * (1.0f / cm) : V3{1, 1, 1};
  const V3 Lk = Normalize({-0.45f - 0.5f * 1.6f * velX, 0.62f - 0.5f * 1.6f * velY, 0.62f});
  const V3 Lr = Normalize({0.75f, 0.25f, -0.35f});
  const V3 Lf = Normalize({0.5f, -0.3f, 0.8f});
  const float dk = std::max(Dot(N, Lk), 0.0f), df = std::max(Dot(N, Lf), 0.0f);
  const float wrapR = Clamp01((Dot(N, Lr) + 0.55f) / 1.55f);
  const float fres = std::pow(1.0f - std::max(N.z, 0.0f), 2.5f);
  const float nh = std::max(Dot(N, Normalize(Lk + V3{0, 0, 1})), 0.0f);
  const float coat = std::pow(nh, 110.0f), broad = std::pow(nh, 14.0f);
  const float ao = 0.55f + 0.45f * Smoothstep(0.45f, 0.92f, s.c[2]);
  const V3 light = V3{1.0f, 0.96f, 0.9f} * dk + V3{0.75f, 0.85f, 1.0f} * (0.28f * df) + V3{0.4f, 0.4f, 0.4f};
  V3 lit = c * light * ao + V3{1.0f, 0.97f, 0.92f} * (0.95f * coat + 0.18f * broad) +
           Mix(V3{0.65f, 0.8f, 1.0f}, hueC, 0.65f) * (fres * wrapR * 0.9f);
  lit = {1.0f - std::exp(-1.7f * lit.x), 1.0f - std::exp(-1.7f * lit.y), 1.0f - std::exp(-1.7f * lit.z)};
  const float Y = 0.299f * lit.x + 0.587f * lit.y + 0.114f * lit.z;
  lit = Mix(V3{Y, Y, Y}, lit, 1.18f);
  const V3 r = Mix(c, lit, Clamp01(1.1f * relief)) * fx[3];
  const float a = Clamp01(fx[3]);
  return {std::min(Clamp01(r.x), a), std::min(Clamp01(r.y), a), std::min(Clamp01(r.z), a), a};
}

// Inside the body: every channel slopes, in different directions. On the fringe:
// the crisp mask is below 0.2, so the picture's relief is left out, and the
// shading only partly applies.
const PlaneField kInside{{0.4f, 0.2f, 0.1f, 0.3f}, {0.5f, 0.4f, 0.4f, -0.2f}, {0.0f, 0.3f, 0.4f, 0.4f}};
const PlaneField kFringe{{0.05f, 0.05f, 0.02f, 0.0f}, {0.2f, 0.1f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.3f, 0.0f}};
// A luma edge inside the body, steep enough to turn the surface well away from
// the viewer (towards the rim light): 0.5 at the probe, 0.25 and 0.75 two texels
// away on either side. Only the probe's neighbourhood is ever read.
const PlaneField kEdge{{0.9f, 0.8f, 0.7f, 5.625f}, {0.0f, 0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 0.0f, -2.0f}};
// Luma slopes that turn the surface to face a half vector, where the highlights
// are at their brightest: vol3D's nearly (so that the sharpness of its peak
// shows), and at relief 0.9 and at rest make3DPM's exactly.
const PlaneField kVolumeHighlight{{0.9f, 0.8f, 0.7f, 0.5f - 1.89f * kProbeU + 0.576f * kProbeV},
                                  {0.0f, 0.0f, 0.0f, 1.89f},
                                  {0.0f, 0.0f, 0.0f, -0.576f}};
const PlaneField kHighlight{{0.9f, 0.8f, 0.7f, 0.5f - 2.265f * kProbeU + 0.78f * kProbeV},
                            {0.0f, 0.0f, 0.0f, 2.265f},
                            {0.0f, 0.0f, 0.0f, -0.78f}};

using VolumeLightingTest = ComposedProgramTest;

TEST_F(VolumeLightingTest, Vol3DAtOrBelowItsThresholdReturnsItsInputExactly) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(vol3D(A.rgb, B.xy, A.a), 0.0);"));
  program.BindImage(kMaskUnit, DiscField());
  // Points on the body's outline, where shading changes the most.
  const std::vector<Vec4> at = {{0.5f - 0.24f, 0.5f, 0, 0}, {0.5f, 0.5f + 0.24f, 0, 0}, {0.67f, 0.33f, 0, 0}};
  std::vector<Vec4> a, b;
  for (float amt : {0.001f, 0.0f, -1.0f, 1.0f})
    for (const auto& p : at) {
      a.push_back({0.5f, 0.3f, 0.7f, amt});
      b.push_back(p);
    }
  const auto got = program.Eval(a, b);
  for (size_t i = 0; i < got.size(); ++i) {
    if (a[i][3] <= 0.001f) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(got[i][c], a[i][c]) << "amount " << a[i][3] << ", case " << i;
    } else {
      const float change = std::fabs(got[i][0] - 0.5f) + std::fabs(got[i][1] - 0.3f) + std::fabs(got[i][2] - 0.7f);
      EXPECT_GT(change, 0.01f) << "full amount shades the outline, case " << i;
    }
  }
}

TEST_F(VolumeLightingTest, Vol3DLeavesFlatAndEmptyFieldsAlone) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(vol3D(A.rgb, B.xy, 1.0), 0.0);"));
  const std::vector<Vec4> colours = {{0.5f, 0.5f, 0.5f, 0}, {0.9f, 0.1f, 0.3f, 0}, {0.0f, 1.0f, 0.2f, 0}};
  const std::vector<Vec4> at = {{0.1f, 0.1f, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.93f, 0.71f, 0, 0}};
  std::vector<Vec4> a, b;
  for (const auto& c : colours)
    for (const auto& p : at) {
      a.push_back(c);
      b.push_back(p);
    }
  struct Fixture {
    const char* what;
    Image field;
  };
  // "Full Frame": every mask channel 1, the surface flat. Empty: no person, where
  // the occlusion term alone would darken the colour were the shading not faded out.
  const Fixture fixtures[] = {{"full frame", FlatField({1, 1, 1, 0.4f})}, {"no person", FlatField({0, 0, 0, 0})}};
  for (const auto& f : fixtures) {
    program.BindImage(kMaskUnit, f.field);
    const auto got = program.Eval(a, b);
    for (size_t i = 0; i < got.size(); ++i)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], a[i][c], 1e-5f) << f.what << ", case " << i;
  }
}

TEST_F(VolumeLightingTest, Vol3DLightsTheUpperLeftOfABodyMoreThanTheLowerRight) {
  ASSERT_TRUE(BuildProbe("fragColor = vol3DPM(A, B.xy, 1.0);"));
  program.BindImage(kMaskUnit, DiscField());
  const float d = 0.21f * 0.70710678f;
  const Vec4 grey{0.25f, 0.25f, 0.25f, 0.5f};  // premultiplied grey 0.5
  const auto got = program.Eval({grey, grey, {0.3f, 0.3f, 0.3f, 0.0f}}, {{0.5f - d, 0.5f + d, 0, 0},
                                                                         {0.5f + d, 0.5f - d, 0, 0},
                                                                         {0.5f - d, 0.5f + d, 0, 0}});
  EXPECT_GT(got[0][0], got[1][0] + 0.05f) << "key light from the upper left";
  EXPECT_EQ(got[0][3], 0.5f) << "coverage unchanged";
  EXPECT_EQ(got[1][3], 0.5f) << "coverage unchanged";
  for (int c = 0; c < 4; ++c) EXPECT_EQ(got[2][c], 0.0f) << "transparent input has no colour to shade";
}

TEST_F(VolumeLightingTest, Make3DPMLightsAFlatBodyAsTheStudioFormulasSay) {
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, uv, 0.9, 0.6, 0.7);"));
  program.BindImage(kMaskUnit, FlatField({1, 1, 1, 0.5f}));
  struct Case {
    const char* what;
    V3 colour;
    float velX, velY;
  };
  const Case cases[] = {
      {"grey at rest", {0.5f, 0.5f, 0.5f}, 0, 0},
      {"orange at rest", {0.9f, 0.4f, 0.1f}, 0, 0},
      {"grey moving right", {0.5f, 0.5f, 0.5f}, 1.0f, 0},
      {"grey moving down", {0.5f, 0.5f, 0.5f}, 0, -0.5f},
  };
  for (const auto& c : cases) {
    program.BindImage(kPhysUnit, FlatField({c.velX, c.velY, 0, 0}));
    const auto got = program.Eval({{c.colour.x, c.colour.y, c.colour.z, 1.0f}});
    const V3 want = FlatStudio(c.colour, 0.9f, c.velX, c.velY);
    EXPECT_NEAR(got[0][0], want.x, 2e-3f) << c.what;
    EXPECT_NEAR(got[0][1], want.y, 2e-3f) << c.what;
    EXPECT_NEAR(got[0][2], want.z, 2e-3f) << c.what;
    EXPECT_NEAR(got[0][3], 1.0f, 1e-6f) << c.what;
    if (std::string(c.what) == "grey at rest") {
      // Unlike vol3D, the studio light brightens a flat surface.
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[0][ch], 0.66f, 0.01f);
    }
    if (std::string(c.what) == "grey moving right") {
      // The key light swings away from the viewer's axis: less light on a flat face.
      EXPECT_LT(want.x, FlatStudio(c.colour, 0.9f, 0, 0).x);
    }
  }
}

TEST_F(VolumeLightingTest, Make3DPMShadowIsBlackAtMostPointNineAndOnlyWhereUncovered) {
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, uv, 0.9, 0.6, B.x);"));
  program.BindImage(kMaskUnit, FlatField({1, 1, 1, 0}));  // body all around: both shadows full
  const auto got = program.Eval(
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 1.0f}},
      {{0.5f, 0, 0, 0}, {1.0f, 0, 0, 0}, {3.0f, 0, 0, 0}, {0.0f, 0, 0, 0}, {3.0f, 0, 0, 0}});
  const float wantAlpha[] = {0.45f, 0.9f, 0.9f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[i][3], wantAlpha[i], 1e-4f) << "shadow amount case " << i;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(got[i][c], 0.0f) << "shadow is black, case " << i;
  }
  EXPECT_NEAR(got[4][3], 1.0f, 1e-6f) << "an opaque look takes no shadow";

  program.BindImage(kMaskUnit, FlatField({0, 0, 0, 0}));
  const auto none = program.Eval({{0, 0, 0, 0}}, {{1.0f, 0, 0, 0}});
  EXPECT_EQ(none[0][3], 0.0f) << "no body, no shadow";
}

TEST_F(VolumeLightingTest, RimTube3FollowsItsContourAndDrawsNothingWithoutWidth) {
  // No lumps, so a flat field gives the tube's flat-normal colour exactly.
  ASSERT_TRUE(BuildProbe(
      "fragColor = rimTube3(uv, A.x, vec3(0.1, 0.2, 0.3), vec3(0.5, 0.6, 0.7), vec3(1.0), 0.5, A.y, 0.0);"));
  struct Case {
    const char* what;
    float wide, width, inset;
    bool drawn;
  };
  const Case cases[] = {
      {"width 0", 0.5f, 0.0f, 0.0f, false},           {"width 0.001", 0.5f, 0.001f, 0.0f, false},
      {"on contour 0.5", 0.5f, 0.5f, 0.0f, true},     {"half a width off", 0.56f, 0.5f, 0.0f, true},
      {"a full width off", 0.63f, 0.5f, 0.0f, false}, {"inset moves the contour", 0.7f, 0.5f, 1.0f, true},
      {"inset leaves 0.5", 0.5f, 0.5f, 1.0f, false},
  };
  // The flat-normal colour: N = (0, 0, 1).
  const V3 Lt = Normalize({-0.4f, 0.6f, 0.7f});
  const float df = Lt.z;
  const float sp = std::pow(Lt.z, 20.0f + 60.0f * 0.5f);  // reflect(-Lt, N).z = Lt.z
  const V3 flat = Mix(V3{0.1f, 0.2f, 0.3f}, V3{0.5f, 0.6f, 0.7f}, df) * (0.45f + 0.7f * df) +
                  V3{1, 1, 1} * (sp * (0.4f + 0.5f));
  for (const auto& c : cases) {
    program.BindImage(kMaskUnit, FlatField({1, 1, c.wide, 0}));
    const auto got = program.Eval({{c.width, c.inset, 0, 0}});
    if (!c.drawn) {
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(got[0][ch], 0.0f) << c.what;
      continue;
    }
    const float hw = 0.05f + 0.14f * c.width, cb = 0.5f + 0.2f * c.inset;
    const float al = Smoothstep(0.0f, 0.15f, 1.0f - std::fabs(c.wide - cb) / hw);
    EXPECT_NEAR(got[0][3], al, 1e-4f) << c.what;
    EXPECT_NEAR(got[0][0], flat.x * al, 1e-3f) << c.what;
    EXPECT_NEAR(got[0][1], flat.y * al, 1e-3f) << c.what;
    EXPECT_NEAR(got[0][2], flat.z * al, 1e-3f) << c.what;
  }
}

TEST_F(VolumeLightingTest, Make3DPMTubeTakesTheLooksColourOrTheInputsOrGrey) {
  // The wide mask on the tube's contour at full Studio_3D (0.5 + 0.2 * 0.35).
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, uv, 0.9, 0.6, 0.0);"));
  program.BindImage(kMaskUnit, FlatField({1, 1, 0.57f, 0}));
  struct Case {
    const char* what;
    Vec4 look, input;
  };
  const Case cases[] = {
      {"transparent look over red input", {0, 0, 0, 0}, {1, 0, 0, 1}},
      {"transparent look over transparent input", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"opaque green look over red input", {0, 1, 0, 1}, {1, 0, 0, 1}},
  };
  std::vector<Vec4> got;
  for (const auto& c : cases) {
    program.BindImage(kInputUnit, FlatField(c.input));
    got.push_back(program.Eval({c.look})[0]);
  }
  for (size_t i = 0; i < got.size(); ++i) EXPECT_GT(got[i][3], 0.9f) << cases[i].what << ": the tube covers";
  EXPECT_GT(got[0][0], 2.0f * got[0][1]) << cases[0].what;
  EXPECT_NEAR(got[1][0], got[1][1], 1e-3f) << cases[1].what;
  EXPECT_NEAR(got[1][1], got[1][2], 1e-3f) << cases[1].what;
  EXPECT_GT(got[2][1], 2.0f * got[2][0]) << cases[2].what;
}

TEST_F(VolumeLightingTest, Make3DPMReliefTurnsTheBodyTowardsTheKeyLightInProportionToRelief) {
  // No tube and no shadow: only the relief lighting acts.
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, B.xy, B.z, 0.0, 0.0);"));
  program.BindImage(kMaskUnit, DiscField());
  const float d = 0.21f * 0.70710678f;
  const Vec4 upperLeft{0.5f - d, 0.5f + d, 0, 0}, lowerRight{0.5f + d, 0.5f - d, 0, 0};
  const Vec4 grey{0.5f, 0.5f, 0.5f, 1.0f}, orange{0.45f, 0.2f, 0.05f, 0.5f};
  auto with = [](Vec4 at, float relief) { return Vec4{at[0], at[1], relief, 0}; };
  const std::vector<Vec4> looks = {grey, grey, grey, grey, orange};
  const auto got = program.Eval(looks, {with(upperLeft, 0.9f), with(lowerRight, 0.9f), with(upperLeft, 0.0f),
                                        with(lowerRight, 0.0f), with(upperLeft, 0.0f)});
  // The key light comes from the upper left: the slope that faces it is brighter.
  EXPECT_GT(got[0][0], got[1][0] + 0.1f) << "relief 0.9";
  // Without relief the lit colour has no weight and the look passes unchanged.
  for (int i = 2; i < 5; ++i)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[i][c], looks[i][c], 1e-6f) << "relief 0, case " << i;
}

TEST_F(VolumeLightingTest, Make3DPMTubeTintIsTakenALittleInsideTheOutline) {
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, B.xy, 0.9, 0.6, 0.0);"));
  // The wide mask rises to the right, through the tube's contour 0.57 at x = 0.5:
  // the body lies to the right of the probe point.
  Image field(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) {
      const float b = std::min(std::max(0.57f + 2.0f * ((x + 0.5f) / 64 - 0.5f), 0.0f), 1.0f);
      field.Set(x, y, {1, 1, b, 0});
    }
  program.BindImage(kMaskUnit, field);
  // The input is blue on the outline and outside it, red from 0.0075 inside on:
  // only a read 0.015 towards the body sees red.
  Image input(400, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 400; ++x) input.Set(x, y, (x + 0.5f) / 400 >= 0.5075f ? Vec4{1, 0, 0, 1} : Vec4{0, 0, 1, 1});
  program.BindImage(kInputUnit, input);

  const Vec4 at{0.5f, 0.5f, 0, 0};
  struct Case {
    const char* what;
    Vec4 look;
    int strong, weak;  // the channel that must dominate, and one that must not
  };
  const Case cases[] = {
      {"transparent look: the input's colour inside", {0, 0, 0, 0}, 0, 2},
      {"faint green look (coverage 0.2): still the input's", {0, 0.2f, 0, 0.2f}, 0, 1},
      {"green look at coverage 0.3: its own colour", {0, 0.3f, 0, 0.3f}, 1, 0},
  };
  std::vector<Vec4> looks, where;
  for (const auto& c : cases) {
    looks.push_back(c.look);
    where.push_back(at);
  }
  const auto got = program.Eval(looks, where);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_GT(got[i][3], 0.99f) << cases[i].what << ": the tube covers";
    EXPECT_GT(got[i][cases[i].strong], 3.0f * got[i][cases[i].weak]) << cases[i].what;
  }
}

TEST_F(VolumeLightingTest, Vol3DShadesASlopeAsItsFormulasSay) {
  ASSERT_TRUE(BuildProbe("fragColor = vec4(vol3D(A.rgb, B.xy, A.a), 0.0);"));
  const Vec4 at{kProbeU, kProbeV, 0, 0};
  const std::vector<Vec4> cases = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.2f, 0.4f, 1.0f}, {0.9f, 0.2f, 0.4f, 0.5f},
                                   {0.1f, 0.8f, 0.3f, 0.7f}};
  const std::pair<const char*, const PlaneField*> fields[] = {
      {"inside", &kInside}, {"fringe", &kFringe}, {"luma edge", &kEdge}, {"highlight", &kVolumeHighlight}};
  for (const auto& f : fields) {
    program.BindImage(kMaskUnit, PlaneImage(*f.second));
    const auto got = program.Eval(cases, std::vector<Vec4>(cases.size(), at));
    float most = 0.0f;
    for (size_t i = 0; i < cases.size(); ++i) {
      const V3 want = Vol3DRef({cases[i][0], cases[i][1], cases[i][2]}, *f.second, cases[i][3]);
      EXPECT_NEAR(got[i][0], want.x, 5e-4f) << f.first << ", case " << i;
      EXPECT_NEAR(got[i][1], want.y, 5e-4f) << f.first << ", case " << i;
      EXPECT_NEAR(got[i][2], want.z, 5e-4f) << f.first << ", case " << i;
      most = std::max(most, std::fabs(want.x - cases[i][0]) + std::fabs(want.y - cases[i][1]));
    }
    EXPECT_GT(most, 0.01f) << f.first << ": the slope must shade";
  }
}

TEST_F(VolumeLightingTest, Make3DPMLightsASlopeAsTheStudioFormulasSay) {
  ASSERT_TRUE(BuildProbe("fragColor = make3DPM(A, B.xy, B.z, 0.0, 0.0);"));
  struct Case {
    Vec4 look;
    float relief, velX, velY;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f, 1.0f}, 0.9f, 0.0f, 0.0f},   {{0.9f, 0.4f, 0.1f, 1.0f}, 0.9f, 0.0f, 0.0f},
      {{0.3f, 0.15f, 0.05f, 0.5f}, 0.9f, 0.0f, 0.0f}, {{0.2f, 0.1f, 0.6f, 1.0f}, 0.5f, 0.0f, 0.0f},
      {{0.5f, 0.5f, 0.5f, 1.0f}, 0.9f, 0.4f, -0.3f},  {{0.1f, 0.7f, 0.3f, 0.8f}, 0.7f, -0.5f, 0.6f},
  };
  std::vector<Vec4> looks, where;
  for (const auto& c : cases) {
    looks.push_back(c.look);
    where.push_back({kProbeU, kProbeV, c.relief, 0});
  }
  const std::pair<const char*, const PlaneField*> fields[] = {
      {"inside", &kInside}, {"fringe", &kFringe}, {"luma edge", &kEdge}, {"highlight", &kHighlight}};
  for (const auto& f : fields) {
    program.BindImage(kMaskUnit, PlaneImage(*f.second));
    std::vector<Vec4> got;
    for (const auto& c : cases) {
      program.BindImage(kPhysUnit, FlatField({c.velX, c.velY, 0, 0}));
      got.push_back(program.Eval(looks, where)[got.size()]);
    }
    for (size_t i = 0; i < got.size(); ++i) {
      const Vec4 want = StudioRef(cases[i].look, *f.second, cases[i].relief, cases[i].velX, cases[i].velY);
      for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(got[i][ch], want[ch], 5e-4f) << f.first << ", case " << i << ", channel " << ch;
    }
  }
}

TEST_F(VolumeLightingTest, RimTube3TurnsItsSurfaceAcrossTheContour) {
  // No lumps, so the tube's shape comes from the wide mask alone.
  ASSERT_TRUE(BuildProbe(
      "fragColor = rimTube3(B.xy, 0.5, vec3(0.1, 0.2, 0.3), vec3(0.5, 0.6, 0.7), vec3(1.0, 0.9, 0.8), A.x, 0.0, 0.0);"));
  struct Case {
    const char* what;
    float atProbe, du, dv, gloss;
  };
  const Case cases[] = {
      {"off the contour, sloping both ways", 0.53f, 2.0f, -0.3f, 0.5f},
      {"on the contour, sloping along x", 0.5f, 1.5f, 0.0f, 0.9f},
      {"inside the contour, gently", 0.46f, -0.4f, 0.6f, 0.2f},
  };
  const V3 Lt = Normalize({-0.4f, 0.6f, 0.7f});
  for (const auto& c : cases) {
    const PlaneField f{{0, 0, c.atProbe - c.du * kProbeU - c.dv * kProbeV, 0}, {0, 0, c.du, 0}, {0, 0, c.dv, 0}};
    program.BindImage(kMaskUnit, PlaneImage(f));
    const Vec4 got = program.Eval({{c.gloss, 0, 0, 0}}, {{kProbeU, kProbeV, 0, 0}})[0];

    const float hw = 0.05f + 0.14f * 0.5f, cb = 0.5f;
    const float ex = 1.5f / kPlaneW, ey = 1.5f / kPlaneH;
    const float b = f.At(kProbeU, kProbeV)[2];
    const float w = 1.0f - std::fabs(b - cb) / hw;
    const float wx = std::fabs(f.At(kProbeU + ex, kProbeV)[2] - cb) - std::fabs(f.At(kProbeU - ex, kProbeV)[2] - cb);
    const float wy = std::fabs(f.At(kProbeU, kProbeV + ey)[2] - cb) - std::fabs(f.At(kProbeU, kProbeV - ey)[2] - cb);
    const float prof = std::sqrt(Clamp01(w));
    const float k = 5.0f / hw / std::max(prof, 0.2f);
    const V3 N = Normalize({wx * k, wy * k, 1.0f});
    const float df = std::max(Dot(N, Lt), 0.0f);
    const V3 refl = Lt * -1.0f + N * (2.0f * Dot(N, Lt));  // reflect(-Lt, N)
    const float sp = std::pow(std::max(refl.z, 0.0f), 20.0f + 60.0f * c.gloss);
    const float fr = (1.0f - N.z) * (1.0f - N.z);
    const V3 c0{0.1f, 0.2f, 0.3f}, c1{0.5f, 0.6f, 0.7f};
    const V3 col = Mix(c0, c1, df) * (0.45f + 0.7f * df) + V3{1.0f, 0.9f, 0.8f} * (sp * (0.4f + c.gloss)) + c1 * (fr * 0.35f);
    const float al = Smoothstep(0.0f, 0.15f, w);
    ASSERT_GT(al, 0.0f) << c.what;
    EXPECT_NEAR(got[3], al, 1e-4f) << c.what;
    EXPECT_NEAR(got[0], col.x * al, 5e-4f) << c.what;
    EXPECT_NEAR(got[1], col.y * al, 5e-4f) << c.what;
    EXPECT_NEAR(got[2], col.z * al, 5e-4f) << c.what;
  }
}

}  // namespace
}  // namespace vextest
