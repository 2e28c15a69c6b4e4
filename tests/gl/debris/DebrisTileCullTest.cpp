// The composite culled per screen tile: the tile pass lists every live piece whose
// reach or contact shadow can touch a tile and no dead one, and frames of moving
// debris come out the same as through the composite that visits every piece at
// every pixel (kept as a fixture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "debris/DebrisStep.h"
#include "debris/debrisComposite.glsl.h"
#include "gl/HostGLState.h"
#include "gl/PassBindings.h"
#include "tests/gl/debris/DebrisRig.h"
#include "tests/support/FrameworkTestEnv.h"
#include "tests/support/GLTestContext.h"

namespace {

using debristest::Piece;
using debristest::Pieces;
using Rgba = std::array<float, 4>;

std::string UnculledComposite() {
  std::ifstream in(VEX_SOURCE_DIR "/tests/gl/debris/fixtures/debrisCompositeUnculled.glsl");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------------------
// The tile pass on its own: its sets against the reach and shadow formulas.

// A piece's reach as the composite works it out, in P (uv.x * aspect, uv.y).
struct Reach {
  double cx, cy, sz0, ext;
};
Reach ReachOf(const Piece& p, const vex::Material& m, double asp, double lastDt) {
  const double persp = 2.0 / std::max(2.0 + p.z, 0.35);
  const double cx = 0.5 * asp + (p.posX * asp - 0.5 * asp) * persp;
  const double cy = 0.5 + (p.posY - 0.5) * persp;
  const double spd = std::hypot(p.velX * asp * persp, p.velY * persp);
  const double sz0 = p.size * persp;
  double ext = sz0 * (1 + 8 * m.mStretch * spd) * (1 + m.mExpand) * 1.7 + 0.2 * m.mFlutA + 1.5 * spd * lastDt;
  if (m.mShape == 4 && m.mQuant <= 0.5) {
    // A gas cloud reaches 2.05 of its size at this life, stretched by one frame's travel.
    const double t = std::clamp(p.life / 0.5, 0.0, 1.0);
    const double endB = 1.0 - t * t * (3.0 - 2.0 * t);
    const double sz = sz0 * (1.0 + m.mExpand * (1.0 - p.life)) * (1.0 + 0.35 * endB);
    const double sway = std::abs(m.mFlutA) / std::max(m.mFlutW, 1e-3f) * persp;
    ext = std::min(ext, 2.05 * (std::max(sz, 1e-4) + 0.5 * spd * lastDt) + sway);
  }
  return {cx, cy, sz0, ext};
}

double Gap(double x, double lo, double hi) { return std::max({lo - x, x - hi, 0.0}); }

class DebrisTileSetsTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ASSERT_TRUE(rig.Init());
    ASSERT_TRUE(state.Create());
    ASSERT_TRUE(out.Create(400, 400, GL_RGBA8));
    look = debristest::MakeByteTexture(64, 36, [](float, float) { return Rgba{0, 0, 0, 0}; });
    atlas = debristest::MakeByteTexture(384, 256, [](float, float) { return Rgba{0.5f, 0.5f, 0.5f, 1}; });
  }
  void TearDown() override {
    rig.Release();
    state.Release();
    out.Release();
    glDeleteTextures(1, &look);
    glDeleteTextures(1, &atlas);
  }

  debristest::CompositeRig rig;
  debristest::StateSet state;
  vextest::Target out;
  GLuint look = 0, atlas = 0;
};

