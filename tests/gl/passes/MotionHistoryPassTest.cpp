// The motion history: changes between the two newest stabilised frames,
// confirmed by their 3 x 3 neighbourhood, with a soft 8-bit trail.
#include <cmath>
#include <set>

#include "framework/shaders/motionHistory.glsl.h"
#include "tests/gl/passes/PassHarness.h"
#include "tests/gl/passes/reference/motionHistoryFiltered.glsl.h"

namespace vextest {
namespace {

constexpr int kW = 16, kH = 16;
constexpr float kTol8 = 1.5f / 255;

class MotionHistoryTest : public PassTest {
 protected:
  std::vector<uint8_t> Step(GLuint cur, GLuint prev, GLuint hist, float thr, float decay, float warm) {
    Target& out = NewTarget(kW, kH, GL_RGBA8);
    Run(Program(vex::glsl::motionHistory), out, {{"curTex", cur}, {"prevTex", prev}, {"histTex", hist}},
        {{"texel", {1.0f / kW, 1.0f / kH}}, {"threshold", {thr}}, {"decay", {decay}}, {"warm", {warm}}});
    return out.ReadRGBA8();
  }
  GLuint Uniform8(Rgba c) {
    return Texture8(kW, kH, [&](int, int) { return c; });
  }
};

struct Pixel {
  int x, y;
  bool operator<(const Pixel& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct RegionCase {
  const char* name;
  std::set<Pixel> changed;
  std::vector<std::pair<Pixel, float>> expectedRaw;
};
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class MotionHistoryRegionTest : public MotionHistoryTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(MotionHistoryRegionTest, RawNeedsAgreementOfTheNeighbourhood) {
  const RegionCase& c = GetParam();
  GLuint prev = Uniform8({0.2f, 0.2f, 0.2f, 1});
  GLuint cur = Texture8(kW, kH, [&](int x, int y) {
    return c.changed.count({x, y}) ? Rgba{0.7f, 0.7f, 0.7f, 1} : Rgba{0.2f, 0.2f, 0.2f, 1};
  });
  std::vector<uint8_t> out = Step(cur, prev, Uniform8({0, 0, 0, 1}), 0.074f, 0.92f, 1.0f);
  for (const auto& [p, raw] : c.expectedRaw) {
    Rgba o = At8(out, kW, p.x, p.y);
    EXPECT_NEAR(o.g, raw, kTol8) << p.x << "," << p.y;
    EXPECT_NEAR(o.r, raw, kTol8) << p.x << "," << p.y;  // no old trail
    EXPECT_EQ(o.b, 0.0f);
    EXPECT_EQ(o.a, 1.0f);
  }
}

std::set<Pixel> Block(int x0, int y0, int size) {
  std::set<Pixel> s;
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) s.insert({x, y});
  return s;
}

const float kFour = Smoothstep(2.5f, 5.0f, 4.0f);  // 0.648

INSTANTIATE_TEST_SUITE_P(
    Regions, MotionHistoryRegionTest,
    ::testing::Values(
        RegionCase{"SinglePixelIsNoise", Block(7, 7, 1), {{{7, 7}, 0.0f}, {{6, 7}, 0.0f}, {{8, 8}, 0.0f}}},
        RegionCase{
            "TwoByTwoBlock",
            Block(6, 6, 2),
            {{{6, 6}, kFour}, {{7, 6}, kFour}, {{6, 7}, kFour}, {{7, 7}, kFour}, {{5, 6}, 0.0f}, {{8, 8}, 0.0f}}},
        RegionCase{
            "ThreeByThreeBlock",
            Block(6, 6, 3),
            {{{7, 7}, 1.0f}, {{6, 7}, 1.0f}, {{6, 6}, kFour}, {{5, 7}, Smoothstep(2.5f, 5.0f, 3.0f)}, {{5, 5}, 0.0f}}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

struct ChangeCase {
  const char* name;
  Rgba prev, cur;
  float thr;
  float raw;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class MotionHistoryChangeTest : public MotionHistoryTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MotionHistoryChangeTest, LumaOrWeightedCoverageAgainstThreshold) {
  const ChangeCase& c = GetParam();
  std::vector<uint8_t> out = Step(Uniform8(c.cur), Uniform8(c.prev), Uniform8({0, 0, 0, 1}), c.thr, 0.0f, 1.0f);
  EXPECT_NEAR(At8(out, kW, 8, 8).g, c.raw, kTol8);
}

// Coverage 0.5 -> 0.6 of a black performer (luma 0 in both frames) differs by
// 0.098, weighted 0.8 to 0.078; a grey change of 0.05 is pure luma.
INSTANTIATE_TEST_SUITE_P(
    Changes, MotionHistoryChangeTest,
    ::testing::Values(
        ChangeCase{"CoverageAboveThreshold", {0, 0, 0, 0.5f}, {0, 0, 0, 0.6f}, 0.074f, 1.0f},
        ChangeCase{"CoverageWeightedBelowThreshold", {0, 0, 0, 0.5f}, {0, 0, 0, 0.6f}, 0.09f, 0.0f},
        ChangeCase{"LumaAboveSensitiveThreshold", {0.3f, 0.3f, 0.3f, 1}, {0.35f, 0.35f, 0.35f, 1}, 0.03f, 1.0f},
        ChangeCase{"LumaBelowDefaultThreshold", {0.3f, 0.3f, 0.3f, 1}, {0.35f, 0.35f, 0.35f, 1}, 0.074f, 0.0f},
        // Half-transparent white to half-transparent grey: straight luma
        // falls by 0.5, the stored (premultiplied) luma by 0.25.
        ChangeCase{
            "PremultipliedLumaBelowThreshold", {0.5f, 0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f, 0.5f}, 0.3f, 0.0f},
        ChangeCase{
            "PremultipliedLumaAboveThreshold", {0.5f, 0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f, 0.5f}, 0.2f, 1.0f}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(MotionHistoryTest, TrailSpreadsTwoTexelsAndFades) {
  GLuint still = Uniform8({0.4f, 0.4f, 0.4f, 1});
  GLuint hist = Texture8(kW, kH, [](int x, int y) { return Rgba{x == 8 && y == 8 ? 1.0f : 0.0f, 0, 0, 1}; });
  std::vector<uint8_t> out = Step(still, still, hist, 0.074f, 0.8f, 1.0f);
  // Half of the trail stays, an eighth goes to each texel two steps away; the
  // 8-bit result is never rounded up.
  const std::pair<Pixel, float> expected[] = {{{8, 8}, 0.4f}, {{10, 8}, 0.1f}, {{8, 6}, 0.1f},
                                              {{9, 8}, 0.0f}, {{9, 9}, 0.0f},  {{12, 8}, 0.0f}};
  for (const auto& [p, h] : expected) {
    float r = At8(out, kW, p.x, p.y).r;
    EXPECT_LE(r, h + 0.5f / 255) << p.x << "," << p.y;
    EXPECT_GE(r, h - kTol8) << p.x << "," << p.y;
    EXPECT_EQ(At8(out, kW, p.x, p.y).g, 0.0f);
  }
}

TEST_F(MotionHistoryTest, WarmUpCarriesNothingOver) {
  // A history left from an earlier run (or never written) must not show through
  // while the frames are not real yet.
  std::vector<uint8_t> out =
      Step(Uniform8({1, 1, 1, 1}), Uniform8({0, 0, 0, 1}), Uniform8({0.8f, 0, 0, 1}), 0.074f, 0.92f, 0.0f);
  Rgba o = At8(out, kW, 8, 8);
  EXPECT_EQ(o.r, 0.0f);
  EXPECT_EQ(o.g, 0.0f);
  EXPECT_EQ(o.a, 1.0f);
}

// A still picture must let every trail fade out completely in the 8-bit target,
// also at the longest decay, where rounding to nearest would hold it near 0.19.
class MotionHistoryFadeTest : public MotionHistoryTest, public ::testing::WithParamInterface<float> {};

TEST_P(MotionHistoryFadeTest, StillPictureTrailFadesToZero) {
  const float decay = GetParam();
  GLuint still = Uniform8({0.4f, 0.4f, 0.4f, 1});
  GLuint hist = Uniform8({1, 0, 0, 1});
  float trail = 1.0f;
  int frame = 0;
  for (; frame < 400 && trail > 0.0f; ++frame) {
    std::vector<uint8_t> out = Step(still, still, hist, 0.074f, decay, 1.0f);
    float next = At8(out, kW, 8, 8).r;
    // Close to the exact decay, never above it.
    ASSERT_LE(next, trail * decay + 1e-4f) << "frame " << frame;
    ASSERT_GE(next, trail * decay - kTol8) << "frame " << frame;
    trail = next;
    hist = Texture8(kW, kH, out);
  }
  EXPECT_EQ(trail, 0.0f) << "after " << frame << " frames";
}

// 0.92 at 60 fps (the default), 0.99 at 60 fps, and 0.99 at 240 fps.
INSTANTIATE_TEST_SUITE_P(Decays, MotionHistoryFadeTest, ::testing::Values(0.92f, 0.99f, 0.99749f));

// The history fetches its taps instead of filtering them: ten frames of a moving,
// textured figure, each program fed its own previous history, give the same 8-bit
// pictures as the filtered reference program.
TEST_F(MotionHistoryTest, FetchedTapsMatchTheFilteredReferenceOverMovingFrames) {
  constexpr int w = 40, h = 24;
  auto figure = [&](int frame) {
    return Texture8(w, h, [&](int x, int y) {
      const float cx = 3.0f + 4.0f * frame, cy = 20.0f - 2.0f * frame;
      const float d = std::hypot((x - cx) / 7.0f, (y - cy) / 5.0f);
      const float a = d < 1.0f ? 1.0f : std::fmax(0.0f, 2.0f - d);
      const float g = 0.5f + 0.5f * std::sin(1.3f * x + 0.7f * y);
      return Rgba{g * a, 0.6f * a, (1.0f - g) * a, a};
    });
  };
  GLuint programs[2] = {Program(vex::reference::motionHistoryFiltered), Program(vex::glsl::motionHistory)};
  GLuint history[2] = {Texture8(w, h, [](int, int) { return Rgba{}; }), Texture8(w, h, [](int, int) { return Rgba{}; })};
  GLuint prev = figure(0);
  int maxDiff = 0;
  for (int frame = 1; frame <= 10; ++frame) {
    GLuint cur = figure(frame);
    std::vector<uint8_t> out[2];
    for (int k = 0; k < 2; ++k) {
      Target& t = NewTarget(w, h, GL_RGBA8);
      Run(programs[k], t, {{"curTex", cur}, {"prevTex", prev}, {"histTex", history[k]}},
          {{"texel", {1.0f / w, 1.0f / h}},
           {"threshold", {0.05f}},
           {"decay", {0.92f}},
           {"warm", {frame > 1 ? 1.0f : 0.0f}}});
      out[k] = t.ReadRGBA8();
      history[k] = t.texture;
    }
    for (size_t i = 0; i < out[0].size(); ++i) maxDiff = std::max(maxDiff, std::abs(out[0][i] - out[1][i]));
    prev = cur;
  }
  EXPECT_EQ(maxDiff, 0) << "in 1/255 steps";
}

}  // namespace
}  // namespace vextest
