// The composite program, drawn after the tile pass as the step draws it: pieces in
// front of and behind the look, glow of self-lit materials, the shapes' sizes and
// places, the contact shadow, and a valid premultiplied result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/gl/debris/DebrisRig.h"
#include "tests/support/GLTestContext.h"

namespace {

using debristest::kAspect;
using debristest::Piece;
using debristest::Pieces;

constexpr int kW = 160, kH = 90;
using Rgba = std::array<float, 4>;

class DebrisCompositeTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ASSERT_TRUE(rig.Init());
    ASSERT_TRUE(state.Create());
    ASSERT_TRUE(out.Create(kW, kH, GL_RGBA32F));
    SetAtlas({0.8f, 0.3f, 0.2f, 1.0f});
  }
  void TearDown() override {
    rig.Release();
    state.Release();
    out.Release();
    if (look) glDeleteTextures(1, &look);
    if (atlas) glDeleteTextures(1, &atlas);
  }

  void SetLook(const debristest::TexelFn& fn) {
    if (look) glDeleteTextures(1, &look);
    look = debristest::MakeByteTexture(kW, kH, fn);
  }
  void SetLook(Rgba c) {
    SetLook([c](float, float) { return c; });
  }
  void SetAtlas(Rgba c) {
    if (atlas) glDeleteTextures(1, &atlas);
    atlas = debristest::MakeByteTexture(384, 256, [c](float, float) { return c; });
  }

  // Draws with the composite uniforms of a material row; returns RGBA floats.
  std::vector<float> Draw(const vex::Material& m, const Pieces& pieces, float ptime = 0.0f) {
    state.Upload(pieces);
    debristest::CompositeUniforms u;
    u.ptime = ptime;
    u.mat = m;
    const GLint viewport[4] = {0, 0, kW, kH};
    rig.Draw(out.fbo, viewport, look, atlas, state, u);
    return out.ReadFloat();
  }

  static Rgba At(const std::vector<float>& img, int x, int y) {
    const size_t o = (static_cast<size_t>(y) * kW + x) * 4;
    return {img[o], img[o + 1], img[o + 2], img[o + 3]};
  }
  // The pixel under a frame position.
  static Rgba AtUV(const std::vector<float>& img, float u, float v) {
    return At(img, std::clamp(static_cast<int>(u * kW), 0, kW - 1), std::clamp(static_cast<int>(v * kH), 0, kH - 1));
  }

  // A live piece at rest, fully alive, at the body's plane.
  static Piece At(float x, float y, float size, float z = 0.0f) {
    Piece p;
    p.posX = x;
    p.posY = y;
    p.life = 1.0f;
    p.size = size;
    p.z = z;
    return p;
  }

  static void ExpectValidPremultiplied(const std::vector<float>& img) {
    for (size_t i = 0; i < img.size(); i += 4) {
      ASSERT_TRUE(std::isfinite(img[i]) && std::isfinite(img[i + 1]) && std::isfinite(img[i + 2]) &&
                  std::isfinite(img[i + 3]));
      ASSERT_GE(img[i + 3], 0.0f);
      ASSERT_LE(img[i + 3], 1.0f);
      for (int c = 0; c < 3; ++c) {
        ASSERT_GE(img[i + c], 0.0f);
        ASSERT_LE(img[i + c], img[i + 3] + 1e-6f);
      }
    }
  }

  debristest::CompositeRig rig;
  GLuint look = 0;
  GLuint atlas = 0;
  debristest::StateSet state;
  vextest::Target out;
};

