// The update program on hand-made state and fields, with the state read back as
// floats and compared with the closed forms of the motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "debris/DebrisStep.h"
#include "tests/gl/debris/DebrisRig.h"
#include "tests/support/GLTestContext.h"

namespace {

using debristest::kAspect;
using debristest::LivePiece;
using debristest::Piece;
using debristest::Pieces;
using debristest::UpdateRig;
using debristest::UpdateUniforms;

// The step that the reference formulas below assume for any test that leaves u.dt unset; those
// tests set no dt of their own.
constexpr double kDt60 = 1.0 / 60.0;

// Fixture that owns one UpdateRig. SetUp initialises it and TearDown releases it, so each test
// starts from a freshly built update program.
class DebrisUpdateTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    std::string log;
    // On a failed initialisation the compile or link log is streamed into the failure message, and
    // the assertion stops the test before any Step runs.
    ASSERT_TRUE(rig.Init(&log)) << log;
  }
  void TearDown() override { rig.Release(); }

  // Solid chunks without turbulence or collisions and with a long life: pure flight.
  static vex::Material Flight() {
    // Starts from material row 1 and switches off turbulence and collisions. The lifetime of 1000
    // means no piece runs out of life within any of these tests.
    vex::Material m = vex::kMaterials[1].constants;
    m.mTurb = 0.0f;
    m.mCollide = 0.0f;
    m.mLife = 1000.0f;
    return m;
  }

  // Steps the rig `frames` times and keeps only the state after the last step. With zero frames it
  // returns a default-constructed Pieces.
  Pieces Run(const UpdateUniforms& u, int frames) {
    Pieces p;
    for (int f = 0; f < frames; ++f) p = rig.Step(u);
    return p;
  }

  UpdateRig rig;
};

// Exact drag from (x0, y0, vx0, vy0) under gravity grav with time constant tau.
struct Kinematics {
  // Position and velocity, in the same units the update writes to velX and velY.
  double x, y, vx, vy;
};
// Solves dv/dt = -v/tau - (0, grav) exactly, where gvy = -grav*tau is the falling speed reached in
// the limit. For example, with tau 1, grav 2 and t 0.5: k = e^-0.5 ≈ 0.607, so vx goes from 0.6 to
// 0.364 and x goes from 0.2 to 0.2 + 0.6*0.393 ≈ 0.436.
Kinematics ClosedForm(Kinematics s, double grav, double tau, double t) {
  const double k = std::exp(-t / tau);
  const double gvy = -grav * tau;
  return {s.x + s.vx * tau * (1 - k), s.y + gvy * t + (s.vy - gvy) * tau * (1 - k), s.vx * k, gvy + (s.vy - gvy) * k};
}

// The same half second is run as 15 steps and as 30 steps. Both must land on the closed form,
// which only holds if each step applies the exact exponential and not a step-size-dependent
// integration.
TEST_F(DebrisUpdateTest, DragIsExactAndIndependentOfTheFrameRate) {
  const vex::Material mat = Flight();
  // A piece of exactly this size keeps the material's mTau as its time constant.
  const double mid = 0.5 * (mat.mSizeMin + mat.mSizeMax);
  // Size relative to the middle size, and the factor it puts on the time constant
  // (clamped to 0.35 .. 2.8).
  const struct {
    double sizeFactor, tauFactor;
  } rows[] = {{1.0, 1.0}, {2.0, 2.0}, {4.0, 2.8}, {0.1, 0.35}};
  const Kinematics start{0.2, 0.9, 0.6, 0.4};
  const double grav = 2.0;

  // stepsPerSecond / 2 steps of 1/stepsPerSecond each always add up to 0.5 s.
  for (int stepsPerSecond : {30, 60}) {
    SCOPED_TRACE(stepsPerSecond);
    Pieces pieces(debristest::kPieces);
    for (int r = 0; r < 4; ++r) {
      // The four pieces start identical apart from size, so any difference between them comes from
      // the size-scaled time constant alone.
      Piece& p = pieces[r];
      p = LivePiece(static_cast<float>(start.x), static_cast<float>(start.y), mat);
      p.velX = static_cast<float>(start.vx);
      p.velY = static_cast<float>(start.vy);
      p.grav = static_cast<float>(grav);
      p.size = static_cast<float>(mid * rows[r].sizeFactor);
    }
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.dt = 1.0f / static_cast<float>(stepsPerSecond);
    const Pieces out = Run(u, stepsPerSecond / 2);  // half a second

    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(rows[r].sizeFactor);
      // The tolerance covers the GPU's exp over 30 steps; a step-size dependent
      // integration would be off by about 1e-2 here.
      const Kinematics want = ClosedForm(start, grav, mat.mTau * rows[r].tauFactor, 0.5);
      EXPECT_NEAR(out[r].posX, want.x, 3e-4);
      EXPECT_NEAR(out[r].posY, want.y, 3e-4);
      EXPECT_NEAR(out[r].velX, want.vx, 3e-4);
      EXPECT_NEAR(out[r].velY, want.vy, 3e-4);
    }
  }
}

// Row 1 with turbulence off and a long life; unlike Flight it keeps collisions on, so the floor
// acts.
TEST_F(DebrisUpdateTest, FallingPieceBouncesOffTheFloorAndSettles) {
  vex::Material mat = vex::kMaterials[1].constants;  // Solid: bounces with mRest 0.45
  mat.mTurb = 0.0f;
  mat.mLife = 1000.0f;
  Pieces pieces(debristest::kPieces);
  Piece& p = pieces[0];
  p = LivePiece(0.5f, 0.05f, mat);
  p.size = 0.02f;
  p.velX = 0.2f;
  p.velY = -1.5f;
  p.grav = 4.9f;
  p.tilt = 0.5f;
  rig.SetPieces(pieces);
  UpdateUniforms u;
  u.mat = mat;

  // The height at which the piece's centre rests on the floor: 0.03 plus half its size. For size
  // 0.02 that is 0.04, just below the start at 0.05.
  const double fy = 0.03 + 0.5 * p.size;
  // Same size-scaled time constant as in the drag test: mTau times clamp(size / middle size, 0.35,
  // 2.8).
  const double tau = mat.mTau * std::clamp(p.size / (0.5 * (mat.mSizeMin + mat.mSizeMax)), 0.35, 2.8);
  // Where one frame of free flight would carry the piece. The assertion below guarantees that this
  // point is under the floor, so the first step must register a hit.
  const Kinematics flown = ClosedForm({p.posX, p.posY, p.velX, p.velY}, p.grav, tau, kDt60);
  ASSERT_LT(flown.y, fy) << "the fixture must reach the floor in one frame";

  // On the hit, the position snaps to fy and the vertical velocity reverses, scaled by mRest. The
  // horizontal velocity loses a fixed share (0.7 * mFric) and also decays as exp(-dt * 6 * mFric).
  Piece hit = rig.Step(u)[0];
  EXPECT_FLOAT_EQ(hit.posY, static_cast<float>(fy));
  EXPECT_NEAR(hit.velY, -flown.vy * mat.mRest, 1e-4);
  EXPECT_NEAR(hit.velX, flown.vx * (1 - 0.7 * mat.mFric) * std::exp(-kDt60 * 6 * mat.mFric), 1e-4);

  // Bounces lose height until a bounce is slower than 0.06: the piece then rests on
  // the floor, lying flat.
  Piece last = Run(u, 240)[0];
  // After 240 frames (4 s at 60 steps a second) the bounces have died out and the piece sits
  // exactly at fy.
  EXPECT_FLOAT_EQ(last.posY, static_cast<float>(fy));
  // Five more steps check that rest is stable: the height does not move and the vertical velocity
  // stays exactly zero, not merely small.
  for (int f = 0; f < 5; ++f) {
    last = rig.Step(u)[0];
    EXPECT_FLOAT_EQ(last.posY, static_cast<float>(fy));
    EXPECT_EQ(last.velY, 0.0f);
  }
  // While resting, floor friction has stopped the horizontal drift and the tilt has been laid
  // flat. The life is still positive because mLife is 1000.
  EXPECT_NEAR(last.velX, 0.0f, 1e-4);
  EXPECT_NEAR(last.tilt, 0.0f, 1e-3);
  EXPECT_GT(last.life, 0.0f);
}

