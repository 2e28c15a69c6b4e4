// The motion field: luma change against the previous frame, and a trail that
// spreads into its neighbours and fades.
#include "framework/shaders/motion.glsl.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

constexpr int kInW = 64, kInH = 36, kFieldW = 32, kFieldH = 18;

class MotionPassTest : public PassTest {
 protected:
  std::vector<float> Step(GLuint input, GLuint prev, float sens, float decay, float warm) {
    Target& out = NewTarget(kFieldW, kFieldH, GL_RGBA16F);
    Run(Program(vex::glsl::motion), out, {{"inputTexture", input}, {"prevTex", prev}},
        {{"maxUV", {1.0f, 1.0f}},
         {"inputRect", InputRect(kInW, kInH)},
         {"fieldTexel", {1.0f / kFieldW, 1.0f / kFieldH}},
         {"gridTexel", {1.0f / kFieldW, 1.0f / kFieldH}},
         {"sens", {sens}},
         {"decay", {decay}},
         {"warm", {warm}}});
    return out.ReadFloat();
  }
  GLuint Grey(uint8_t level, uint8_t alpha = 255) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kInW * kInH; ++i) bytes.insert(bytes.end(), {level, level, level, alpha});
    return Texture8(kInW, kInH, bytes);
  }
};

struct ThresholdCase {
  float sens;
  float lumaChange;
};

class MotionThresholdTest : public MotionPassTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(MotionThresholdTest, RawMotionRisesBetweenThresholdAndItsUpperEdge) {
  const ThresholdCase& c = GetParam();
  const float lc = 128 / 255.0f;
  GLuint prev = Texture16F(kFieldW, kFieldH, [&](int, int) { return Rgba{0, 0, lc - c.lumaChange, 1}; });
  // Compare against the previous luma as actually stored in 16 bits.
  float storedChange = lc - ReadTextureFloat(prev, kFieldW, kFieldH)[2];
  float thr = 0.14f + (0.012f - 0.14f) * c.sens;
  float raw = Smoothstep(thr, 2.5f * thr + 0.02f, storedChange);

  std::vector<float> field = Step(Grey(128), prev, c.sens, 0.9f, 1.0f);
  Rgba f = At(field, kFieldW, 12, 7);
  EXPECT_NEAR(f.g, raw, 2e-3f);
  EXPECT_NEAR(f.r, raw, 2e-3f);  // no old trail: fresh motion is the trail
  EXPECT_NEAR(f.b, lc, 1e-3f);
  EXPECT_EQ(f.a, 1.0f);
}

// Per sensitivity: just below the threshold, inside the ramp, just above its top.
// Thresholds 0.14 (top 0.37), 0.0632 (top 0.178), 0.012 (top 0.05).
INSTANTIATE_TEST_SUITE_P(Sensitivities, MotionThresholdTest,
                         ::testing::Values(ThresholdCase{0.0f, 0.13f}, ThresholdCase{0.0f, 0.25f},
                                           ThresholdCase{0.0f, 0.38f}, ThresholdCase{0.6f, 0.058f},
                                           ThresholdCase{0.6f, 0.12f}, ThresholdCase{0.6f, 0.19f},
                                           ThresholdCase{1.0f, 0.010f}, ThresholdCase{1.0f, 0.03f},
                                           ThresholdCase{1.0f, 0.06f}));

TEST_F(MotionPassTest, LumaIsOfThePremultipliedColour) {
  // Half-transparent white reads as luma 0.5, fully transparent as 0.
  GLuint prev = Texture16F(kFieldW, kFieldH, [](int, int) { return Rgba{0, 0, 0, 1}; });
  EXPECT_NEAR(At(Step(Grey(128, 128), prev, 0.6f, 0.9f, 1.0f), kFieldW, 5, 5).b, 128 / 255.0f, 1e-3f);
  EXPECT_NEAR(At(Step(Grey(0, 0), prev, 0.6f, 0.9f, 1.0f), kFieldW, 5, 5).b, 0.0f, 1e-6f);
}

TEST_F(MotionPassTest, TrailSpreadsToNeighboursAndFades) {
  // A trail of 1 at one texel, no change of luma.
  const int sx = 16, sy = 9;
  const float lc = 128 / 255.0f;
  GLuint prev = Texture16F(kFieldW, kFieldH, [&](int x, int y) {
    return Rgba{x == sx && y == sy ? 1.0f : 0.0f, 0, lc, 1};
  });
  std::vector<float> field = Step(Grey(128), prev, 0.6f, 0.8f, 1.0f);
  // Half of the old trail blurred with four neighbours, times decay.
  EXPECT_NEAR(At(field, kFieldW, sx, sy).r, 0.5f * 0.8f, 1e-3f);
  EXPECT_NEAR(At(field, kFieldW, sx + 1, sy).r, 0.5f * 0.25f * 0.8f, 1e-3f);
  EXPECT_NEAR(At(field, kFieldW, sx, sy - 1).r, 0.5f * 0.25f * 0.8f, 1e-3f);
  EXPECT_EQ(At(field, kFieldW, sx + 1, sy + 1).r, 0.0f);
  EXPECT_EQ(At(field, kFieldW, sx + 2, sy).r, 0.0f);
  EXPECT_EQ(At(field, kFieldW, sx, sy).g, 0.0f);
}

TEST_F(MotionPassTest, FreshMotionOverridesTheFadedTrail) {
  GLuint prev = Texture16F(kFieldW, kFieldH, [](int, int) { return Rgba{0.6f, 0, 0.0f, 1}; });
  std::vector<float> field = Step(Grey(255), prev, 0.6f, 0.5f, 1.0f);
  EXPECT_NEAR(At(field, kFieldW, 8, 8).r, 1.0f, 1e-3f);
  EXPECT_NEAR(At(field, kFieldW, 8, 8).g, 1.0f, 1e-3f);
}

TEST_F(MotionPassTest, WarmUpFindsNoMotionButTrailsStillFade) {
  GLuint prev = Texture16F(kFieldW, kFieldH, [](int, int) { return Rgba{0.6f, 0, 0.0f, 1}; });
  std::vector<float> field = Step(Grey(255), prev, 1.0f, 0.5f, 0.0f);
  Rgba f = At(field, kFieldW, 8, 8);
  EXPECT_EQ(f.g, 0.0f);
  EXPECT_NEAR(f.r, 0.3f, 1e-3f);
  EXPECT_NEAR(f.b, 1.0f, 1e-3f);  // the luma is recorded for the next frame
}

TEST_F(MotionPassTest, StillInputTrailDecaysToNothing) {
  // Each frame feeds the next, as in the pipeline's pair: at decay 0.92 a full
  // trail falls by 0.92 per frame and is below 1e-3 after 90 frames.
  const float lc = 128 / 255.0f;
  GLuint input = Grey(128);
  GLuint prev = Texture16F(kFieldW, kFieldH, [&](int, int) { return Rgba{1.0f, 0, lc, 1}; });
  float trail = 1.0f;
  for (int frame = 0; frame < 90; ++frame) {
    std::vector<float> field = Step(input, prev, 0.6f, 0.92f, 1.0f);
    float next = At(field, kFieldW, 16, 9).r;
    ASSERT_NEAR(next, trail * 0.92f, 1e-3f * trail + 1e-6f) << "frame " << frame;
    ASSERT_EQ(At(field, kFieldW, 16, 9).g, 0.0f);
    trail = next;
    prev = Texture16F(kFieldW, kFieldH, [&](int x, int y) { return At(field, kFieldW, x, y); });
  }
  EXPECT_LT(trail, 1e-3f);
}

}  // namespace
}  // namespace vextest