TEST_F(DebrisCompositeTest, WithoutLivePiecesTheOutputIsTheLookAsValidPremultipliedColour) {
  // A look with valid texels and some whose colour exceeds their alpha.
  SetLook([](float u, float v) {
    return u < 0.5f ? Rgba{0.3f * v, 0.2f, 0.1f, 0.6f} : Rgba{0.9f, 0.5f * u, 0.7f, 0.4f};
  });
  // Dead pieces everywhere, including on the floor strip where shadows would fall.
  Pieces pieces(debristest::kPieces);
  for (int i = 0; i < debristest::kPieces; ++i) {
    pieces[i] = At((i % 12 + 0.5f) / 12.0f, (i / 12 + 0.1f) / 8.0f, 0.05f);
    pieces[i].life = i % 2 ? 0.0f : -0.3f;
  }
  std::vector<uint8_t> lookBytes = vextest::ReadTextureRGBA8(look, kW, kH);
  for (int row = 0; row < vex::kMaterialRows; ++row) {
    SCOPED_TRACE(row);
    const std::vector<float> img = Draw(vex::kMaterials[row].constants, pieces);
    for (size_t i = 0; i < img.size(); i += 4) {
      const float a = lookBytes[i + 3] / 255.0f;
      ASSERT_NEAR(img[i + 3], a, 1e-5) << i / 4;
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(img[i + c], std::min(lookBytes[i + c] / 255.0f, a), 1e-5) << i / 4;
    }
  }
}

TEST_F(DebrisCompositeTest, PiecesTowardsTheCameraLieOverTheLookOthersBehindIt) {
  SetLook(Rgba{0, 0, 1, 1});  // opaque blue
  const struct {
    float z;
    bool visible;
  } rows[] = {{-0.2f, true}, {-0.06f, true}, {-0.04f, false}, {0.0f, false}, {0.5f, false}};
  for (int shapeRow : {8 /* Sand Dust */, 1 /* Solid */}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "row " << shapeRow << " z " << row.z);
      Pieces pieces(debristest::kPieces);
      pieces[7] = At(0.5f, 0.5f, 0.08f, row.z);
      const std::vector<float> img = Draw(vex::kMaterials[shapeRow].constants, pieces);
      ExpectValidPremultiplied(img);
      const Rgba centre = AtUV(img, 0.5f, 0.5f);
      if (row.visible) {
        EXPECT_GT(centre[0], 0.1f);  // the piece's warm colour over the blue
        EXPECT_LT(centre[2], 0.9f);
      } else {
        for (size_t i = 0; i < img.size(); i += 4) {
          ASSERT_NEAR(img[i], 0.0f, 1e-6);
          ASSERT_NEAR(img[i + 2], 1.0f, 1e-6);
          ASSERT_NEAR(img[i + 3], 1.0f, 1e-6);
        }
      }
    }
  }
}

TEST_F(DebrisCompositeTest, SelfLitMaterialsAddGlow) {
  // Light and Sparks are pure glow: over a transparent look the glow layer's alpha
  // is its brightest channel.
  for (int row : {6 /* Light */, 7 /* Sparks */}) {
    SCOPED_TRACE(row);
    SetLook(Rgba{0, 0, 0, 0});
    Pieces pieces(debristest::kPieces);
    pieces[3] = At(0.5f, 0.5f, 0.06f, -0.2f);
    pieces[4] = At(0.3f, 0.5f, 0.06f, 0.0f);
    const std::vector<float> img = Draw(vex::kMaterials[row].constants, pieces);
    ExpectValidPremultiplied(img);
    float brightest = 0.0f;
    for (size_t i = 0; i < img.size(); i += 4) {
      const float maxRgb = std::max({img[i], img[i + 1], img[i + 2]});
      ASSERT_NEAR(img[i + 3], maxRgb, 1e-4) << i / 4;
      brightest = std::max(brightest, img[i + 3]);
    }
    EXPECT_GT(brightest, 0.5f);

    // Over an opaque dark look, the glow in front brightens it.
    SetLook(Rgba{0.1f, 0.1f, 0.1f, 1});
    const std::vector<float> lit = Draw(vex::kMaterials[row].constants, pieces);
    ExpectValidPremultiplied(lit);
    const Rgba centre = AtUV(lit, 0.5f, 0.5f);
    EXPECT_GT(std::max({centre[0], centre[1], centre[2]}), 0.3f);
  }

  // A solid piece of a dark colour in front of the same look darkens it instead.
  SetAtlas({0, 0, 0, 1});
  Pieces pieces(debristest::kPieces);
  pieces[3] = At(0.5f, 0.5f, 0.06f, -0.2f);
  const Rgba centre = AtUV(Draw(vex::kMaterials[8].constants, pieces), 0.5f, 0.5f);
  EXPECT_LT(std::max({centre[0], centre[1], centre[2]}), 0.1f);
}