TEST_F(DebrisTileSetsTest, EveryLivePieceThatCanReachOrShadeATileIsListedAndNoDeadOne) {
  const float asp = debristest::kAspect;
  auto piece = [](float x, float y, float size, float life = 1.0f) {
    Piece p;
    p.posX = x;
    p.posY = y;
    p.size = size;
    p.life = life;
    return p;
  };
  Pieces pieces(debristest::kPieces);  // every other slot dead (life 0)
  pieces[0] = piece(0.5f, 0.5f, 0.03f);
  pieces[1] = piece(0.2f, 0.7f, 0.02f);
  pieces[1].velX = 2.0f;  // fast: stretch and one frame of travel
  pieces[1].velY = -1.0f;
  pieces[2] = piece(0.8f, 0.3f, 0.05f);
  pieces[2].z = -0.6f;  // in front, larger and further out
  pieces[3] = piece(0.3f, 0.35f, 0.04f);
  pieces[3].z = 1.5f;                              // far behind
  pieces[4] = piece(0.5f, 0.5f, 0.3f, 0.0f);       // dead, large, where everything is
  pieces[5] = piece(0.5f, 0.05f, 0.3f, -0.5f);     // dead on the floor: no shadow either
  pieces[6] = piece(0.4f, 0.05f, 0.02f, 0.0005f);  // alive, too faint for a shadow
  pieces[7] = piece(0.6f, 0.04f, 0.02f, 0.8f);     // on the floor: a shadow caster
  pieces[8] = piece(0.1f, 0.2f, 0.03f);            // high, but still a caster
  pieces[9] = piece(0.9f, 0.24f, 0.03f);           // just too high to cast
  pieces[10] = piece(0.3f, 0.2f, 0.004f);          // tiny
  pieces[11] = piece(1.5f, 0.5f, 0.03f);           // off screen to the right
  pieces[12] = piece(0.45f, 0.6f, 0.3f);           // huge
  pieces[13] = piece(0.7f, 0.12f, 0.01f);
  pieces[13].velY = -3.0f;  // falling fast towards the floor
  state.Upload(pieces);

  const struct {
    const char* name;
    int w, h;
  } viewports[] = {{"landscape", 160, 90},
                   {"tall strip", 24, 200},
                   {"one pixel", 1, 1},
                   {"sizes off the tile grid", 33, 17},
                   {"wide strip", 400, 3}};
  const int materials[] = {0 /* Fragment */, 2 /* Leaf Paper: flutter */, 3 /* Water: stretch */,
                           5 /* Gas Fire: growth */};
  const double shadowLimit = std::log(0.5 / 1e-4);
  for (const auto& vp : viewports) {
    for (int row : materials) {
      SCOPED_TRACE(testing::Message() << vp.name << ", material row " << row);
      debristest::CompositeUniforms u;
      u.mat = vex::kMaterials[row].constants;
      const GLint viewport[4] = {0, 0, vp.w, vp.h};
      rig.Draw(out.fbo, viewport, look, atlas, state, u);
      const vex::TileSets& tiles = rig.Tiles();
      ASSERT_EQ(tiles.Columns(), (vp.w + 15) / 16);
      ASSERT_EQ(tiles.Rows(), (vp.h + 15) / 16);
      const std::vector<uint32_t> words = rig.ReadTiles();
      int listedSomewhere[debristest::kPieces] = {};
      for (int ty = 0; ty < tiles.Rows(); ++ty) {
        for (int tx = 0; tx < tiles.Columns(); ++tx) {
          const uint32_t* tile = &words[(static_cast<size_t>(ty) * tiles.Columns() + tx) * 4];
          const double u0 = 16.0 * tx / vp.w, u1 = std::min(16.0 * (tx + 1) / vp.w, 1.0);
          const double v0 = 16.0 * ty / vp.h, v1 = std::min(16.0 * (ty + 1) / vp.h, 1.0);
          for (int i = 0; i < debristest::kPieces; ++i) {
            const Piece& p = pieces[i];
            const bool listed = debristest::Listed(tile, i);
            listedSomewhere[i] += listed;
            if (p.life <= 0.0f) {
              ASSERT_FALSE(listed) << "dead piece " << i << " in tile " << tx << "," << ty;
              continue;
            }
            const Reach r = ReachOf(p, u.mat, asp, u.lastDt);
            const double dx = Gap(r.cx, u0 * asp, u1 * asp), dy = Gap(r.cy, v0, v1);
            const double dist = std::hypot(dx, dy);
            // The shadow's largest exponent over the tile's part of the strip.
            const double hgt = p.posY - 0.03;
            bool shadowSure = false, shadowNone = true;
            if (v0 < 0.08 && hgt < 0.2 && p.life >= 0.001f) {
              const double den = std::max(2.0 * r.sz0 * r.sz0, 1e-6);
              const double sy = 5 * Gap(0.03, v0, std::min(v1, 0.08));
              const double exponent = (dx * dx + sy * sy) / den + 12 * std::max(hgt, 0.0);
              shadowSure = exponent < shadowLimit - 0.01;
              const double sx = std::max(dx - 2e-3, 0.0), syLoose = 5 * std::max(sy / 5 - 2e-3, 0.0);
              shadowNone = (sx * sx + syLoose * syLoose) / den + 12 * std::max(hgt, 0.0) > shadowLimit + 0.01;
            }
            if (dist <= r.ext || shadowSure) {
              ASSERT_TRUE(listed) << "piece " << i << " left out of tile " << tx << "," << ty;
            } else if (dist > r.ext + 2e-3 && shadowNone) {
              ASSERT_FALSE(listed) << "piece " << i << " listed in tile " << tx << "," << ty;
            }
          }
          EXPECT_EQ(tile[3], 0u);
        }
      }
      // The off-screen piece reaches no tile; the huge one reaches the middle.
      EXPECT_EQ(listedSomewhere[11], 0);
      if (vp.w > 1) {
        EXPECT_GT(listedSomewhere[12], 0);
      }
    }
  }
}