// Each row switches off one condition for floor contact. Only the row with all of them on may end
// the step clamped to fy and moving up.
TEST_F(DebrisUpdateTest, FloorCatchesOnlyFallingPiecesWhileGroundAndCollideAreOn) {
  const struct {
    const char* name;
    float ground, collide, grav;
    bool caught;
  } rows[] = {
      {"ground on", 1.0f, 1.0f, 4.9f, true},
      {"ground 0.5 is off", 0.5f, 1.0f, 4.9f, false},
      {"collide 0 turns the floor off", 1.0f, 0.0f, 4.9f, false},
      {"weak gravity ignores the floor", 1.0f, 1.0f, 0.05f, false},
      {"rising pieces ignore the floor", 1.0f, 1.0f, -0.9f, false},
  };
  vex::Material mat = vex::kMaterials[1].constants;
  mat.mTurb = 0.0f;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Pieces pieces(debristest::kPieces);
    // Starting at 0.035 and falling at 1 per second, one frame carries the piece below fy. A
    // caught piece therefore ends at fy moving up, and an uncaught one ends below fy still
    // falling.
    pieces[0] = LivePiece(0.5f, 0.035f, mat);
    pieces[0].velY = -1.0f;
    pieces[0].grav = row.grav;
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.ground = row.ground;
    u.collide = row.collide;
    const Piece out = rig.Step(u)[0];
    // The floor height from the size that LivePiece gave the piece, worked out the same way as in
    // the bounce test.
    const float fy = 0.03f + 0.5f * pieces[0].size;
    if (row.caught) {
      EXPECT_FLOAT_EQ(out.posY, fy);
      EXPECT_GT(out.velY, 0.0f);
    } else {
      EXPECT_LT(out.posY, fy);
      EXPECT_LT(out.velY, 0.0f);
    }
  }
}

// The body fills the left half of the frame; its large blur falls linearly across
// x = 0.5, so the outward normal is +x everywhere near the outline.
class DebrisBodyTest : public DebrisUpdateTest {
 protected:
  void SetUp() override {
    DebrisUpdateTest::SetUp();
    rig.SetField(debristest::MakeFloatTexture(480, 270, [](float x, float) {
      return std::array<float, 4>{x < 0.5f ? 1.0f : 0.0f, 0.8f, std::clamp(0.5f + (0.5f - x) * 2.0f, 0.0f, 1.0f), 0.5f};
    }));
    // Every phys texel carries the same body velocity, so the contact frame is the same wherever
    // the piece hits.
    rig.SetPhys(debristest::MakeFloatTexture(480, 270, [](float, float) {
      return std::array<float, 4>{kBodyVel[0], kBodyVel[1], 0, 0};
    }));
  }
  // The references multiply these values by 1.6 and then take the x part times kAspect to get the
  // body's velocity in P space.
  static constexpr float kBodyVel[2] = {0.1f, 0.05f};
};

