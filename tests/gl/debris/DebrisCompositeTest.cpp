// The composite program: pieces in front of and behind the look, glow of self-lit
// materials, the shapes' sizes and places, and a valid premultiplied result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "debris/debrisComposite.glsl.h"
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
    std::string log;
    program = vextest::LinkProgram(vextest::FullscreenVertexSource(), vex::glsl::debrisComposite, &log);
    ASSERT_NE(program, 0u) << log;
    ASSERT_TRUE(state.Create());
    ASSERT_TRUE(out.Create(kW, kH, GL_RGBA32F));
    SetAtlas({0.8f, 0.3f, 0.2f, 1.0f});
  }
  void TearDown() override {
    glDeleteProgram(program);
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
    glUseProgram(program);
    const char* samplers[] = {"fxTex", "atlasTex", "s0Tex", "s1Tex", "s2Tex", "s3Tex"};
    for (int s = 0; s < 6; ++s) debristest::SetInt(program, samplers[s], s);
    debristest::SetFloat(program, "aspect", kAspect);
    debristest::SetFloat(program, "ptime", ptime);
    debristest::SetFloat(program, "lastDt", 1.0f / 60.0f);
    debristest::SetFloat(program, "mLife", m.mLife);
    debristest::SetFloat(program, "mStretch", m.mStretch);
    debristest::SetFloat(program, "mExpand", m.mExpand);
    debristest::SetFloat(program, "mTwinkle", m.mTwinkle);
    debristest::SetFloat(program, "mAdditive", m.mAdditive);
    debristest::SetFloat(program, "mQuant", m.mQuant);
    debristest::SetFloat(program, "mFlutA", m.mFlutA);
    debristest::SetFloat(program, "mFlutW", m.mFlutW);
    debristest::SetInt(program, "mShape", m.mShape);
    debristest::DrawPass(program, out.fbo, kW, kH,
                         {look, atlas, state.texture[0], state.texture[1], state.texture[2], state.texture[3]});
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

  GLuint program = 0;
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
    const std::vector<float> img = Draw(vex::kMaterialTable[row], pieces);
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
      const std::vector<float> img = Draw(vex::kMaterialTable[shapeRow], pieces);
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
    const std::vector<float> img = Draw(vex::kMaterialTable[row], pieces);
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
    const std::vector<float> lit = Draw(vex::kMaterialTable[row], pieces);
    ExpectValidPremultiplied(lit);
    const Rgba centre = AtUV(lit, 0.5f, 0.5f);
    EXPECT_GT(std::max({centre[0], centre[1], centre[2]}), 0.3f);
  }

  // A solid piece of a dark colour in front of the same look darkens it instead.
  SetAtlas({0, 0, 0, 1});
  Pieces pieces(debristest::kPieces);
  pieces[3] = At(0.5f, 0.5f, 0.06f, -0.2f);
  const Rgba centre = AtUV(Draw(vex::kMaterialTable[8], pieces), 0.5f, 0.5f);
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
    const vex::Material& m = vex::kMaterialTable[row.row];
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
  const std::vector<float> img = Draw(vex::kMaterialTable[8], pieces);
  ExpectValidPremultiplied(img);
  // Beside the piece, on the floor: a black shadow.
  const Rgba beside = AtUV(img, 0.5f + 0.04f / kAspect, 0.03f);
  EXPECT_GT(beside[3], 0.05f);
  EXPECT_EQ(beside[0], 0.0f);
  // Above the strip: nothing beside the piece.
  EXPECT_EQ(AtUV(img, 0.5f + 0.04f / kAspect, 0.1f)[3], 0.0f);
}

}  // namespace