// A piece whose life or reach is not a number (before the update frees it) cannot be
// placed, so every tile lists it and the composite decides what it draws.
TEST_F(DebrisTileSetsTest, PieceWhoseLifeOrReachIsNotANumberIsListedInEveryTile) {
  Pieces pieces(debristest::kPieces);
  const struct {
    const char* what;
    void (*spoil)(Piece&);
  } cases[] = {{"life", [](Piece& p) { p.life = std::nanf(""); }},
               {"size not a number", [](Piece& p) { p.size = std::nanf(""); }},
               {"infinite size", [](Piece& p) { p.size = INFINITY; }},
               {"infinite speed", [](Piece& p) { p.velX = INFINITY; }}};
  for (size_t c = 0; c < std::size(cases); ++c) {
    Piece& p = pieces[c];
    p.posX = 0.5f;
    p.posY = 0.5f;
    p.size = 0.02f;
    p.life = 1.0f;
    cases[c].spoil(p);
  }
  state.Upload(pieces);
  debristest::CompositeUniforms u;
  u.mat = vex::kMaterials[0].constants;
  const GLint viewport[4] = {0, 0, 160, 90};
  rig.Draw(out.fbo, viewport, look, atlas, state, u);
  const vex::TileSets& tiles = rig.Tiles();
  const std::vector<uint32_t> words = rig.ReadTiles();
  for (int t = 0; t < tiles.Columns() * tiles.Rows(); ++t) {
    for (size_t c = 0; c < std::size(cases); ++c) {
      ASSERT_TRUE(debristest::Listed(&words[static_cast<size_t>(t) * 4], static_cast<int>(c)))
          << cases[c].what << ": not listed in tile " << t;
    }
  }
}