// The extent of what a piece covers, in units of its size, measured from the place
// it should be drawn at.
struct Extent {
  float left, right, down, up;
};

Extent Measure(const std::vector<float>& img, float threshold, double cx, double cy, double size) {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (img[(static_cast<size_t>(y) * kW + x) * 4 + 3] <= threshold) continue;
      const double px = (x + 0.5) / kW * kAspect, py = (y + 0.5) / kH;
      minX = std::min(minX, px);
      maxX = std::max(maxX, px);
      minY = std::min(minY, py);
      maxY = std::max(maxY, py);
    }
  return {static_cast<float>((cx - minX) / size), static_cast<float>((maxX - cx) / size),
          static_cast<float>((cy - minY) / size), static_cast<float>((maxY - cy) / size)};
}

TEST_F(DebrisCompositeTest, EachShapeDrawsAPieceOfTheExpectedSizeAtItsPlace) {
  SetLook(Rgba{0, 0, 0, 0});
  // Large enough to measure, and its centre lies well inside a grid cell of its
  // own size, so the snapping of the pixel shape is not decided by rounding.
  const float size = 0.2f;
  const double cx = 0.5 * kAspect, cy = 0.5;
  const double px = 1.0 / kH / size;  // one pixel, in units of the size
  // Ranges of each side's extent (in sizes) from the formulas of each shape with the
  // piece at rest, upright and fully alive.
  const struct {
    int row;
    const char* name;
    float threshold;
    float lo[4], hi[4];  // left, right, down, up
  } rows[] = {
      {0, "shard", 0.5f, {0.45f, 0.45f, 0.45f, 0.45f}, {0.95f, 0.95f, 0.95f, 0.95f}},
      {1, "polygon", 0.5f, {0.38f, 0.38f, 0.38f, 0.38f}, {0.83f, 0.83f, 0.83f, 0.83f}},
      {2, "leaf", 0.5f, {0.35f, 0.35f, 0.9f, 0.9f}, {0.42f, 0.42f, 1.0f, 1.0f}},
      {3, "water droplet", 0.4f, {0.85f, 0.85f, 0.85f, 0.85f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {4, "viscous droplet", 0.4f, {0.85f, 0.85f, 0.85f, 0.85f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {5, "cloud", 0.05f, {0.3f, 0.3f, 0.3f, 0.3f}, {1.7f, 1.7f, 1.7f, 1.7f}},
      {6, "light", 0.25f, {0.2f, 0.2f, 0.2f, 0.2f}, {1.7f, 1.7f, 1.7f, 1.7f}},
      {7, "spark", 0.3f, {0.25f, 0.25f, 0.55f, 0.1f}, {0.6f, 0.6f, 0.95f, 0.3f}},
      {8, "grain", 0.5f, {0.8f, 0.8f, 0.8f, 0.8f}, {0.9f, 0.9f, 0.9f, 0.9f}},
      {9, "pixel", 0.5f, {0.65f, 0.65f, 0.65f, 0.65f}, {0.75f, 0.75f, 0.75f, 0.75f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const vex::Material& m = vex::kMaterials[row.row].constants;
    Pieces pieces(debristest::kPieces);
    pieces[5] = At(0.5f, 0.5f, size);
    double wantX = cx, wantY = cy;
    if (m.mQuant > 0.5f) {  // snapped to a grid of the piece's own size
      wantX = (std::floor(cx / size) + 0.5) * size;
      wantY = (std::floor(cy / size) + 0.5) * size;
    }
    // A blinking pixel is missing at some moments: take the first moment it shows.
    std::vector<float> img;
    for (int tick = 0; tick < 20; ++tick) {
      img = Draw(m, pieces, tick / 15.0f + 0.01f);
      if (*std::max_element(img.begin(), img.end()) > 0.0f) break;
    }
    ExpectValidPremultiplied(img);
    const Extent e = Measure(img, row.threshold, wantX, wantY, size);
    const float got[4] = {e.left, e.right, e.down, e.up};
    const char* side[4] = {"left", "right", "down", "up"};
    for (int s = 0; s < 4; ++s) {
      EXPECT_GE(got[s], row.lo[s] - px) << side[s];
      EXPECT_LE(got[s], row.hi[s] + px) << side[s];
    }
  }
}

TEST_F(DebrisCompositeTest, ContactShadowFallsOnlyOnTheFloorStrip) {
  SetLook(Rgba{0, 0, 0, 0});
  Pieces pieces(debristest::kPieces);
  pieces[0] = At(0.5f, 0.06f, 0.03f);
  const std::vector<float> img = Draw(vex::kMaterials[8].constants, pieces);
  ExpectValidPremultiplied(img);
  // Beside the piece, on the floor: a black shadow.
  const Rgba beside = AtUV(img, 0.5f + 0.04f / kAspect, 0.03f);
  EXPECT_GT(beside[3], 0.05f);
  EXPECT_EQ(beside[0], 0.0f);
  // Above the strip: nothing beside the piece.
  EXPECT_EQ(AtUV(img, 0.5f + 0.04f / kAspect, 0.1f)[3], 0.0f);
}

double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
double Byte(float v) { return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0; }

// The pixel that lies exactly on the centre of the only live piece, worked out from
// the formulas step by step: light from the key, the surroundings and the floor, the
// specular of shiny pieces, variety, the end-of-life blob, depth and fade, layers.
// The grain and the polygon are flat there (coverage 1, no edge).
TEST_F(DebrisCompositeTest, APieceIsLitFadedAndLayeredByTheFormulas) {
  const Rgba atlasColour{0.8f, 0.3f, 0.2f, 1.0f};
  SetAtlas(atlasColour);
  const int px = 80, py = 9;  // above the floor strip, so no contact shadow
  const double u = (px + 0.5) / kW, v = (py + 0.5) / kH;
  const double Lk[3] = {-0.4472, 0.6202, 0.6202};
  const struct {
    const char* name;
    int row;  // 8: Sand Dust grain (matt), 1: Solid polygon (shiny)
    float life, z, ang, tilt, sd;
    Rgba look;  // premultiplied
  } rows[] = {
      {"grain behind a half-transparent look", 8, 1.0f, 0.0f, 0.0f, 0.0f, 13.7f, {0.1f, 0.15f, 0.05f, 0.5f}},
      {"grain in front, back face, late in life", 8, 0.3f, -0.3f, 0.7f, 2.5f, 40.2f, {0.1f, 0.15f, 0.05f, 0.5f}},
      {"grain far behind, late in life, no surroundings", 8, 0.4f, 2.0f, 0.0f, 0.4f, 3.3f, {0, 0, 0, 0}},
      {"grain nearly dead", 8, 0.1f, 0.0f, 0.0f, 0.0f, 21.9f, {0, 0, 0, 0}},
      {"polygon turned towards the highlight", 1, 1.0f, -0.2f, 2.196f, 0.4467f, 7.1f, {0.1f, 0.15f, 0.05f, 0.5f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetLook(row.look);
    const double persp = 2.0 / std::max(2.0 + row.z, 0.35);
    const double cx = 0.5 * kAspect, cy = 0.5;
    const int i = 5;
    Pieces pieces(debristest::kPieces);
    Piece& p = pieces[i];
    p = At(static_cast<float>((cx + (u * kAspect - cx) / persp) / kAspect), static_cast<float>(cy + (v - cy) / persp),
           0.05f, row.z);
    p.life = row.life;
    p.ang = row.ang;
    p.sd = row.sd;
    pieces[i].tilt = row.tilt;
    const vex::Material& m = vex::kMaterials[row.row].constants;
    const Rgba got = At(Draw(m, pieces), px, py);

    const double f[4] = {Byte(row.look[0]), Byte(row.look[1]), Byte(row.look[2]), Byte(row.look[3])};
    double env[3] = {0, 0, 0}, floorLight[3];
    const double nearFloor = std::exp(-10 * std::max(p.posY - 0.03, 0.0));
    for (int k = 0; k < 3; ++k) {
      if (f[3] > 1e-3) env[k] = f[k] / f[3] * std::min(f[3] + 0.15, 1.0);
      floorLight[k] = (f[3] > 1e-3 ? f[k] / f[3] : env[k]) * 0.25 * nearFloor;
    }
    const double st = std::sin(row.tilt), ct = std::cos(row.tilt);
    double n[3] = {std::cos(row.ang) * st, std::sin(row.ang) * st, ct};
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= nl;
    const double nDotL = n[0] * Lk[0] + n[1] * Lk[1] + n[2] * Lk[2];
    const double dif = std::abs(nDotL), backside = ct < 0 ? 0.62 : 1.0;
    const double grain = m.mShape == 7 ? 0.8 + 0.4 * debristest::H21(static_cast<float>(i), 3.0f) : 1.0;
    // reflect(-Lk, n).z
    const double specular = m.mShape == 1 ? std::pow(std::max(-Lk[2] + 2 * nDotL * n[2], 0.0), 40) * 0.8 : 0.0;
    const double variety = 0.72 + 0.56 * (3.17 * row.sd - std::floor(3.17 * row.sd));
    const double endB = 1 - Smoothstep(0, 0.5, row.life);
    double cover = (1 + (std::min(1.0, 0.85) + 0.35 * 0.85 - 1) * endB) * (1 - 0.85 * endB);
    cover *= 1 - 0.35 * std::clamp(0.35 * std::abs(row.z), 0.0, 0.6);
    cover *= Smoothstep(0, 0.3, row.life);
    const double dim = 1 - std::clamp(0.18 * row.z, 0.0, 0.45);
    double piece[4];
    for (int k = 0; k < 3; ++k) {
      const double alb = Byte(atlasColour[k]) * grain;
      double colour = alb * (0.34 + 0.8 * dif) * backside + 0.45 * env[k] * alb + floorLight[k] * alb + specular;
      piece[k] = std::min(colour, 1.0) * variety * dim * cover;
    }
    piece[3] = cover;
    double want[4];
    for (int k = 0; k < 4; ++k)
      want[k] = row.z < -0.05 ? piece[k] + f[k] * (1 - piece[3]) : f[k] + piece[k] * (1 - f[3]);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], std::min(want[k], want[3]), 2e-3) << k;
  }
}

TEST_F(DebrisCompositeTest, ContactShadowFollowsItsFormulaEvenOutsideThePiecesReach) {
  const int px = 80, py = 2;  // on the floor strip
  const double P[2] = {(px + 0.5) / kW * kAspect, (py + 0.5) / kH};
  const struct {
    const char* name;
    float y, size, life, lookAlpha;
  } rows[] = {
      {"a small piece high above, far out of its reach", 0.2f, 0.02f, 1.0f, 0.0f},
      {"a piece just above the floor", 0.05f, 0.02f, 0.6f, 0.0f},
      {"behind a half-transparent look", 0.05f, 0.02f, 1.0f, 0.5f},
      {"too high for a shadow", 0.24f, 0.02f, 1.0f, 0.0f},
      {"a dead piece casts none", 0.05f, 0.02f, 0.0f, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetLook(Rgba{0, 0, 0, row.lookAlpha});
    Pieces pieces(debristest::kPieces);
    pieces[9] = At(0.5f, row.y, row.size);
    pieces[9].life = row.life;
    const std::vector<float> img = Draw(vex::kMaterials[8].constants, pieces);
    const double hgt = row.y - 0.03;
    double shadow = 0.0;
    if (hgt < 0.2 && row.life >= 0.001) {
      const double sx = P[0] - 0.5 * kAspect, sy = 5 * (P[1] - 0.03);
      shadow = std::exp(-(sx * sx + sy * sy) / (2.0 * row.size * row.size)) * std::exp(-12 * std::max(hgt, 0.0)) * 0.5;
    }
    const double a = Byte(row.lookAlpha);
    const Rgba got = At(img, px, py);
    EXPECT_NEAR(got[3], a + shadow * (1 - a), 1e-4);
    EXPECT_EQ(got[0], 0.0f);
  }

  // A big piece beside the pixel column: its shadow is wide enough to reach above
  // 0.08, but only the bottom 8 % of the frame takes it (row 6 lies below 0.08,
  // row 7 above).
  SetLook(Rgba{0, 0, 0, 0});
  Pieces pieces(debristest::kPieces);
  const float size = 0.2f, side = 1.2f * size;
  pieces[9] = At(static_cast<float>(P[0] + side) / kAspect, 0.2f, size);
  const std::vector<float> img = Draw(vex::kMaterials[8].constants, pieces);
  auto formula = [&](int y) {
    const double sy = 5 * ((y + 0.5) / kH - 0.03);
    return std::exp(-(side * side + sy * sy) / (2.0 * size * size)) * std::exp(-12 * 0.17) * 0.5;
  };
  ASSERT_GT(formula(7), 0.01);
  EXPECT_NEAR(At(img, px, 6)[3], formula(6), 1e-4);
  EXPECT_EQ(At(img, px, 7)[3], 0.0f);
}

// Alpha-weighted centre and total coverage of a picture, in P units.
struct Blob {
  double x = 0, y = 0, area = 0;
};
Blob Weigh(const std::vector<float>& img) {
  Blob b;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double a = img[(static_cast<size_t>(y) * kW + x) * 4 + 3];
      b.x += a * (x + 0.5) / kW * kAspect;
      b.y += a * (y + 0.5) / kH;
      b.area += a;
    }
  b.x /= b.area;
  b.y /= b.area;
  b.area /= static_cast<double>(kH) * kH;
  return b;
}

TEST_F(DebrisCompositeTest, PerspectiveMovesAndScalesPiecesAndLeavesSway) {
  SetLook(Rgba{0, 0, 0, 0});
  const double cx = 0.5 * kAspect, cy = 0.5;
  const double sway = 0.28 / 5.0;  // Leaf Paper: mFlutA / mFlutW, at sin = 1
  const struct {
    const char* name;
    int row;
    float x, y, size, sd;
    double shift;  // sideways sway before perspective, P units
  } rows[] = {
      {"grain", 8, 0.3f, 0.6f, 0.08f, 0.0f, 0.0},
      {"leaf swaying to the right", 2, 0.5f, 0.45f, 0.2f, 1.5707963f, sway},
      {"leaf swaying to the left", 2, 0.6f, 0.5f, 0.2f, -1.5707963f, -sway},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Blob flat;
    for (float z : {0.0f, -0.5f, 0.6f}) {
      SCOPED_TRACE(z);
      Pieces pieces(debristest::kPieces);
      pieces[40] = At(row.x, row.y, row.size, z);
      pieces[40].sd = row.sd;
      const Blob b = Weigh(Draw(vex::kMaterials[row.row].constants, pieces));
      const double persp = 2.0 / (2.0 + z);
      EXPECT_NEAR(b.x, cx + (row.x * kAspect - cx) * persp + row.shift * persp, 0.003);
      EXPECT_NEAR(b.y, cy + (row.y - cy) * persp, 0.003);
      if (z == 0.0f) {
        flat = b;
        continue;
      }
      // Area grows with the square of the perspective; depth of field thins it.
      const double dof = 1 - 0.35 * 0.35 * std::abs(z);
      EXPECT_NEAR(b.area / flat.area, persp * persp * dof, 0.03 * persp * persp);
    }
  }
}

TEST_F(DebrisCompositeTest, MotionBlurStretchesAlongTheTravelAndDropletsAndSparksOnlyByTheirOwnRules) {
  SetLook(Rgba{0, 0, 0, 0});
  const double cx = 0.5 * kAspect, cy = 0.5;
  const double pixel = 1.0 / kH;
  const struct {
    const char* name;
    int row;
    float size, velX;
    double radius;  // the coverage's edge at the threshold, in local units
  } rows[] = {
      {"grain: squeezed by the shutter", 8, 0.08f, 3.0f, 0.98},
      {"water droplet: its own stretch only", 3, 0.05f, 1.0f, 0.99},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const vex::Material& m = vex::kMaterials[row.row].constants;
    Pieces pieces(debristest::kPieces);
    pieces[2] = At(0.5f, 0.5f, row.size);
    pieces[2].velX = row.velX;
    const std::vector<float> img = Draw(m, pieces);
    ExpectValidPremultiplied(img);
    const double spd = row.velX * kAspect;
    const double blurLen = 0.5 * spd / 60.0 / row.size;
    const double along = m.mShape == 3 ? 1 + 8 * m.mStretch * spd + blurLen : 1 + blurLen;
    const Extent e = Measure(img, 0.01f, cx, cy, row.size);
    EXPECT_NEAR(e.up, row.radius, 1.5 * pixel / row.size);
    EXPECT_NEAR(e.down, row.radius, 1.5 * pixel / row.size);
    EXPECT_NEAR(e.left, row.radius * along, 1.5 * pixel / row.size);
    EXPECT_NEAR(e.right, row.radius * along, 1.5 * pixel / row.size);
  }

  // A spark's streak trails its head by its own length, with no squeeze on top.
  const vex::Material& sparks = vex::kMaterials[7].constants;
  const float size = 0.03f;
  Pieces pieces(debristest::kPieces);
  pieces[2] = At(0.5f, 0.5f, size);
  pieces[2].velX = 1.0f;
  const double spd = kAspect, blurLen = 0.5 * spd / 60.0 / size;
  const double len = 1 + 14 * sparks.mStretch * spd + blurLen;
  const Extent e = Measure(Draw(sparks, pieces), 0.01f, cx, cy, size);
  EXPECT_GT(e.left, 0.85 * len);
  EXPECT_LT(e.left, len + 1.5 * pixel / size);
}

TEST_F(DebrisCompositeTest, DigitalPiecesIgnoreRotationAndBlinkFifteenTimesASecond) {
  SetLook(Rgba{0, 0, 0, 0});
  const vex::Material& digital = vex::kMaterials[9].constants;
  // One turned pixel, big enough to measure: it stays an axis-aligned square.
  {
    const float size = 0.2f;
    Pieces pieces(debristest::kPieces);
    pieces[5] = At(0.5f, 0.5f, size);
    pieces[5].ang = 0.7f;
    pieces[5].tilt = 1.2f;
    std::vector<float> img;
    for (int tick = 0; tick < 20; ++tick) {
      img = Draw(digital, pieces, tick / 15.0f + 0.01f);
      if (*std::max_element(img.begin(), img.end()) > 0.0f) break;
    }
    const double cx = (std::floor(0.5 * kAspect / size) + 0.5) * size, cy = (std::floor(0.5 / size) + 0.5) * size;
    const Extent e = Measure(img, 0.5f, cx, cy, size);
    for (float side : {e.left, e.right, e.down, e.up}) EXPECT_NEAR(side, 0.7f, 1.0 / kH / size);
  }
  // 96 small pixels on a grid: about 18 % are missing, a fresh choice every 1/15 s.
  Pieces pieces(debristest::kPieces);
  for (int i = 0; i < debristest::kPieces; ++i) pieces[i] = At((i % 12 + 0.5f) / 12.0f, (i / 12 + 0.5f) / 8.0f, 0.02f);
  auto shown = [&](float ptime) {
    const std::vector<float> img = Draw(digital, pieces, ptime);
    std::vector<bool> on(debristest::kPieces);
    for (int i = 0; i < debristest::kPieces; ++i) {
      const double q = 0.02;
      const double x = (std::floor(pieces[i].posX * kAspect / q) + 0.5) * q / kAspect;
      const double y = (std::floor(pieces[i].posY / q) + 0.5) * q;
      on[i] = AtUV(img, static_cast<float>(x), static_cast<float>(y))[3] > 0.5f;
    }
    return on;
  };
  int missing = 0, changed = 0;
  const std::vector<bool> first = shown(0.01f);
  EXPECT_EQ(shown(0.06f), first);  // the same fifteenth of a second
  for (int tick = 1; tick <= 4; ++tick) {
    const std::vector<bool> now = shown(tick / 15.0f + 0.01f);
    for (int i = 0; i < debristest::kPieces; ++i) {
      missing += !now[i];
      changed += now[i] != first[i];
    }
  }
  EXPECT_NEAR(missing / (4.0 * debristest::kPieces), 0.18, 0.08);
  EXPECT_GT(changed, 0);
}

}  // namespace
