// The per-frame size arithmetic: field sizes, render scale and size, the large
// render threshold and the stabilisation size. No GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/FrameSizes.h"
#include "framework/RenderScale.h"

namespace {

using vex::FrameSize;

TEST(RoundHalfAwayTest, RoundsHalvesAwayFromZeroAndSaturates) {
  EXPECT_EQ(vex::RoundHalfAway(2.5), 3);
  EXPECT_EQ(vex::RoundHalfAway(-2.5), -3);
  EXPECT_EQ(vex::RoundHalfAway(2.4999), 2);
  EXPECT_EQ(vex::RoundHalfAway(0.5), 1);
  EXPECT_EQ(vex::RoundHalfAway(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(vex::RoundHalfAway(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(vex::RoundHalfAway(std::nan("")), 0);
}

// The field for a host size: the analysed targets (grid) and the field the look's
// sizes are measured in (look).
struct FieldCase {
  uint32_t w, h;
  FrameSize grid, look;
};

void ExpectFields(std::initializer_list<FieldCase> cases) {
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const vex::FieldSizes f = vex::FieldFor(vex::HostSize(c.w, c.h));
    EXPECT_EQ(f.grid, c.grid);
    EXPECT_EQ(f.look, c.look);
  }
}

TEST(FieldSizeTest, LandscapeFramesAtLeast480WideKeep480TexelsAcross) {
  // The field every landscape frame had before portrait frames got their own:
  // 480 wide, the host's aspect, at least 16 high.
  ExpectFields({{1920, 1080, {480, 270}, {480, 270}},
                {640, 360, {480, 270}, {480, 270}},
                {3840, 2160, {480, 270}, {480, 270}},
                {480, 270, {480, 270}, {480, 270}},
                {768, 576, {480, 360}, {480, 360}},
                {1000, 999, {480, 480}, {480, 480}},  // 479.52 rounds up
                {4096, 4096, {480, 480}, {480, 480}},
                {4000, 100, {480, 16}, {480, 16}},
                {4096, 64, {480, 16}, {480, 16}},
                {1920, 0, {480, 16}, {480, 16}}});
}

TEST(FieldSizeTest, PortraitAndTallFramesTurnTheFieldWithThePicture) {
  // 480 along the height: a 9:16 screen gets the 16:9 field on its side, as many
  // texels as its landscape twin, and a pillar the strip's field.
  ExpectFields({{1080, 1920, {270, 480}, {270, 480}},
                {360, 640, {270, 480}, {270, 480}},
                {576, 768, {360, 480}, {360, 480}},
                {1079, 1920, {270, 480}, {270, 480}},  // 269.75
                {1200, 1920, {300, 480}, {300, 480}},
                {64, 4096, {16, 480}, {16, 480}},
                {1, 4000, {16, 480}, {16, 480}},
                {0, 1080, {16, 480}, {16, 480}}});
}

TEST(FieldSizeTest, SmallFramesGetOneTexelPerPixelAndKeepTheLooksUnit) {
  // Never more texels than pixels along the long side, at least 16 on each side;
  // the look keeps measuring in the field of the frame's shape.
  ExpectFields({{64, 36, {64, 36}, {480, 270}},
                {36, 64, {36, 64}, {270, 480}},
                {64, 64, {64, 64}, {480, 480}},
                {479, 270, {479, 270}, {480, 271}},  // 270.56
                {320, 180, {320, 180}, {480, 270}},
                {100, 10, {100, 16}, {480, 48}},
                {10, 100, {16, 100}, {48, 480}},
                {1, 1, {16, 16}, {480, 480}},
                {0, 0, {16, 16}, {480, 480}},
                {3, 1, {16, 16}, {480, 160}}});
}

TEST(FieldSizeTest, AbsurdHostSizesDoNotOverflow) {
  ExpectFields({{0xFFFFFFFFu, 1, {480, 16}, {480, 16}},
                {1, 0xFFFFFFFFu, {16, 480}, {16, 480}},
                {0xFFFFFFFFu, 0xFFFFFFFFu, {480, 480}, {480, 480}}});
}

TEST(FieldSizeTest, TexelsAreTheReciprocalsTheProgramsExpect) {
  float t[2];
  vex::TexelOf({480, 270}, t);
  // 1/480 as the programs have always seen it, in single precision.
  EXPECT_EQ(t[0], 0.0020833334f);
  EXPECT_EQ(t[1], 1.0f / 270.0f);
  vex::TexelOf({0, 16}, t);  // a degenerate size never divides by zero
  EXPECT_EQ(t[0], 1.0f);
  EXPECT_EQ(t[1], 1.0f / 16.0f);
}

TEST(RenderScaleTest, OptionsAndAuto) {
  struct Case {
    bool declared;
    float value;
    int w, h;
    float scale;
  };
  const float autoAt4096 = static_cast<float>(std::sqrt(8294400.0 / (4096.0 * 2400.0)));
  for (const Case& c : {
           Case{true, 0.0f, 1920, 1080, 1.0f},   // Auto, small
           Case{true, 0.0f, 3840, 2160, 1.0f},   // Auto at exactly the reference pixel count
           Case{true, 0.0f, 4096, 2400, autoAt4096},
           Case{true, 0.0f, 7680, 4320, 0.5f},
           Case{true, 0.0f, 4096, 2160, 1.0f},   // t = 0.968: never between 0.92 and 1
           Case{true, 0.0f, 0, 0, 1.0f},         // no pixels: full
           Case{true, 0.0f, 1, 1, 1.0f},
           Case{true, 1.0f, 7680, 4320, 1.0f},   // Full
           Case{true, 2.0f, 640, 360, 0.75f},    // 75%
           Case{true, 3.0f, 640, 360, 0.5f},     // 50%
           Case{true, 2.5f, 640, 360, 0.5f},     // rounds away from zero to 3
           Case{true, 1.49f, 7680, 4320, 1.0f},  // rounds to Full
           Case{true, 7.0f, 7680, 4320, 0.5f},   // unknown index behaves as Auto
           Case{true, -1.0f, 1920, 1080, 1.0f},
           Case{false, 3.0f, 7680, 4320, 0.5f},  // undeclared: Auto, whatever the value
           Case{false, 3.0f, 1920, 1080, 1.0f},
       }) {
    SCOPED_TRACE(testing::Message() << c.declared << " " << c.value << " " << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(vex::RenderScaleFor(c.declared, c.value, c.w, c.h), c.scale);
  }
  EXPECT_NEAR(autoAt4096, 0.9186f, 1e-4f);
}

TEST(RenderSizeTest, ScalesRoundsAndKeepsAMinimum) {
  struct Case {
    int w, h;
    float s;
    FrameSize render;
  };
  for (const Case& c : {Case{1920, 1080, 1.0f, {1920, 1080}}, Case{1920, 1080, 0.5f, {960, 540}},
                        Case{1920, 1080, 0.75f, {1440, 810}}, Case{0, 0, 1.0f, {16, 16}},
                        Case{101, 33, 0.5f, {51, 17}},  // 50.5 rounds up
                        Case{20, 20, 0.5f, {16, 16}}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " @" << c.s);
    EXPECT_EQ(vex::RenderSize(c.w, c.h, c.s), c.render);
  }
}

TEST(RenderSizeTest, LargeRenderIsStrictlyAboveFourMillionPixels) {
  EXPECT_TRUE(vex::IsLargeRender({2560, 1600}));
  EXPECT_FALSE(vex::IsLargeRender({2000, 2000}));
  EXPECT_FALSE(vex::IsLargeRender({1920, 1080}));
  EXPECT_TRUE(vex::IsLargeRender({2001, 2000}));
}

TEST(RenderSizeTest, ThumbnailIsStrictlyBelowTenThousandPixels) {
  EXPECT_TRUE(vex::IsThumbnailRender({64, 64}));
  EXPECT_TRUE(vex::IsThumbnailRender({99, 101}));
  EXPECT_FALSE(vex::IsThumbnailRender({100, 100}));
  EXPECT_FALSE(vex::IsThumbnailRender({160, 90}));
  EXPECT_FALSE(vex::IsThumbnailRender({640, 360}));
}

TEST(StabilisationSizeTest, HardwareSizeCappedAtTheRenderSizeOnlyBelowFullScale) {
  EXPECT_EQ(vex::StabilisationSize(2048, 2048, 1.0f, {1920, 1080}), (FrameSize{2048, 2048}));
  EXPECT_EQ(vex::StabilisationSize(2048, 2048, 0.5f, {960, 540}), (FrameSize{960, 540}));
  EXPECT_EQ(vex::StabilisationSize(640, 360, 0.5f, {960, 540}), (FrameSize{640, 360}));
  EXPECT_EQ(vex::StabilisationSize(0, 0, 1.0f, {16, 16}), (FrameSize{1, 1}));
  // 0.999 itself counts as full scale.
  EXPECT_EQ(vex::StabilisationSize(2048, 2048, 0.999f, {16, 16}), (FrameSize{2048, 2048}));
}

TEST(RenderSizeTest, AbsurdFramesAreBoundedToAnEightKPixelCount) {
  // 8K itself and everything below it is left alone.
  EXPECT_EQ(vex::RenderSize(7680, 4320, 1.0f), (FrameSize{7680, 4320}));
  const FrameSize square = vex::RenderSize(16384, 16384, 0.75f);
  EXPECT_LE(static_cast<double>(square.width) * square.height, vex::kMaxRenderPixels);
  EXPECT_EQ(square.width, square.height);
  EXPECT_GT(square.width, 5700);
  // A very long strip keeps its minimum side.
  const FrameSize strip = vex::RenderSize(std::numeric_limits<int>::max(), 16, 1.0f);
  EXPECT_EQ(strip.height, 16);
  EXPECT_LE(static_cast<double>(strip.width) * strip.height, vex::kMaxRenderPixels);
}

TEST(StabilisationSizeTest, RecordsClaimingHugeSizesAreBounded) {
  const double budget = vex::kStabilisationPixelBudget;
  struct Case {
    uint32_t hw, hh;
    float scale;
    FrameSize render;
  };
  for (const Case& c : {Case{16384, 16384, 1.0f, {64, 36}}, Case{0xFFFFFFFFu, 0xFFFFFFFFu, 1.0f, {1920, 1080}},
                        Case{16384, 16384, 0.5f, {8000, 8000}}, Case{100000, 2000, 1.0f, {64, 36}}}) {
    SCOPED_TRACE(testing::Message() << c.hw << "x" << c.hh);
    const FrameSize s = vex::StabilisationSize(c.hw, c.hh, c.scale, c.render);
    const double renderPixels = static_cast<double>(c.render.width) * c.render.height;
    EXPECT_LE(static_cast<double>(s.width) * s.height, std::max(budget, renderPixels));
    EXPECT_GE(s.width, 1);
    EXPECT_GE(s.height, 1);
  }
  // The aspect survives the bound.
  const FrameSize wide = vex::StabilisationSize(16000, 4000, 1.0f, {64, 36});
  EXPECT_NEAR(static_cast<double>(wide.width) / wide.height, 4.0, 0.01);
  // 4K inputs are stabilised at their own size, as are inputs up to the render size.
  EXPECT_EQ(vex::StabilisationSize(3840, 2160, 1.0f, {64, 36}), (FrameSize{3840, 2160}));
  EXPECT_EQ(vex::StabilisationSize(7680, 4320, 1.0f, {7680, 4320}), (FrameSize{7680, 4320}));
}

TEST(FitPixelCountTest, ShrinksByOneFactorRoundingDown) {
  EXPECT_EQ(vex::FitPixelCount({100, 50}, 5000.0, 1), (FrameSize{100, 50}));
  EXPECT_EQ(vex::FitPixelCount({200, 100}, 5000.0, 1), (FrameSize{100, 50}));
  EXPECT_EQ(vex::FitPixelCount({1000, 1}, 100.0, 1), (FrameSize{100, 1}));
  // A side at its minimum leaves the budget to the other; the minimum wins over a
  // budget too small for it.
  EXPECT_EQ(vex::FitPixelCount({1000, 20}, 1600.0, 16), (FrameSize{100, 16}));
  EXPECT_EQ(vex::FitPixelCount({1000, 20}, 100.0, 16), (FrameSize{16, 16}));
}

TEST(MaxUVTest, VisiblePartOfTheHardwareTexture) {
  float uv[2];
  vex::MaxUV(1920, 1080, 2048, 2048, uv);
  EXPECT_FLOAT_EQ(uv[0], 0.9375f);
  EXPECT_FLOAT_EQ(uv[1], 0.52734375f);
  // A broken record with no hardware size must not divide by zero.
  vex::MaxUV(64, 36, 0, 0, uv);
  EXPECT_FLOAT_EQ(uv[0], 1.0f);
  EXPECT_FLOAT_EQ(uv[1], 1.0f);
}

}  // namespace
