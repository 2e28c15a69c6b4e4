// Body velocity (Lucas-Kanade flow, neighbour spread, persistence) and the
// inertial spring: the flow inputs and the physics program's one draw into both
// pairs, on 16-bit float targets as in the pipeline.
#include <algorithm>
#include <cmath>

#include "tests/gl/passes/PhysicsSteps.h"

namespace vextest {
namespace {

constexpr float kDt60 = 1.0f / 60.0f;
const float kDamping = 2.0f * 0.35f * std::sqrt(101.0f);

struct PhysicsResult {
  std::vector<float> spring;  // location 0: rg spring velocity, b soft mask, a luma
  std::vector<float> phys;    // location 1: rg body velocity, ba displacement
};

class PhysicsPassTest : public PhysicsStepTest {
 protected:
  int w_ = 64, h_ = 36;

  PhysicsResult Step(GLuint field, GLuint phys, GLuint spring, float dt, float warm, float inertia) {
    Target& springOut = NewTarget(w_, h_, GL_RGBA16F);
    Target& physOut = NewTarget(w_, h_, GL_RGBA16F);
    OneDrawStep({field, phys, spring, dt, warm, inertia}, springOut, physOut);
    return {springOut.ReadFloat(), physOut.ReadFloat()};
  }
  GLuint Uniform16F(Rgba c) {
    return Texture16F(w_, h_, [&](int, int) { return c; });
  }
  // The spring pair as a still frame leaves it: the same soft mask and luma as
  // the field, so the temporal derivative is zero.
  GLuint StillSpring(const std::function<Rgba(int, int)>& field, float vx = 0, float vy = 0) {
    return Texture16F(w_, h_, [&](int x, int y) {
      Rgba f = field(x, y);
      return Rgba{vx, vy, f.g, f.a};
    });
  }
};

// ------------------------------------------------------------ flow inputs

TEST_F(PhysicsPassTest, FlowInputsAreTheClampedDifferencesOfTheSignalAlsoInTheMargin) {
  // Values that half floats hold exactly, so the reference sees the same inputs.
  auto field = [](int x, int y) {
    return Rgba{1, static_cast<float>((x * 7 + y * 13) % 64) / 64, 0, static_cast<float>((x * 5 + y * 3) % 32) / 32};
  };
  auto spring = [](int x, int y) {
    return Rgba{0, 0, static_cast<float>((x * 3 + y * 11) % 64) / 64, static_cast<float>((x + y * 7) % 16) / 16};
  };
  const int m = vex::kFlowMargin;
  PhysicsInputs in;
  in.field = Texture16F(w_, h_, field);
  in.spring = Texture16F(w_, h_, spring);
  Target& flow = NewTarget(w_ + 2 * m, h_ + 2 * m, GL_RGBA32F);
  FlowInputs(in, flow);
  const std::vector<float> out = flow.ReadFloat();

  // The signal where a clamp-to-edge read of the field would find it.
  auto clampX = [&](int x) { return std::clamp(x, 0, w_ - 1); };
  auto clampY = [&](int y) { return std::clamp(y, 0, h_ - 1); };
  auto sig = [&](int x, int y) {
    const Rgba f = field(clampX(x), clampY(y));
    return 0.75f * f.g + 0.25f * f.a;
  };
  for (int py = 0; py < h_ + 2 * m; ++py)
    for (int px = 0; px < w_ + 2 * m; ++px) {
      const int x = px - m, y = py - m;
      const Rgba prev = spring(clampX(x), clampY(y));
      const Rgba got = At(out, w_ + 2 * m, px, py);
      ASSERT_NEAR(got.r, sig(x + 1, y) - sig(x - 1, y), 1e-6f) << x << "," << y;
      ASSERT_NEAR(got.g, sig(x, y + 1) - sig(x, y - 1), 1e-6f) << x << "," << y;
      ASSERT_NEAR(got.b, sig(x, y) - (0.75f * prev.b + 0.25f * prev.a), 1e-6f) << x << "," << y;
      ASSERT_EQ(got.a, 0.0f);
    }
}

// ------------------------------------------------------------ persistence

struct KeepCase {
  const char* name;
  float softMask;
  float dt;
  float keep;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class PhysicsKeepTest : public PhysicsPassTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(PhysicsKeepTest, StillPictureVelocityDecaysByKeep) {
  const KeepCase& c = GetParam();
  auto field = [&](int, int) { return Rgba{1, c.softMask, c.softMask, 0.3f}; };
  PhysicsResult r = Step(Texture16F(w_, h_, field), Uniform16F({0.8f, -0.4f, 0, 0}), StillSpring(field), c.dt, 1, 1);
  Rgba v = At(r.phys, w_, 20, 10);
  EXPECT_NEAR(v.r, 0.8f * c.keep, 1e-3f);
  EXPECT_NEAR(v.g, -0.4f * c.keep, 1e-3f);
  // The spring pair records this frame's soft mask and luma.
  Rgba s = At(r.spring, w_, 20, 10);
  EXPECT_NEAR(s.b, c.softMask, 1e-3f);
  EXPECT_NEAR(s.a, 0.3f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Regions, PhysicsKeepTest,
                         ::testing::Values(KeepCase{"InsideAt60", 1.0f, kDt60, 0.9753f},
                                           KeepCase{"OutsideAt60", 0.0f, kDt60, 0.9355f},
                                           KeepCase{"HalfInsideAt60", 0.5f, kDt60, std::exp(-2.75f / 60)},
                                           KeepCase{"InsideAt30", 1.0f, 1.0f / 30, std::exp(-1.5f / 30)}),
                         [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsPassTest, StructuredStillPictureHasNoFlow) {
  // Strong structure in both axes, but nothing moved since the last frame.
  auto field = [&](int x, int y) {
    float g = 0.5f + 0.4f * std::sin(x * 0.4f) * std::cos(y * 0.5f);
    return Rgba{1, g, g, 0.2f + 0.1f * std::cos(x * 0.3f)};
  };
  PhysicsResult r = Step(Texture16F(w_, h_, field), Uniform16F({0, 0, 0, 0}), StillSpring(field), kDt60, 1, 1);
  for (int y = 0; y < h_; y += 5)
    for (int x = 0; x < w_; x += 5) {
      Rgba p = At(r.phys, w_, x, y);
      ASSERT_EQ(p.r, 0.0f) << x << "," << y;
      ASSERT_EQ(p.g, 0.0f) << x << "," << y;
      ASSERT_EQ(p.b, 0.0f) << x << "," << y;
      ASSERT_EQ(p.a, 0.0f) << x << "," << y;
    }
}

// ------------------------------------------------------------ measured flow

struct FlowCase {
  const char* name;
  bool alongX;
  float slope;  // soft mask per uv along the axis
  float speed;  // uv per second the pattern moved
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class PhysicsFlowTest : public PhysicsPassTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PhysicsFlowTest, RampMovingAlongAnAxisGivesItsSpeed) {
  const FlowCase& c = GetParam();
  w_ = 128;
  h_ = 72;
  // A linear ramp of the soft mask moved by speed * dt since the last frame: the
  // previous frame's signal at u is this frame's at u + shift.
  const float shift = c.speed * kDt60;
  auto ramp = [&](int x, int y, float offset) {
    float u = c.alongX ? (x + 0.5f) / w_ : (y + 0.5f) / h_;
    return 0.5f + c.slope * (u + offset - 0.5f);
  };
  GLuint field = Texture16F(w_, h_, [&](int x, int y) { return Rgba{1, ramp(x, y, 0), 0, 0}; });
  GLuint spring = Texture16F(w_, h_, [&](int x, int y) { return Rgba{0, 0, ramp(x, y, shift), 0}; });
  PhysicsResult r = Step(field, Uniform16F({0, 0, 0, 0}), spring, kDt60, 1, 1);

  // Only the ramp's axis has structure: tr is the weighted sum of the squared
  // gradient of the tracked signal (0.75 of the soft mask) over the window.
  double window = 0;
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) window += std::exp(-(i * i + j * j) * 0.25);
  float tr = static_cast<float>(0.5625 * c.slope * c.slope * window);
  float lambda = 0.02f * tr + 0.001f;
  float vn = std::clamp(c.speed * tr / (tr + lambda), -4.0f, 4.0f);
  vn *= Smoothstep(0.03f, 0.09f, std::fabs(vn));
  float confidence = Smoothstep(20.0f, 200.0f, tr);
  float expected = 0.6f * confidence * vn;  // no previous velocity anywhere

  Rgba v = At(r.phys, w_, w_ / 2, h_ / 2);
  float along = c.alongX ? v.r : v.g;
  float across = c.alongX ? v.g : v.r;
  EXPECT_NEAR(along, expected, 0.03f * std::fabs(expected) + 1e-3f);
  EXPECT_NEAR(across, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ramps, PhysicsFlowTest,
                         ::testing::Values(FlowCase{"AlongX", true, 8.0f, 0.5f}, FlowCase{"AlongY", false, 8.0f, 0.5f},
                                           FlowCase{"Backwards", true, 8.0f, -0.5f},
                                           FlowCase{"SlowMotionIsNoise", true, 8.0f, 0.02f},
                                           FlowCase{"FastMotionIsClamped", true, 8.0f, 6.0f},
                                           FlowCase{"WeakStructureLowConfidence", false, 3.0f, 0.5f}),
                         [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ neighbour spread

TEST_F(PhysicsPassTest, OwnVelocityIsMixedWithTheNeighbours) {
  // Everyone moves but the centre texel; its neighbours pull it 65 % of the way.
  const int cx = 32, cy = 18;
  auto field = [](int, int) { return Rgba{0, 0, 0, 0.3f}; };
  GLuint phys = Texture16F(w_, h_, [&](int x, int y) {
    return x == cx && y == cy ? Rgba{0, 0, 0, 0} : Rgba{1.0f, 0.5f, 0, 0};
  });
  PhysicsResult r = Step(Texture16F(w_, h_, field), phys, StillSpring(field), kDt60, 1, 1);
  Rgba v = At(r.phys, w_, cx, cy);
  EXPECT_NEAR(v.r, 0.65f * 1.0f * 0.9355f, 1e-3f);
  EXPECT_NEAR(v.g, 0.65f * 0.5f * 0.9355f, 1e-3f);
}

TEST_F(PhysicsPassTest, NeighboursInsideTheBodyWeighMore) {
  // Body (soft mask 1, moving at 1 uv/s in x) above row 18, empty space below.
  // From row 17 three of the eight neighbour taps fall inside the body, weight
  // 1.3 each, and five outside, weight 0.3 each. The luma is chosen so that the
  // tracked signal (0.75 soft mask + 0.25 luma) is flat: without structure there
  // is no measured flow to mix in, only the neighbours.
  auto field = [](int, int y) { return y >= 18 ? Rgba{1, 1, 1, 0.5f} : Rgba{0, 0, 0, 3.5f}; };
  GLuint phys = Texture16F(w_, h_, [](int, int y) { return y >= 18 ? Rgba{1, 0, 0, 0} : Rgba{0, 0, 0, 0}; });
  PhysicsResult r = Step(Texture16F(w_, h_, field), phys, StillSpring(field), kDt60, 1, 1);
  float nbr = 3 * 1.3f / (3 * 1.3f + 5 * 0.3f);
  EXPECT_NEAR(At(r.phys, w_, 32, 17).r, 0.65f * nbr * 0.9355f, 1e-3f);
}

// ------------------------------------------------------------ spring

struct SpringCase {
  const char* name;
  Rgba phys;     // previous velocity and displacement
  float vx, vy;  // previous spring velocity
  float inertia;
  float svx, svy;  // expected spring velocity
  float dx, dy;    // expected displacement
};
void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSpringTest : public PhysicsPassTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(PhysicsSpringTest, SpringStep) {
  const SpringCase& c = GetParam();
  auto field = [](int, int) { return Rgba{0, 0, 0, 0.3f}; };  // empty space, no structure
  PhysicsResult r =
      Step(Texture16F(w_, h_, field), Uniform16F(c.phys), StillSpring(field, c.vx, c.vy), kDt60, 1, c.inertia);
  Rgba s = At(r.spring, w_, 30, 15);
  Rgba p = At(r.phys, w_, 30, 15);
  EXPECT_NEAR(s.r, c.svx, 2e-3f * std::fabs(c.svx) + 1e-4f);
  EXPECT_NEAR(s.g, c.svy, 2e-3f * std::fabs(c.svy) + 1e-4f);
  EXPECT_NEAR(p.b, c.dx, 2e-3f * std::fabs(c.dx) + 2e-5f);
  EXPECT_NEAR(p.a, c.dy, 2e-3f * std::fabs(c.dy) + 2e-5f);
}

// Outside the body a still velocity v becomes 0.9355 v, an acceleration of
// -3.87 v uv/s^2: for v = -2 that clamps to 6, sv = -3 * inertia * 6 / 60.
const float kAcc1 = (0.935507f - 1.0f) * 60.0f;  // for v = 1
SpringCase Unclamped() {
  float ax = -1.0f * kAcc1, ay = 0.5f * kAcc1;
  float svx = -3 * ax * kDt60, svy = -3 * ay * kDt60;
  return {"UnclampedAcceleration", {-1.0f, 0.5f, 0, 0}, 0, 0, 1, svx, svy, svx * kDt60, svy * kDt60};
}
SpringCase Ringing() {
  float svx = 0.1f + (-101 * 0.05f - kDamping * 0.1f) * kDt60;
  float svy = 0.0f + (-101 * -0.02f) * kDt60;
  return {"DisplacedSpringPullsBack", {0, 0, 0.05f, -0.02f}, 0.1f, 0, 0, svx, svy,
          0.05f + svx * kDt60,        -0.02f + svy * kDt60};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PhysicsSpringTest,
    ::testing::Values(SpringCase{"VelocityStepInertia1", {-2, 2, 0, 0}, 0, 0, 1, -0.3f, 0.3f, -0.005f, 0.005f},
                      SpringCase{"VelocityStepInertia2", {-2, 2, 0, 0}, 0, 0, 2, -0.6f, 0.6f, -0.01f, 0.01f},
                      SpringCase{"VelocityStepInertia0", {-2, 2, 0, 0}, 0, 0, 0, 0, 0, 0, 0}, Unclamped(), Ringing(),
                      // The displacement stops at 0.08; the spring velocity is not clamped.
                      SpringCase{"DisplacementIsClamped",
                                 {0, 0, 0.079f, -0.079f},
                                 3,
                                 -3,
                                 0,
                                 3 + (-101 * 0.079f - kDamping * 3) * kDt60,
                                 -3 - (-101 * 0.079f - kDamping * 3) * kDt60,
                                 0.08f,
                                 -0.08f}),
    [](const ::testing::TestParamInfo<SpringCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsPassTest, WarmUpWritesZerosButRecordsTheSignal) {
  auto field = [](int x, int) { return Rgba{1, 0.2f + 0.01f * x, 0.5f, 0.4f}; };
  GLuint spring = Texture16F(w_, h_, [](int, int) { return Rgba{0.5f, -0.5f, 0.9f, 0.1f}; });  // stale
  PhysicsResult r = Step(Texture16F(w_, h_, field), Uniform16F({1, -1, 0.05f, 0.05f}), spring, kDt60, 0, 1);
  for (int x : {0, 20, 63}) {
    Rgba s = At(r.spring, w_, x, 10);
    Rgba p = At(r.phys, w_, x, 10);
    EXPECT_EQ(s.r, 0.0f);
    EXPECT_EQ(s.g, 0.0f);
    EXPECT_NEAR(s.b, field(x, 10).g, 1e-3f);
    EXPECT_NEAR(s.a, 0.4f, 1e-3f);
    EXPECT_EQ(p.r, 0.0f);
    EXPECT_EQ(p.g, 0.0f);
    EXPECT_EQ(p.b, 0.0f);
    EXPECT_EQ(p.a, 0.0f);
  }
}

TEST_F(PhysicsPassTest, CostumeLagsThenOvershootsAndSettles) {
  // One frame of a velocity step (driven at inertia 1), then the spring rings
  // down undriven. Each step reads the copies the previous one wrote, as in the
  // pipeline.
  auto field = [](int, int) { return Rgba{0, 0, 0, 0.3f}; };
  GLuint fieldTex = Texture16F(w_, h_, field);
  GLuint phys = Uniform16F({-2, 0, 0, 0});
  GLuint spring = StillSpring(field);
  float sv = 0, d = 0, vel = -2;
  float lag = 0, overshoot = 0;
  for (int frame = 0; frame < 90; ++frame) {
    float inertia = frame == 0 ? 1.0f : 0.0f;
    PhysicsResult r = Step(fieldTex, phys, spring, kDt60, 1, inertia);
    // The same step on the CPU: velocity decays by keep; the spring integrates.
    float acc = frame == 0 ? 6.0f : 0.0f;
    vel *= 0.935507f;  // from the stored (16-bit) velocity of the previous frame
    sv += (-101 * d - kDamping * sv - 3 * inertia * acc) * kDt60;
    d = std::clamp(d + sv * kDt60, -0.08f, 0.08f);
    Rgba p = At(r.phys, w_, 30, 15);
    ASSERT_NEAR(p.b, d, 2e-4f) << "frame " << frame;
    ASSERT_NEAR(p.r, vel, 1e-3f * std::fabs(vel) + 1e-5f) << "frame " << frame;
    vel = p.r;
    if (frame == 0) {
      EXPECT_NEAR(p.b, -0.005f, 1e-4f);
    }
    lag = std::min(lag, p.b);
    if (lag < 0 && p.b > 0) overshoot = std::max(overshoot, p.b);
    phys = Texture16F(w_, h_, [&](int x, int y) { return At(r.phys, w_, x, y); });
    spring = Texture16F(w_, h_, [&](int x, int y) { return At(r.spring, w_, x, y); });
  }
  EXPECT_LT(lag, -0.015f);
  EXPECT_NEAR(overshoot / -lag, 0.30f, 0.04f);
  EXPECT_NEAR(d, 0.0f, 2e-4f);
}

}  // namespace
}  // namespace vextest