// Pieces scattered at random, of every size, speed, depth and age, with every
// material: the culled composite against the fixture, and against itself without
// tile sets (the path taken when no tile sets could be made).
TEST_F(DebrisTileSetsTest, RandomScenesDrawTheSameCulledUnculledAndWithoutTileSets) {
  debristest::CompositeRig unculled;
  ASSERT_TRUE(unculled.Init(UnculledComposite()));
  vextest::Target a, b, c;
  const int w = 150, h = 100;
  ASSERT_TRUE(a.Create(w, h, GL_RGBA32F));
  ASSERT_TRUE(b.Create(w, h, GL_RGBA32F));
  ASSERT_TRUE(c.Create(w, h, GL_RGBA32F));
  glDeleteTextures(1, &look);
  look = debristest::MakeByteTexture(w, h, [](float x, float y) {
    const float alpha = x < 0.5f ? 1.0f : (y < 0.5f ? 0.4f : 0.0f);
    return Rgba{0.8f * x * alpha, 0.6f * y * alpha, 0.3f * alpha, alpha};
  });
  glDeleteTextures(1, &atlas);
  atlas = debristest::MakeByteTexture(384, 256, [](float x, float y) {
    return Rgba{x, y, 1 - x, y > 0.1f ? 1.0f : 0.3f};
  });

  uint32_t seed = 12345u;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  double maxDiff = 0.0, sumDiff = 0.0;
  size_t count = 0;
  for (int row = 0; row < vex::kMaterialRows; ++row) {
    SCOPED_TRACE(vex::kMaterials[row].label);
    Pieces pieces(debristest::kPieces);
    for (Piece& p : pieces) {
      p.posX = rnd(-0.2f, 1.2f);
      p.posY = rnd(-0.05f, 1.1f);
      if (rnd(0, 1) < 0.3f) p.posY = rnd(0.0f, 0.15f);  // crowd the floor
      p.velX = rnd(-2, 2);
      p.velY = rnd(-2, 2);
      p.life = rnd(-0.3f, 1.0f);
      p.ang = rnd(-3, 3);
      p.size = rnd(0.002f, 0.08f);
      p.sd = rnd(0, 40);
      p.z = rnd(-0.8f, 1.5f);
      p.tilt = rnd(-3, 3);
    }
    state.Upload(pieces);
    debristest::CompositeUniforms u;
    u.mat = vex::kMaterials[row].constants;
    u.ptime = 0.37f;
    u.aspect = 1.6f;
    const GLint viewport[4] = {0, 0, w, h};
    rig.Draw(a.fbo, viewport, look, atlas, state, u);
    unculled.Draw(b.fbo, viewport, look, atlas, state, u, /*listAll=*/true);
    rig.Draw(c.fbo, viewport, look, atlas, state, u, /*listAll=*/true);
    const std::vector<float> culled = a.ReadFloat(), all = b.ReadFloat(), noSets = c.ReadFloat();
    for (size_t k = 0; k < culled.size(); ++k) {
      const double d = std::abs(culled[k] - all[k]);
      maxDiff = std::max(maxDiff, d);
      sumDiff += d;
      ++count;
      ASSERT_LE(d, 1.0 / 255) << "pixel " << k / 4 << " channel " << k % 4;
      ASSERT_LE(std::abs(noSets[k] - all[k]), 1.0 / 255) << "pixel " << k / 4 << " channel " << k % 4;
    }
  }
  std::printf("[ culled vs unculled, random scenes ] max %.3g mean %.3g (1/255 = %.3g)\n", maxDiff,
              sumDiff / static_cast<double>(count), 1.0 / 255);
  unculled.Release();
  a.Release();
  b.Release();
  c.Release();
}

// ---------------------------------------------------------------------------
// The step as the frame pipeline drives it, culled and through the fixture.

class DebrisCullStepTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ASSERT_TRUE(quad.Initialise());
    field = debristest::MakeFloatTexture(480, 270, [](float, float) { return Rgba{1, 0.5f, 0.5f, 0.5f}; });
    phys = debristest::MakeFloatTexture(480, 270, [](float, float) { return Rgba{0.5f, 0.2f, 0, 0}; });
    motion = debristest::MakeFloatTexture(480, 270, [](float, float) { return Rgba{1, 1, 0, 0}; });
  }
  void TearDown() override {
    quad.Release();
    glDeleteTextures(1, &field);
    glDeleteTextures(1, &phys);
    glDeleteTextures(1, &motion);
  }

  vex::DebrisInputs Inputs(int material, int renderW, int renderH, const GLint viewport[4]) const {
    vex::DebrisInputs in;
    in.physTexture = phys;
    in.fieldTexture = field;
    in.motionTexture = motion;
    in.renderWidth = renderW;
    in.renderHeight = renderH;
    in.material = material;
    in.defaultMaterial = 6;
    in.amount = 1.0f;
    std::copy(viewport, viewport + 4, in.frameViewport);
    return in;
  }

  // The main pass's stand-in: a look of coloured blocks, some opaque, some
  // half transparent, some empty, so pieces show in front, behind and between.
  static void DrawLook(vex::RenderTarget* target, int frame) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glEnable(GL_SCISSOR_TEST);
    const int w = static_cast<int>(target->Width()), h = static_cast<int>(target->Height());
    for (int by = 0; by < 4; ++by)
      for (int bx = 0; bx < 4; ++bx) {
        const int k = (bx + 2 * by + frame) % 4;
        const float a = k == 0 ? 0.0f : k == 1 ? 0.5f : 1.0f;
        glScissor(bx * w / 4, by * h / 4, w / 4 + 1, h / 4 + 1);
        glClearColor(a * (0.2f + 0.2f * bx), a * (0.3f + 0.1f * by), a * 0.5f, a);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }

  void Frame(vex::DebrisStep& step, const vex::DebrisInputs& in, vextest::Target& host, int frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
    glViewport(in.frameViewport[0], in.frameViewport[1], in.frameViewport[2], in.frameViewport[3]);
    {
      const ffglkit::HostGLState call;
      ASSERT_TRUE(step.Prepare(in.renderWidth, in.renderHeight));
      DrawLook(step.EffectTarget(), frame);
      step.Run(in, quad);
    }
    ASSERT_EQ(vextest::CheckHostState(host.fbo, in.frameViewport), "");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static std::vector<float> AllState(const vex::DebrisStep& step) {
    std::vector<float> all;
    for (int t = 0; t < 4; ++t) {
      const std::vector<float> s = vextest::ReadTextureFloat(step.StateTarget(step.CurrentSet(), t).Texture(), 96, 1);
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  static void Write(const vex::DebrisStep& step, int i, const Piece& p) {
    const std::array<float, 16> flat = p.Flat();
    for (int t = 0; t < 4; ++t) {
      glBindTexture(GL_TEXTURE_2D, step.StateTarget(step.CurrentSet(), t).Texture());
      glTexSubImage2D(GL_TEXTURE_2D, 0, i, 0, 1, 1, GL_RGBA, GL_FLOAT, flat.data() + 4 * t);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  ffglkit::FullScreenQuad quad;
  GLuint field = 0, phys = 0, motion = 0;
};

TEST_F(DebrisCullStepTest, CulledFramesOfMovingDebrisMatchTheCompositeThatVisitsEveryPiece) {
  vextest::FrameworkTestEnv env;
  env.texts["debrisComposite"] = UnculledComposite();
  // A render smaller than the host's viewport, which sits off the origin and is no
  // multiple of the tile size.
  const int renderW = 96, renderH = 60;
  const int hostW = 140, hostH = 96;
  const GLint vp[4] = {9, 5, 123, 83};
  vextest::Target culledHost, unculledHost;
  ASSERT_TRUE(culledHost.Create(hostW, hostH, GL_RGBA32F));
  ASSERT_TRUE(unculledHost.Create(hostW, hostH, GL_RGBA32F));

  const struct {
    const char* name;
    int material;
  } rows[] = {{"Fragment", 2}, {"Solid", 3}, {"Leaf Paper", 4}, {"Water", 5},      {"Viscous", 6},
              {"Gas Fire", 7}, {"Light", 8}, {"Sparks", 9},     {"Sand Dust", 10}, {"Digital", 11}};
  double maxDiff = 0.0, sumDiff = 0.0;
  size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    vex::DebrisStep culled, unculled(env.ProgramTexts());
    unculled.SetCulling(vex::TiledComposite::Culling::kNone);
    const vex::DebrisInputs in = Inputs(row.material, renderW, renderH, vp);
    int frame = 0;
    // Births fill the pool and give the pieces their pictures.
    for (; frame < 4; ++frame) {
      Frame(culled, in, culledHost, frame);
      Frame(unculled, in, unculledHost, frame);
    }
    // Pieces placed where culling is delicate: on the floor (the contact shadow),
    // just in front of and just behind the look's plane, on tile corners of the
    // viewport, tiny and large, fast.
    const float tileU = 16.0f / vp[2], tileV = 16.0f / vp[3];
    const vex::Material& mat = vex::MaterialFor(row.material, in.defaultMaterial);
    Piece placed[16];
    for (int k = 0; k < 16; ++k) {
      Piece& p = placed[k];
      p = debristest::LivePiece(0.06f + 0.06f * k, 0.5f, mat);
      p.sd = 1.3f * static_cast<float>(k);
      p.ang = 0.4f * static_cast<float>(k);
      p.tilt = 0.3f * static_cast<float>(k);
      p.life = 0.3f + 0.04f * static_cast<float>(k);
    }
    for (int k = 0; k < 5; ++k) {  // on and just above the floor
      placed[k].posY = 0.035f + 0.03f * static_cast<float>(k);
      placed[k].velX = 0.3f * static_cast<float>(k - 2);
    }
    placed[5].z = -0.3f;
    placed[6].z = -0.051f;
    placed[7].z = -0.049f;
    placed[8].z = 0.8f;
    for (int k = 9; k < 13; ++k) {  // centres on tile corners
      placed[k].posX = tileU * static_cast<float>(2 + 3 * (k - 9));
      placed[k].posY = tileV * static_cast<float>(1 + 2 * (k - 9));
    }
    placed[13].size = 0.002f;
    placed[14].size = 0.12f;
    placed[15].velX = 2.5f;
    placed[15].velY = 1.0f;
    for (int k = 0; k < 16; ++k) {
      Write(culled, 80 + k, placed[k]);
      Write(unculled, 80 + k, placed[k]);
    }

    int alive = 0;
    for (; frame < 8; ++frame) {
      SCOPED_TRACE(frame);
      Frame(culled, in, culledHost, frame);
      Frame(unculled, in, unculledHost, frame);
      // Both steps simulate alike; only the composite differs.
      const std::vector<float> s = AllState(culled);
      ASSERT_EQ(s, AllState(unculled));
      alive = 0;
      for (int i = 0; i < 96; ++i) alive += s[96 * 4 + 4 * i] > 0.0f;

      const std::vector<float> a = culledHost.ReadFloat(), b = unculledHost.ReadFloat();
      for (size_t k = 0; k < a.size(); ++k) {
        const double d = std::abs(a[k] - b[k]);
        maxDiff = std::max(maxDiff, d);
        sumDiff += d;
        ++count;
        ASSERT_LE(d, 1.0 / 255) << "pixel " << (k / 4) % hostW << "," << (k / 4) / hostW << " channel " << k % 4;
      }
    }
    EXPECT_GT(alive, 30);

    // The sets really cull: some tile leaves out a live piece.
    const vex::TileSets& tiles = culled.Tiles();
    ASSERT_TRUE(tiles.Exists());
    EXPECT_EQ(tiles.Columns(), (vp[2] + 15) / 16);
    EXPECT_EQ(tiles.Rows(), (vp[3] + 15) / 16);
    const std::vector<uint32_t> words = debristest::ReadTileSets(tiles);
    int fewest = 96;
    for (size_t t = 0; t < words.size(); t += 4) {
      int n = 0;
      for (int i = 0; i < 96; ++i) n += debristest::Listed(&words[t], i);
      fewest = std::min(fewest, n);
    }
    EXPECT_LT(fewest, alive);
    culled.Release();
    unculled.Release();
  }
  std::printf("[ culled vs unculled, moving debris ] max %.3g mean %.3g (1/255 = %.3g)\n", maxDiff,
              sumDiff / static_cast<double>(count), 1.0 / 255);
  culledHost.Release();
  unculledHost.Release();
}

// The tile sets follow the frame viewport, whatever its shape, and the frame still
// puts the host's state back.
TEST_F(DebrisCullStepTest, TileSetsFollowTheViewportFromOnePixelToTallStrips) {
  vex::DebrisStep step;
  const struct { int w, h; } sizes[] = {{1, 1}, {17, 1}, {1, 4000}, {16, 2048}, {640, 360}, {33, 47}, {1, 1}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    vextest::Target host;
    ASSERT_TRUE(host.Create(s.w, s.h, GL_RGBA8));
    const GLint vp[4] = {0, 0, s.w, s.h};
    Frame(step, Inputs(11, std::max(s.w, 8), std::max(s.h, 8), vp), host, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(step.Tiles().Columns(), (s.w + 15) / 16);
    EXPECT_EQ(step.Tiles().Rows(), (s.h + 15) / 16);
    const std::vector<uint8_t> px = host.ReadRGBA8();
    for (size_t i = 0; i < px.size(); i += 4)
      ASSERT_LE(std::max({px[i], px[i + 1], px[i + 2]}), px[i + 3]) << "pixel " << i / 4;
    host.Release();
  }
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  step.Release();
  EXPECT_FALSE(step.Tiles().Exists());
  EXPECT_LT(vextest::CountLiveObjects().textures, before.textures);
}

// A composite that compiles for any shape but not for the material's own keeps the
// frame drawn, the same, with the program for any shape.
TEST_F(DebrisCullStepTest, AShapeWhoseProgramFailsDrawsWithTheProgramForAnyShape) {
  std::string broken = vex::glsl::debrisComposite;
  broken.insert(broken.find('\n') + 1, "#ifdef PIECE_SHAPE\nthis does not compile\n#endif\n");
  vextest::FrameworkTestEnv env;
  env.texts["debrisComposite"] = broken;
  vex::DebrisStep good, fallback(env.ProgramTexts());
  const GLint vp[4] = {0, 0, 96, 54};
  vextest::Target a, b;
  ASSERT_TRUE(a.Create(96, 54, GL_RGBA32F));
  ASSERT_TRUE(b.Create(96, 54, GL_RGBA32F));
  const vex::DebrisInputs in = Inputs(2, 96, 54, vp);
  for (int frame = 0; frame < 4; ++frame) {
    Frame(good, in, a, frame);
    Frame(fallback, in, b, frame);
  }
  EXPECT_FALSE(fallback.Failed());
  const std::vector<float> want = a.ReadFloat(), got = b.ReadFloat();
  for (size_t k = 0; k < want.size(); ++k) ASSERT_NEAR(got[k], want[k], 1.0 / 255) << k / 4;
  good.Release();
  fallback.Release();
  a.Release();
  b.Release();
}

TEST_F(DebrisCullStepTest, TileSetsRefuseAnEmptyViewportOrAGridBeyondTheTextureLimit) {
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  vex::TileSets tiles;
  EXPECT_FALSE(tiles.Ensure(0, 10));
  EXPECT_FALSE(tiles.Ensure(10, -3));
  EXPECT_FALSE(tiles.Ensure(16 * maxTexture + 1, 4));
  EXPECT_FALSE(tiles.Exists());
  ASSERT_TRUE(tiles.Ensure(16 * maxTexture, 4));
  EXPECT_EQ(tiles.Columns(), maxTexture);
  EXPECT_EQ(tiles.Rows(), 1);
  ASSERT_TRUE(tiles.Ensure(33, 16));
  EXPECT_EQ(tiles.Columns(), 3);
  EXPECT_EQ(tiles.Rows(), 1);
  EXPECT_FLOAT_EQ(tiles.TileU(), 16.0f / 33.0f);
  EXPECT_FLOAT_EQ(tiles.TileV(), 1.0f);
  tiles.Release();
  EXPECT_FALSE(tiles.Exists());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