TEST_F(DebrisBodyTest, PieceInsideIsPushedOutAlongTheNormalWithRestitutionAndFriction) {
  vex::Material mat = vex::kMaterials[0].constants;  // Fragment: mRest 0.25, mFric 0.4
  mat.mTurb = 0.0f;
  // A 2 s time constant keeps drag small. A 2 s life makes life fall by 1/2 per second, which the
  // young-piece row relies on.
  mat.mTau = 2.0f;
  mat.mLife = 2.0f;
  const struct {
    const char* name;
    float collide, life, z, velX;
    bool hits;     // the velocity reflects off the surface
    bool pushed;   // the position moves out along the normal
  } rows[] = {
      {"full collision", 1.0f, 0.5f, 0.0f, -0.5f, true, true},
      {"collide scales restitution, friction and push", 0.5f, 0.5f, 0.0f, -0.5f, true, true},
      {"collide 0 passes through", 0.0f, 0.5f, 0.0f, -0.5f, false, false},
      {"a piece younger than 0.08 s passes through", 1.0f, 1.0f - 0.05f / 2.0f, 0.0f, -0.5f, false, false},
      {"a piece off the body's plane passes through", 1.0f, 0.5f, 0.3f, -0.5f, false, false},
      {"a piece moving outwards is only pushed", 1.0f, 0.5f, 0.0f, 0.5f, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Pieces pieces(debristest::kPieces);
    Piece& p = pieces[0];
    // x = 0.4 lies inside the body, where the blur reads 0.5 + 0.1*2 = 0.7.
    p = LivePiece(0.4f, 0.5f, mat);
    p.velX = row.velX;
    p.velY = 0.2f;
    p.life = row.life;
    p.z = row.z;
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.collide = row.collide;
    u.ground = 0.0f;
    const Piece out = rig.Step(u)[0];

    // Reference in double precision.
    const double k = std::exp(-kDt60 / mat.mTau);
    // Drag-only flight for one frame, as in ClosedForm with no gravity. The y position is not
    // checked here.
    double vx = p.velX * k, vy = p.velY * k;
    double x = p.posX + p.velX * mat.mTau * (1 - k);
    double spin = 0, tspd = 0;
    const double c = row.collide;
    if (row.hits) {
      // The body velocity taken to P space: scaled by 1.6, and the x part also stretched by the
      // aspect.
      const double bx = kBodyVel[0] * 1.6 * kAspect, by = kBodyVel[1] * 1.6;
      const double vrx = vx * kAspect - bx, vry = vy - by;  // n = (1, 0): vn = vrx
      // The reflection is only meaningful while the piece approaches the surface, so this guards
      // the row setup.
      ASSERT_LT(vrx, 0.0);
      // Collide scales both coefficients. The normal speed is reversed and cut to mRest times
      // itself, and the tangential speed keeps 1 - fr of itself.
      const double r = mat.mRest * c, fr = mat.mFric * c;
      const double nvrx = -r * vrx, nvry = vry * (1 - fr);
      // Tangential slip sets the spin and normal impact speed sets the tilt speed. Both are zero
      // when collide is 0.
      spin = -vry * 40 * fr;
      tspd = std::abs(vrx) * 6 * fr;
      // The body velocity is added back and the x component is returned from P space to uv.
      vx = (bx + nvrx) / kAspect;
      vy = by + nvry;
    }
    // The push is ((0.8 - 0.5) * 0.03 + 0.004) = 0.013 in P, divided by the aspect to give uv, and
    // scaled by collide, so 0.0065 / kAspect at collide 0.5.
    if (row.pushed) x += (1.0 / kAspect) * ((0.8 - 0.5) * 0.03 + 0.004) * c;

    EXPECT_NEAR(out.posX, x, 1e-5);
    EXPECT_NEAR(out.velX, vx, 1e-4);
    EXPECT_NEAR(out.velY, vy, 1e-4);
    // Spin and tilt speed set by the hit have already decayed once in the same frame, with time
    // constants of 1.5 s and 2 s.
    EXPECT_NEAR(out.spin, spin * std::exp(-kDt60 / 1.5), 1e-3);
    EXPECT_NEAR(out.tspd, tspd * std::exp(-kDt60 / 2.0), 1e-3);
  }
}

// Flight with collisions turned back on. Reflection at either side wall keeps mRest of the speed.
TEST_F(DebrisUpdateTest, SideWallsReflectWithRestitution) {
  vex::Material mat = Flight();
  mat.mCollide = 1.0f;
  mat.mRest = 0.45f;
  const struct {
    const char* name;
    float x, vx, collide;
    bool reflected;
    // The x coordinate a reflected piece is clamped to; it is unused on rows that are not
    // reflected.
    float wall;
  } rows[] = {
      {"right wall", 0.995f, 1.0f, 1.0f, true, 1.0f},
      {"left wall", 0.005f, -1.0f, 1.0f, true, 0.0f},
      {"collide 0: no walls", 0.995f, 1.0f, 0.0f, false, 0.0f},
      {"outside but moving back in", 1.05f, -0.1f, 1.0f, false, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Pieces pieces(debristest::kPieces);
    // At 1 per second a piece at 0.995 passes x = 1 within one frame (about 0.0167 of travel);
    // likewise for 0.005 moving left.
    pieces[0] = LivePiece(row.x, 0.5f, mat);
    pieces[0].velX = row.vx;
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.collide = row.collide;
    const Piece out = rig.Step(u)[0];
    const double k = std::exp(-kDt60 / mat.mTau);
    const double flownX = row.x + row.vx * mat.mTau * (1 - k);
    if (row.reflected) {
      // The piece sits exactly on the wall. Its velocity is the post-drag speed reversed and
      // scaled by mRest, for example -1 * k * 0.45 on the right wall.
      EXPECT_FLOAT_EQ(out.posX, row.wall);
      EXPECT_NEAR(out.velX, -row.vx * k * mat.mRest, 1e-5);
    } else {
      // A piece already outside but heading back in is left to fly unreflected.
      EXPECT_NEAR(out.posX, flownX, 1e-5);
      EXPECT_NEAR(out.velX, row.vx * k, 1e-5);
    }
  }
}

TEST_F(DebrisUpdateTest, PiecesDieOutsideTheExtendedFrame) {
  const vex::Material mat = Flight();  // no walls, so pieces may leave
  const struct {
    float x, y;
    // Each pair of rows straddles one bound of the extended frame, ±0.01 either side: x at -0.2
    // and 1.2, y at -0.2 and 1.35.
    bool alive;
  } rows[] = {{1.19f, 0.5f, true},  {1.21f, 0.5f, false}, {-0.19f, 0.5f, true}, {-0.21f, 0.5f, false},
              {0.5f, -0.19f, true}, {0.5f, -0.21f, false}, {0.5f, 1.34f, true},  {0.5f, 1.36f, false}};
  Pieces pieces(debristest::kPieces);
  // Only the first eight slots hold pieces; the rest keep the default state.
  for (size_t r = 0; r < std::size(rows); ++r) pieces[r] = LivePiece(rows[r].x, rows[r].y, mat);
  rig.SetPieces(pieces);
  UpdateUniforms u;
  u.mat = mat;
  const Pieces out = rig.Step(u);
  for (size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(testing::Message() << rows[r].x << ", " << rows[r].y);
    // A piece that stays in keeps nearly all its life after one frame. A piece that leaves is
    // freed with life exactly 0, not a small negative value.
    if (rows[r].alive)
      EXPECT_GT(out[r].life, 0.9f);
    else
      EXPECT_EQ(out[r].life, 0.0f);
  }
}

// With no gravity the pieces stay at the centre, so only running out of life can end them.
TEST_F(DebrisUpdateTest, LifeRunsOutAfterLifeTimesLifeScale) {
  vex::Material mat = Flight();
  mat.mG = 0.0f;
  mat.mLife = 1.2f;
  const struct {
    float lifeS;
    double seconds;
  } rows[] = {{1.25f, 1.5}, {0.6f, 0.72}, {0.0f, 1.2} /* unset scale reads as 1 */};
  Pieces pieces(debristest::kPieces);
  for (size_t r = 0; r < std::size(rows); ++r) {
    pieces[r] = LivePiece(0.5f, 0.5f, mat);
    pieces[r].lifeS = rows[r].lifeS;
  }
  rig.SetPieces(pieces);
  UpdateUniforms u;
  u.mat = mat;
  int diedAt[std::size(rows)] = {};
  // 120 frames (2 s) outlasts the longest life of 90 frames. Frames are counted from 1, so a
  // diedAt of 0 can mean not yet dead.
  for (int f = 1; f <= 120; ++f) {
    const Pieces out = rig.Step(u);
    for (size_t r = 0; r < std::size(rows); ++r) {
      // Life is clamped at zero and never goes negative, even in the frames after death.
      EXPECT_GE(out[r].life, 0.0f);
      if (!diedAt[r] && out[r].life <= 0.0f) diedAt[r] = f;
    }
  }
  for (size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(rows[r].lifeS);
    // A tolerance of one frame allows for where the last decrement falls.
    EXPECT_NEAR(diedAt[r], rows[r].seconds * 60.0, 1.0);
  }
}

// Spawning: which places a free piece may break off from.
struct SpawnCase {
  const char* name;
  debristest::SpawnWorld world;
  int materialRow;
  float amount;
  float useMotion;
  bool births;
  bool drips;
};

// The fixture runs once for each SpawnCase given to INSTANTIATE_TEST_SUITE_P below.
class DebrisSpawnTest : public DebrisUpdateTest, public testing::WithParamInterface<SpawnCase> {};

TEST_P(DebrisSpawnTest, FreePiecesSpawnOnlyWhereTheRulesAllow) {
  const SpawnCase& c = GetParam();
  // Builds the world's field, phys and look into the rig before any seed is tried.
  debristest::BuildSpawnWorld(rig, c.world);
  const vex::Material& mat = vex::kMaterials[c.materialRow].constants;
  int births = 0;
  // Births are pooled over four seeds, so a case expecting births needs only one seed to produce
  // any, while a case expecting none must stay empty for all four.
  for (float seed : {1.61803f, 2.23606f, 5.94427f, 101.3f}) {
    // Each seed starts from an empty pool, so births from one seed cannot carry over into the
    // next.
    rig.SetPieces(Pieces(debristest::kPieces));
    UpdateUniforms u;
    u.mat = mat;
    u.amount = c.amount;
    u.useMotion = c.useMotion;
    u.seed = seed;
    const Pieces out = rig.Step(u);
    for (int i = 0; i < debristest::kPieces; ++i) {
      const Piece& p = out[i];
      // A slot that did not spawn this frame must still be empty: the step never gives life to a
      // slot without flagging the birth.
      if (p.spawned == 0.0f) {
        EXPECT_EQ(p.life, 0.0f) << i;
        continue;
      }
      ++births;
      SCOPED_TRACE(testing::Message() << "piece " << i << " at " << p.posX << ", " << p.posY);
      // A newborn has its flag set to exactly 1, full life, and zero depth, angle and tilt.
      EXPECT_EQ(p.spawned, 1.0f);
      EXPECT_EQ(p.life, 1.0f);
      EXPECT_EQ(p.z, 0.0f);
      EXPECT_EQ(p.ang, 0.0f);
      EXPECT_EQ(p.tilt, 0.0f);
      // Where the look is nearly opaque (the left half) and on the outline.
      EXPECT_LT(p.posX, 0.5f);
      // The blur must lie within 0.325 of 0.5, the band around the outline that births are
      // confined to.
      const float b = c.world.LargeBlur(p.posY);
      EXPECT_LE(std::abs(b - 0.5f), 0.3251f);
      // Sizes fall in the clamp range 0.4 * mSizeMin to 2 * mSizeMax, with 0.1% slack for float
      // rounding.
      EXPECT_GE(p.size, 0.4f * mat.mSizeMin * 0.999f);
      EXPECT_LE(p.size, 2.0f * mat.mSizeMax * 1.001f);
      // These ranges match the birth formulas checked in NewbornStateFollowsTheBirthFormulas:
      // lifeS = 0.6 + 0.8 * fract(...) and sd = 97 * hx.
      EXPECT_GE(p.lifeS, 0.6f);
      EXPECT_LE(p.lifeS, 1.4f);
      EXPECT_GE(p.sd, 0.0f);
      EXPECT_LT(p.sd, 97.0f);
      // A drip leaves with no push of its own: a fixed downward velocity of 0.05 and no depth
      // speed.
      if (c.drips) {
        EXPECT_FLOAT_EQ(p.velX, 0.0f);
        EXPECT_FLOAT_EQ(p.velY, -0.05f);
        EXPECT_EQ(p.vz, 0.0f);
      }
    }
  }
  // Births are counted across all four seeds and every slot.
  if (c.births)
    EXPECT_GT(births, 0);
  else
    EXPECT_EQ(births, 0);
}

// The default spawn world, or a copy edited by a captureless lambda, which converts to the
// function pointer this overload takes.
debristest::SpawnWorld World() { return {}; }
debristest::SpawnWorld World(void (*edit)(debristest::SpawnWorld&)) {
  debristest::SpawnWorld w;
  edit(w);
  return w;
}

// Each case names one rule that allows or forbids spawning, with a default world as the baseline
// that does spawn.
INSTANTIATE_TEST_SUITE_P(
    Rules, DebrisSpawnTest,
    testing::Values(
        SpawnCase{"moving outline under an opaque look", World(), 0, 1.0f, 1.0f, true, false},
        SpawnCase{"Debris 0", World(), 0, 0.0f, 1.0f, false, false},
        SpawnCase{"look alpha below 0.6", World([](debristest::SpawnWorld& w) { w.lookAlphaLeft = 0.55f; }), 0, 1.0f,
                  1.0f, false, false},
        SpawnCase{"motion below 0.3", World([](debristest::SpawnWorld& w) { w.motion = 0.25f; }), 0, 1.0f, 1.0f, false,
                  false},
        SpawnCase{"motion ignored without a motion pass", World([](debristest::SpawnWorld& w) { w.motion = 0.0f; }), 0,
                  1.0f, 0.0f, true, false},
        SpawnCase{"body slower than 0.15", World([](debristest::SpawnWorld& w) { w.bodyVelX = 0.05f; }), 0, 1.0f,
                  1.0f, false, false},
        // 0.07 x 1.6 is 0.112 uv/s, below 0.15, but 0.199 P units per second.
        SpawnCase{"body speed counts in P units", World([](debristest::SpawnWorld& w) { w.bodyVelX = 0.07f; }), 0,
                  1.0f, 1.0f, true, false},
        SpawnCase{"no outline", World([](debristest::SpawnWorld& w) { w.flatField = true; }), 0, 1.0f, 1.0f, false,
                  false},
        SpawnCase{"water drips from a body at rest under a downward outline",
                  World([](debristest::SpawnWorld& w) {
                    // A body at rest sitting above the outline makes the outline face downwards,
                    // which is the drip condition.
                    w.bodyVelX = 0.0f;
                    w.bodyAbove = true;
                  }),
                  3, 1.0f, 1.0f, true, true},
        SpawnCase{"no drips from an upward outline", World([](debristest::SpawnWorld& w) { w.bodyVelX = 0.0f; }), 3,
                  1.0f, 1.0f, false, false},
        SpawnCase{"no drips for a material that does not drip",
                  World([](debristest::SpawnWorld& w) {
                    w.bodyVelX = 0.0f;
                    w.bodyAbove = true;
                  }),
                  0, 1.0f, 1.0f, false, false}),
    [](const testing::TestParamInfo<SpawnCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so every other
      // character is replaced; "Debris 0" becomes "Debris_0".
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(DebrisUpdateTest, NewbornPieceDoesNotMoveInItsBirthFrame) {
  // The default spawn world, which produces births with row 0 at amount 1.
  debristest::BuildSpawnWorld(rig, {});
  UpdateUniforms u;
  u.mat = vex::kMaterials[0].constants;
  u.amount = 1.0f;
  u.useMotion = 1.0f;

  // The same frame with a short and a long step: births depend on the seed only,
  // and a newborn piece sits exactly at its candidate point.
  rig.SetPieces(Pieces(debristest::kPieces));
  // First the default step, then the same empty pool and seed with a step of 1/15 s.
  const Pieces shortStep = rig.Step(u);
  u.dt = 1.0f / 15.0f;
  rig.SetPieces(Pieces(debristest::kPieces));
  const Pieces longStep = rig.Step(u);
  int births = 0;
  for (int i = 0; i < debristest::kPieces; ++i) {
    // The birth pattern must not depend on dt.
    ASSERT_EQ(shortStep[i].spawned, longStep[i].spawned) << i;
    if (shortStep[i].spawned != 1.0f) continue;
    ++births;
    // Exact equality: a newborn is placed at its candidate point and not integrated, however long
    // the step.
    EXPECT_EQ(shortStep[i].posX, longStep[i].posX) << i;
    EXPECT_EQ(shortStep[i].posY, longStep[i].posY) << i;
    // It does carry a nonzero velocity, so the equal positions are not just a piece at rest.
    EXPECT_GT(std::hypot(shortStep[i].velX, shortStep[i].velY), 0.0f) << i;
  }
  ASSERT_GT(births, 0);

  // From the next frame on it flies, and it is no longer newborn.
  rig.SetPieces(shortStep);
  u.dt = 1.0f / 60.0f;
  u.amount = 0.0f;
  const Pieces next = rig.Step(u);
  for (int i = 0; i < debristest::kPieces; ++i) {
    if (shortStep[i].spawned != 1.0f) continue;
    // The newborn flag is cleared, the piece starts ageing, and it has moved.
    EXPECT_EQ(next[i].spawned, 0.0f) << i;
    EXPECT_LT(next[i].life, 1.0f) << i;
    EXPECT_NE(next[i].posX, shortStep[i].posX) << i;
  }
}

// Flight is kept, with turbulence as the only force.
TEST_F(DebrisUpdateTest, TurbulenceKicksTheVelocityAndMovesThePieceFromTheNextFrame) {
  vex::Material mat = Flight();
  mat.mTurb = 0.25f;
  Pieces pieces(debristest::kPieces);
  for (Piece& p : pieces) p = LivePiece(0.5f, 0.5f, mat);  // at rest, no gravity
  rig.SetPieces(pieces);
  UpdateUniforms u;
  u.mat = mat;
  u.seed = 2.23606f;
  u.dt = 1.0f / 30.0f;
  // Two steps of 1/30 s: the first kicks the velocity, the second moves the piece with it.
  const Pieces kicked = rig.Step(u);
  const Pieces moved = rig.Step(u);

  // The kick scales with sqrt(dt), so the spread of a random walk made of many kicks depends on
  // elapsed time and not on how many steps it took. Here 0.25 * sqrt(1/30) * 4 ≈ 0.183.
  const double gain = mat.mTurb * std::sqrt(static_cast<double>(u.dt)) * 4.0;
  const double k = std::exp(-u.dt / mat.mTau);
  int checked = 0;
  for (int i = 0; i < debristest::kPieces; ++i) {
    SCOPED_TRACE(i);
    // In the kick frame the position has not moved at all, because the velocity it moves with was
    // still zero.
    EXPECT_EQ(kicked[i].posX, 0.5f);
    EXPECT_EQ(kicked[i].posY, 0.5f);
    const float fi = static_cast<float>(i);
    // The same hashes the shader draws for piece i and the frame seed; the y hash swaps the
    // arguments and offsets the index by 5.
    const double hx = debristest::H21(fi, u.seed), hy = debristest::H21(u.seed, fi + 5.0f);
    // The x kick is divided by the aspect, so the kick has the same size in both directions of P
    // space.
    EXPECT_NEAR(kicked[i].velX, (hx - 0.5) * gain / kAspect, 1e-4);
    EXPECT_NEAR(kicked[i].velY, (hy - 0.5) * gain, 1e-4);
    // The second frame moves the piece by the drag closed form applied to the kicked velocity. Its
    // own new kick shows only from the frame after.
    EXPECT_NEAR(moved[i].posX, 0.5 + kicked[i].velX * mat.mTau * (1 - k), 1e-6);
    EXPECT_NEAR(moved[i].posY, 0.5 + kicked[i].velY * mat.mTau * (1 - k), 1e-6);
    ++checked;
  }
  // Confirms that the loop visited every slot, so no piece was skipped.
  EXPECT_EQ(checked, debristest::kPieces);
}

TEST_F(DebrisUpdateTest, DepthAndRotationDecayAndDepthIsClamped) {
  vex::Material mat = Flight();
  mat.mG = 0.0f;
  mat.mTau = 0.3f;  // a short drag time, so the depth drag shows
  const struct {
    // The last two rows reach the depth clamp: -1.0 falling at 3 per second hits -1.1, and 2.9
    // rising at 3 per second hits 3.0.
    float z, vz;
  } rows[] = {{0.0f, -0.6f}, {0.2f, 0.8f}, {-1.0f, -3.0f} /* reaches -1.1 */, {2.9f, 3.0f} /* reaches 3.0 */};
  // Half a second as 30 steps and as 10 steps. The reference is stepped in the same way, so the
  // order of operations within a step matters.
  for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
    SCOPED_TRACE(dt);
    Pieces pieces(debristest::kPieces);
    for (size_t r = 0; r < std::size(rows); ++r) {
      Piece& p = pieces[r];
      p = LivePiece(0.5f, 0.5f, mat);
      p.z = rows[r].z;
      p.vz = rows[r].vz;
      p.ang = 0.2f;
      p.spin = 3.0f;
      p.tilt = 0.1f;
      p.tspd = -2.0f;
    }
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.dt = dt;
    const int frames = static_cast<int>(std::lround(0.5 / dt));
    const Pieces out = Run(u, frames);
    for (size_t r = 0; r < std::size(rows); ++r) {
      SCOPED_TRACE(r);
      // Depth velocity takes the flight's drag factor, then moves the depth.
      double z = rows[r].z, vz = rows[r].vz, ang = 0.2, spin = 3.0, tilt = 0.1, tspd = -2.0;
      // Stepped and not in closed form, because the clamp makes depth depend on the path. The
      // depth speed decays before it moves the depth, while angle and tilt move with their speeds
      // before those decay.
      for (int f = 0; f < frames; ++f) {
        vz *= std::exp(-dt / mat.mTau);
        z = std::clamp(z + vz * dt, -1.1, 3.0);
        ang += spin * dt;
        // Spin decays with a 1.5 s time constant and tilt speed with 2 s, whatever the material's
        // mTau.
        spin *= std::exp(-dt / 1.5);
        tilt += tspd * dt;
        tspd *= std::exp(-dt / 2.0);
      }
      EXPECT_NEAR(out[r].z, z, 1e-4);
      EXPECT_NEAR(out[r].vz, vz, 1e-4);
      EXPECT_NEAR(out[r].ang, ang, 1e-4);
      EXPECT_NEAR(out[r].spin, spin, 1e-4);
      EXPECT_NEAR(out[r].tilt, tilt, 1e-4);
      EXPECT_NEAR(out[r].tspd, tspd, 1e-4);
    }
  }
}

// Solid again. Each run makes the piece land with exactly one chosen bounce speed.
TEST_F(DebrisUpdateTest, AFloorBounceSlowerThan006Settles) {
  vex::Material mat = vex::kMaterials[1].constants;  // Solid: mRest 0.45
  mat.mTurb = 0.0f;
  mat.mLife = 1000.0f;
  const double dt = kDt60, grav = 4.9, tau = mat.mTau;
  // k is one frame's drag factor, and gv is the falling speed reached in the limit under this
  // gravity.
  const double k = std::exp(-dt / tau), gv = -grav * tau;
  // One bounce speed just below the 0.06 settling threshold and one just above it.
  for (double bounce : {0.055, 0.065}) {
    SCOPED_TRACE(bounce);
    Pieces pieces(debristest::kPieces);
    Piece& p = pieces[0];
    p = LivePiece(0.5f, 0.0f, mat);
    const double fy = 0.03 + 0.5 * p.size;
    // Start just above the floor with the speed that meets it at -bounce / mRest.
    const double v0 = gv + (-bounce / mat.mRest - gv) / k;
    p.posY = static_cast<float>(fy + 0.0005);
    p.velY = static_cast<float>(v0);
    p.grav = static_cast<float>(grav);
    // Makes sure one frame of flight from 0.0005 above the floor does cross it, so the bounce
    // happens in this step.
    ASSERT_LT(p.posY + gv * dt + (v0 - gv) * tau * (1 - k), fy);
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    const Piece out = rig.Step(u)[0];
    EXPECT_FLOAT_EQ(out.posY, static_cast<float>(fy));
    // Below 0.06 the rebound is cancelled outright; above it, the rebound survives at the
    // predicted speed.
    if (bounce < 0.06)
      EXPECT_EQ(out.velY, 0.0f);
    else
      EXPECT_NEAR(out.velY, bounce, 2e-4);
  }
}

// An outline that runs diagonally across the frame: the normal and the push are
// worked out in P space, where x is stretched by the aspect.
TEST_F(DebrisUpdateTest, CollisionWithASlantedSurfaceWorksInPSpace) {
  const double ax = 0.6, ay = 0.4;  // the large blur falls towards +x and +y
  rig.SetField(debristest::MakeFloatTexture(480, 270, [&](float x, float y) {
    // b = 0.5 at (0.5, 0.5), so the piece starts on the outline and the blur rises towards the
    // lower left.
    const float b = static_cast<float>(0.5 + ax * (0.5 - x) + ay * (0.5 - y));
    return std::array<float, 4>{1.0f, 0.9f, b, 0.5f};
  }));
  const float body[2] = {0.1f, -0.05f};
  rig.SetPhys(debristest::MakeFloatTexture(480, 270, [&](float, float) {
    return std::array<float, 4>{body[0], body[1], 0, 0};
  }));
  vex::Material mat = vex::kMaterials[0].constants;  // Fragment: mRest 0.25, mFric 0.4
  mat.mTurb = 0.0f;
  mat.mTau = 2.0f;
  mat.mLife = 2.0f;
  for (double collide : {1.0, 0.6}) {
    SCOPED_TRACE(collide);
    Pieces pieces(debristest::kPieces);
    Piece& p = pieces[0];
    // Old enough (life 0.5) and close enough to the plane (z 0.1) to collide, unlike the
    // pass-through rows of the body test.
    p = LivePiece(0.5f, 0.5f, mat);
    p.velX = -0.4f;
    p.velY = -0.3f;
    p.life = 0.5f;
    p.z = 0.1f;
    rig.SetPieces(pieces);
    UpdateUniforms u;
    u.mat = mat;
    u.collide = static_cast<float>(collide);
    u.ground = 0.0f;
    const Piece out = rig.Step(u)[0];

    const double k = std::exp(-kDt60 / mat.mTau);
    // One frame of drag-only flight in both axes before the contact response is applied.
    double x = p.posX + p.velX * mat.mTau * (1 - k), y = p.posY + p.velY * mat.mTau * (1 - k);
    double vx = p.velX * k, vy = p.velY * k;
    // Outward normal: down the blur's gradient, the x part divided by the aspect.
    const double gx = ax / kAspect, gy = ay, gl = std::hypot(gx, gy);
    // In P space the outward normal is (0.6 / kAspect, 0.4) normalised, since the x gradient per P
    // unit is the uv gradient divided by the aspect.
    const double nx = gx / gl, ny = gy / gl;
    const double bx = body[0] * 1.6 * kAspect, by = body[1] * 1.6;
    const double vrx = vx * kAspect - bx, vry = vy - by;
    const double vn = vrx * nx + vry * ny;
    // The piece must be moving into the surface, or no reflection happens.
    ASSERT_LT(vn, 0.0);
    // The tangential part: the relative velocity with its normal component removed.
    const double tx = vrx - vn * nx, ty = vry - vn * ny;
    const double r = mat.mRest * collide, fr = mat.mFric * collide;
    // The normal part is reversed and cut by r, the tangential part is kept at 1 - fr, the body
    // velocity is added back, and x is returned to uv.
    vx = (bx - r * vn * nx + tx * (1 - fr)) / kAspect;
    vy = by - r * vn * ny + ty * (1 - fr);
    // Spin uses the cross product of tangent and normal. With n = (1, 0) it reduces to -vry * 40 *
    // fr, as in the body test.
    const double spin = (tx * ny - ty * nx) * 40 * fr, tspd = std::abs(vn) * 6 * fr;
    const double pen = (0.9 - 0.5) * 0.03 + 0.004;
    // The push runs along the normal by pen * collide, with the x part returned to uv.
    x += nx / kAspect * pen * collide;
    y += ny * pen * collide;

    EXPECT_NEAR(out.posX, x, 2e-5);
    EXPECT_NEAR(out.posY, y, 2e-5);
    EXPECT_NEAR(out.velX, vx, 2e-4);
    EXPECT_NEAR(out.velY, vy, 2e-4);
    EXPECT_NEAR(out.spin, spin * std::exp(-kDt60 / 1.5), 2e-3);
    EXPECT_NEAR(out.tspd, tspd * std::exp(-kDt60 / 2.0), 2e-3);
  }
}

// Same as GLSL smoothstep: a Hermite ramp clamped to 0 and 1.
double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
// Same as GLSL fract for the references below.
double Fract(double x) { return x - std::floor(x); }
// Whether x lies within d of a whole number, where fract() may wrap either way.
bool NearWhole(double x, double d) { return std::abs(x - std::round(x)) < d; }

// The complete state of a newborn piece. The randoms hh.x and hh.y are predicted
// with the hash; hh.z and hh.w are read back from tspd and vz (their hash arguments
// are products that the shader compiler may fold into one constant, which changes
// the hash), and every other field must agree with all four.
TEST_F(DebrisUpdateTest, NewbornStateFollowsTheBirthFormulas) {
  const struct {
    const char* name;
    int materialRow;
    // Body speed before the 1.6 scale, and the inertia uniform that scales inherited speed, pop
    // and depth speed.
    float bodyVelX, inertia;
  } rows[] = {
      {"Fragment: weak gravity, a violent move", 0, 0.5f, 1.0f},
      {"Solid: a gentle move", 1, 0.2f, 1.0f},
      {"Water: smaller on violent moves", 3, 0.5f, 1.0f},
      {"Gas Fire: rising, half inertia", 5, 0.2f, 0.5f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    debristest::SpawnWorld world;  // outline at y = 0.5, the body below it: outward is +y
    world.bodyVelX = row.bodyVelX;
    debristest::BuildSpawnWorld(rig, world);
    const vex::Material& m = vex::kMaterials[row.materialRow].constants;
    // bvx is the body speed in uv per second; spd is the same speed in P space, which is what the
    // strength ramp reads.
    const double bvx = row.bodyVelX * 1.6, spd = bvx * kAspect;
    // Strength is 0 at a P speed of 0.15 and 1 at 1.2. For example, 0.5 * 1.6 * kAspect is well up
    // the ramp.
    const double strong = Smoothstep(0.15, 1.2, spd);
    // The share of the body's horizontal speed that the piece takes with it.
    const double inherited = bvx * m.mInherit * row.inertia;
    const double sMid = 0.5 * (m.mSizeMin + m.mSizeMax);
    int births = 0;
    // Three seeds, so each row sees several sets of hash values.
    for (float seed : {1.61803f, 2.23606f, 5.94427f}) {
      rig.SetPieces(Pieces(debristest::kPieces));
      UpdateUniforms u;
      u.mat = m;
      u.amount = 1.0f;
      u.useMotion = 1.0f;
      u.inertia = row.inertia;
      u.seed = seed;
      const Pieces out = rig.Step(u);
      for (int i = 0; i < debristest::kPieces; ++i) {
        const Piece& p = out[i];
        if (p.spawned != 1.0f) continue;
        ++births;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " piece " << i);
        const float fi = static_cast<float>(i);
        const double hx = debristest::H21(fi, seed + 7.0f), hy = debristest::H21(fi + 9.0f, seed);
        // hz and hw are recovered by inverting tspd = (hz - 0.5) * 2 * (1.2 * mSpin + 0.4) * (0.4
        // + strong), and the matching vz formula.
        const double hz = p.tspd / (2 * (1.2 * m.mSpin + 0.4) * (0.4 + strong)) + 0.5;
        const double hw = p.vz / (2 * (1.8 * m.mPop + 0.15) * (0.4 + strong) * row.inertia) + 0.5;
        // Recovered values must lie in the hash's range [0, 1), with slack for rounding. Anything
        // outside would mean the tspd or vz formula differs.
        EXPECT_GE(hz, -1e-4);
        EXPECT_LT(hz, 1.0001);
        EXPECT_GE(hw, -1e-4);
        EXPECT_LT(hw, 1.0001);

        EXPECT_NEAR(p.sd, 97 * hx, 1e-3);
        // Materials with mG in [0, 0.5) get a small gravity between 0.02 and 0.14. All others get
        // mG times a factor between 0.8 and 1.2.
        const double grav = (m.mG >= 0 && m.mG < 0.5) ? 0.02 + 0.12 * hx : m.mG * (0.8 + 0.4 * hx);
        EXPECT_NEAR(p.grav, grav, 1e-4 * (1 + std::abs(grav)));
        EXPECT_NEAR(p.spin, (hy - 0.5) * 2 * m.mSpin * (0.5 + strong), 1e-4);

        // The sign of mSizeBy picks whether violent moves push the size towards mSizeMax or
        // mSizeMin, and its magnitude scales how far.
        const double target = m.mSizeBy >= 0 ? m.mSizeMax : m.mSizeMin;
        double size = (sMid + (target - sMid) * strong * std::abs(m.mSizeBy)) * (0.65 + 0.7 * hz);
        // hw spreads the size by up to exp(±0.95) before the clamp to the allowed range.
        size *= std::exp((hw - 0.5) * 1.9);
        size = std::clamp(size, 0.4 * m.mSizeMin, 2.0 * m.mSizeMax);
        EXPECT_NEAR(p.size, size, 1e-3 * size);

        // Skipped where fract wraps: a tiny float difference could turn an argument just under 1
        // into one just over 0, moving lifeS by 0.8.
        if (!NearWhole(7.31 * hx + hw, 1e-3)) {
          EXPECT_NEAR(p.lifeS, 0.6 + 0.8 * Fract(7.31 * hx + hw), 1e-3);
        }
        // Skipped for the same reason, since `keep` below uses fract(5.3 * hy).
        if (NearWhole(5.3 * hy, 1e-3)) continue;
        // Pop along the outward normal (+y) and a random push, then the mass rule.
        const double popY = m.mPop * (0.6 + 0.8 * hz) * (0.5 + strong) * row.inertia;
        double vx = inherited + (hx - 0.5) * 0.14 / kAspect * (0.5 + strong);
        double vy = popY + (hy - 0.5) * 0.14 * (0.5 + strong);
        // Larger pieces leave slower: the random and pop parts are divided by sqrt(size / sMid),
        // clamped to 0.4 to 2.5. The inherited part is scaled by keep, which runs from 0.7 to 1.3.
        const double massK = std::clamp(size / sMid, 0.4, 2.5);
        const double keep = 0.7 + 0.6 * Fract(5.3 * hy);
        vx = (vx - inherited) / std::sqrt(massK) + inherited * keep;
        vy = vy / std::sqrt(massK);
        EXPECT_NEAR(p.velX, vx, 1e-3 * (1 + std::abs(vx)));
        EXPECT_NEAR(p.velY, vy, 1e-3 * (1 + std::abs(vy)));
      }
    }
    // At least ten births per row across the three seeds, so the formulas are checked on many
    // pieces.
    EXPECT_GT(births, 10);
  }
}

// Whether a free piece takes drips is drawn once per frame, not per candidate: about
// one free piece in four drips off a body at rest, however many candidates it tries.
TEST_F(DebrisUpdateTest, AboutOneFreePieceInFourTakesADrip) {
  debristest::SpawnWorld world;
  world.bodyVelX = 0.0f;
  world.bodyAbove = true;  // a downward-facing outline
  debristest::BuildSpawnWorld(rig, world);
  int tries = 0, drips = 0;
  // Eight seeds pool enough candidates for the measured share to be meaningful.
  for (int n = 1; n <= 8; ++n) {
    rig.SetPieces(Pieces(debristest::kPieces));
    UpdateUniforms u;
    u.mat = vex::kMaterials[3].constants;  // Water: tries with probability 0.95
    u.amount = 1.0f;
    u.useMotion = 1.0f;
    u.seed = static_cast<float>(n) * 0.61803f + 1.0f;
    const Pieces out = rig.Step(u);
    for (int i = 0; i < debristest::kPieces; ++i) {
      // Counts the slots that draw a try, using the hash below 0.95 that the shader uses. The
      // share below is measured against these tries and not against all slots.
      tries += debristest::H21(static_cast<float>(i), u.seed) < 0.95f;
      drips += out[i].spawned == 1.0f;
    }
  }
  // A draw per candidate would let about half of them drip, no draw nearly all.
  const double share = static_cast<double>(drips) / tries;
  // A band around one in four.
  EXPECT_GT(share, 0.15);
  EXPECT_LT(share, 0.32);
}

TEST_F(DebrisUpdateTest, NonFinitePieceIsFreed) {
  const vex::Material mat = Flight();
  Pieces pieces(debristest::kPieces);
  pieces[0] = LivePiece(0.5f, 0.5f, mat);
  // Two kinds of bad state: a NaN velocity and an infinite depth speed.
  pieces[0].velX = std::nanf("");
  pieces[1] = LivePiece(0.5f, 0.5f, mat);
  pieces[1].vz = INFINITY;
  rig.SetPieces(pieces);
  UpdateUniforms u;
  u.mat = mat;
  const Pieces out = rig.Step(u);
  for (int i = 0; i < 2; ++i) {
    // Both are freed, and every one of the sixteen fields comes back finite, so nothing non-finite
    // stays in the pool.
    EXPECT_EQ(out[i].life, 0.0f) << i;
    for (float v : out[i].Flat()) EXPECT_TRUE(std::isfinite(v)) << i;
  }
}

// The update drew each state texture in a draw of its own, `stage` choosing it,
// before it wrote all four in one draw. That program, kept as a fixture, and the
// one-draw program must give the same state bit for bit, frame after frame, for
// every material: pieces breaking off a body whose outline flips and whose speed
// changes, flying, hitting the body, the floor and the sides, dying.
TEST_F(DebrisUpdateTest, OneDrawGivesTheStateOfTheFourDrawProgramBitForBit) {
  std::ifstream in(VEX_SOURCE_DIR "/tests/gl/debris/fixtures/debrisUpdateFourDraws.glsl");
  std::stringstream text;
  text << in.rdbuf();
  // Catches a missing or unreadable fixture before anything is compiled from it.
  ASSERT_FALSE(text.str().empty());
  UpdateRig fourDraws;
  std::string log;
  // A second rig built from the fixture's text, run on the same inputs as the main rig.
  ASSERT_TRUE(fourDraws.Init(&log, text.str())) << log;

  // A fixed linear congruential sequence, so every run sees the same scenes. The top 24 bits
  // divided by 2^24 give a value in [0, 1).
  uint32_t seed = 2024u;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  int spawned = 0, compared = 0;
  for (int row = 0; row < vex::kMaterialRows; ++row) {
    SCOPED_TRACE(vex::kMaterials[row].label);
    const vex::Material& mat = vex::kMaterials[row].constants;
    Pieces start(debristest::kPieces);
    // Even slots start live and odd slots stay free, so births and flight are both exercised from
    // the first frame.
    for (int i = 0; i < debristest::kPieces; i += 2) {  // every other piece free to break off
      Piece& p = start[i];
      p = LivePiece(rnd(-0.1f, 1.1f), rnd(-0.05f, 1.0f), mat);
      p.velX = rnd(-1.5f, 1.5f);
      p.velY = rnd(-1.5f, 1.5f);
      p.life = rnd(0.05f, 0.95f);
      p.grav = rnd(0.0f, 1.0f);
      p.spin = rnd(-3.0f, 3.0f);
      p.size = rnd(mat.mSizeMin, mat.mSizeMax);
      p.z = rnd(-0.3f, 0.3f);
      p.vz = rnd(-0.5f, 0.5f);
      p.tspd = rnd(-2.0f, 2.0f);
    }
    // Both rigs start from identical state.
    rig.SetPieces(start);
    fourDraws.SetPieces(start);
    for (int f = 0; f < 6; ++f) {
      debristest::SpawnWorld world;
      // Body speed between 0.1 and 0.9, changing from frame to frame and from row to row.
      world.bodyVelX = 0.5f + 0.4f * std::sin(1.3f * static_cast<float>(f + row));
      // The outline flips every two frames (false, false, true, true, false, false), which
      // switches between break-offs and drips.
      world.bodyAbove = (f / 2) % 2 == 1;
      // Each frame's world is rebuilt in both rigs, so they read the same field, phys and look.
      debristest::BuildSpawnWorld(rig, world);
      debristest::BuildSpawnWorld(fourDraws, world);
      UpdateUniforms u;
      u.mat = mat;
      u.amount = 1.0f;
      u.useMotion = 1.0f;
      // Every third frame uses a 1/30 s step, so both programs also have to agree on longer steps.
      u.dt = (f % 3 == 2) ? 1.0f / 30.0f : 1.0f / 60.0f;
      // Both rigs get the same seed for the frame.
      u.seed = vex::DebrisStep::Seed(f + 1);
      const Pieces one = rig.Step(u);
      const Pieces four = fourDraws.Step(u);
      for (int i = 0; i < debristest::kPieces; ++i) {
        // Counts newborns over the whole run for the check at the end.
        spawned += one[i].spawned > 0.5f ? 1 : 0;
        ++compared;
        const std::array<float, 16> a = one[i].Flat(), b = four[i].Flat();
        // memcmp compares bit patterns, so even -0 against +0 or NaNs with different payloads
        // would count as different, which is stricter than comparing floats with ==.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof(a)), 0) << "frame " << f << " piece " << i;
      }
    }
  }
  // Without any births the comparison would say nothing about the spawning code.
  EXPECT_GT(spawned, 0) << "the scene never broke a piece off";
  std::printf("[ one draw vs four draws ] %d piece states compared, %d newborn, all identical\n", compared, spawned);
  fourDraws.Release();
}

}  // namespace
