// The atlas program: a newborn piece's tile is a snapshot of the look around its
// birth point; every other tile is carried over unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "debris/debrisAtlas.glsl.h"
#include "tests/gl/debris/DebrisRig.h"
#include "tests/support/GLTestContext.h"

namespace {

using debristest::kAspect;
using debristest::Piece;
using debristest::Pieces;

// 384x256 holds 12 by 8 tiles of 32 texels, one tile for each of the 96 pieces.
constexpr int kW = 384, kH = 256;

class DebrisAtlasTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    std::string log;
    program = vextest::LinkProgram(vextest::FullscreenVertexSource(), vex::glsl::debrisAtlas, &log);
    ASSERT_NE(program, 0u) << log;
    ASSERT_TRUE(state.Create());
    ASSERT_TRUE(out[0].Create(kW, kH));
    ASSERT_TRUE(out[1].Create(kW, kH));
  }
  void TearDown() override {
    debristest::ReleaseBlockBuffer(program);
    glDeleteProgram(program);
    state.Release();
    out[0].Release();
    out[1].Release();
  }

  // Texture units 0 to 3 take the look, the previous atlas and state textures 0 and 2, in the
  // order the sampler uniforms above name them.
  void Draw(GLuint look, GLuint prevAtlas, vextest::Target& target) {
    glUseProgram(program);
    debristest::SetInt(program, "fxTex", 0);
    debristest::SetInt(program, "prevAtlas", 1);
    debristest::SetInt(program, "s0Tex", 2);
    debristest::SetInt(program, "s2Tex", 3);
    debristest::SetFloat(program, "aspect", kAspect);
    debristest::DrawPass(program, target.fbo, kW, kH, {look, prevAtlas, state.texture[0], state.texture[2]});
  }

  // Reads an RGBA8 readback whose rows are kW texels wide.
  static std::array<int, 4> Texel(const std::vector<uint8_t>& img, int x, int y) {
    const size_t o = (static_cast<size_t>(y) * kW + x) * 4;
    return {img[o], img[o + 1], img[o + 2], img[o + 3]};
  }

  GLuint program = 0;
  debristest::StateSet state;
  vextest::Target out[2];
};

TEST_F(DebrisAtlasTest, NewbornTileHoldsTheLookAroundItsBirthPointForItsLife) {
  // A look whose colour tells where it was sampled: r = x, g = y.
  GLuint look = debristest::MakeByteTexture(160, 90, [](float u, float v) { return std::array<float, 4>{u, v, 0.5f, 1}; });
  GLuint prev = debristest::MakeByteTexture(kW, kH, [](float, float) { return std::array<float, 4>{0.2f, 0.4f, 0.6f, 0.8f}; });

  struct Birth {
    int piece;
    float x, y, size;
  };
  // Piece 13 has its tile at texel (32, 32), in column 1 and row 1. Piece 95 has the last tile, at
  // (352, 224).
  const Birth births[] = {{13, 0.3f, 0.6f, 0.05f}, {95, 0.7f, 0.25f, 0.03f}};
  Pieces pieces(debristest::kPieces);
  for (const Birth& b : births) {
    Piece& p = pieces[b.piece];
    p.posX = b.x;
    p.posY = b.y;
    p.size = b.size;
    p.spawned = 1.0f;
    p.life = 1.0f;
  }
  state.Upload(pieces);
  Draw(look, prev, out[0]);
  const std::vector<uint8_t> first = out[0].ReadRGBA8();

  std::vector<bool> bornTile(96, false);
  for (const Birth& b : births) {
    SCOPED_TRACE(b.piece);
    bornTile[b.piece] = true;
    const int tx0 = (b.piece % 12) * 32, ty0 = (b.piece / 12) * 32;
    for (int ty = 0; ty < 32; ++ty)
      for (int tx = 0; tx < 32; ++tx) {
        // A tile texel centre maps to -1..1, and the sample lands that far from the birth point in
        // units of size, with x divided by the aspect. Tile texel 0 gives lx = -0.96875.
        const double lx = (tx + 0.5) / 32 * 2 - 1, ly = (ty + 0.5) / 32 * 2 - 1;
        const double wantR = b.x + lx * b.size / kAspect, wantG = b.y + ly * b.size;
        const auto t = Texel(first, tx0 + tx, ty0 + ty);
        // The 2.5/255 tolerance absorbs 8-bit rounding of both the look and the atlas.
        ASSERT_NEAR(t[0] / 255.0, wantR, 2.5 / 255) << tx << "," << ty;
        ASSERT_NEAR(t[1] / 255.0, wantG, 2.5 / 255) << tx << "," << ty;
        ASSERT_EQ(t[3], 255);
      }
  }
  // Every other tile is the previous atlas, texel for texel.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (bornTile[(y / 32) * 12 + x / 32]) continue;
      // The previous atlas colour {0.2, 0.4, 0.6, 0.8} stored as bytes is 51, 102, 153, 204, and
      // it must carry over exactly.
      ASSERT_EQ(Texel(first, x, y), (std::array<int, 4>{51, 102, 153, 204})) << x << "," << y;
    }

  // Later frames: the piece has moved and the look has changed, the tile has not.
  for (const Birth& b : births) {
    // Clearing spawned ends the birth, so the tile should now be carried over even though the
    // piece moves and the look turns black.
    pieces[b.piece].spawned = 0.0f;
    pieces[b.piece].posX += 0.2f;
  }
  state.Upload(pieces);
  GLuint black = debristest::MakeByteTexture(160, 90, [](float, float) { return std::array<float, 4>{0, 0, 0, 1}; });
  // The first result becomes the previous atlas and is drawn into a second target, since a texture
  // cannot be sampled while it is also the target being drawn to. Equality with the first result
  // shows both tiles survived unchanged.
  Draw(black, out[0].texture, out[1]);
  EXPECT_EQ(out[1].ReadRGBA8(), first);

  glDeleteTextures(1, &look);
  glDeleteTextures(1, &prev);
  glDeleteTextures(1, &black);
}

}  // namespace
