// The Lumenshade look drawn once through the real composition (generic inertia,
// studio 3D and motion reveal compiled in, all at rest) with hand-made inputs and
// a mask field of ones, compared with the look's formulas.
#include <algorithm>
#include <cmath>

#include "effects/lumenshade.glsl.h"
#include "tests/gl/library/ComposedProgramHarness.h"
#include "tests/gl/library/HashReference.h"

namespace vextest {
namespace {

constexpr int kW = 64;
constexpr int kH = 36;

struct Rgb {
  float r, g, b;
};

// hsv2rgb(fract(h), sat, 1), as the look colours itself.
Rgb HueRGB(float h, float sat) {
  h = h - std::floor(h);
  auto channel = [&](float offset) {
    float f = h + offset;
    f = f - std::floor(f);
    const float p = std::fabs(f * 6.0f - 3.0f);
    const float k = std::min(std::max(p - 1.0f, 0.0f), 1.0f);
    return 1.0f + (k - 1.0f) * sat;
  };
  return {channel(0.0f), channel(2.0f / 3.0f), channel(1.0f / 3.0f)};
}

float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// Straight colour from position, coverage rising to the right; premultiplied.
Image TintedInput() {
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float a = static_cast<float>(x) / (kW - 1);
      const float r = static_cast<float>(y) / (kH - 1), g = 1.0f - r, b = 0.3f + 0.01f * x;
      img.Set(x, y, {r * a, g * a, b * a, a});
    }
  img.Set(1, 0, {5e-5f, 2e-5f, 0.0f, 5e-5f});  // below the alpha threshold
  img.Set(0, 5, {0.3f, 0.3f, 0.3f, 0.0f});     // transparent, carrying colour anyway
  return img;
}

class LookTest : public ComposedProgramTest {
 protected:
  void SetUp() override {
    ComposedProgramTest::SetUp();
    vex::CompositionSettings settings;
    settings.genericInertia = true;
    settings.make3D = true;
    settings.motionReveal = true;
    ASSERT_TRUE(Build(vex::glsl::lumenshade, settings));
    program.BindImage(kMaskUnit, Image(48, 27, {1, 1, 1, 0.5f}));
    program.BindImage(kPhysUnit, Image(48, 27, {0, 0, 0, 0}));
  }

  static float Y(int y) { return (y + 0.5f) / kH; }
};

TEST_F(LookTest, MixZeroReturnsTheInput) {
  const Image input = TintedInput();
  program.BindImage(kInputUnit, input);
  program.SetParam("Mode", 2.0f);
  program.SetParam("Glow", 1.0f);
  program.SetParam("Density", 1.0f);
  program.SetParam("Mix", 0.0f);
  const Image out = program.Draw(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Vec4 in = input.At(x, y), got = out.At(x, y);
      const bool keepsColour = in[3] > 1e-4f;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(got[c], keepsColour ? in[c] : 0.0f, 1e-5f) << "pixel " << x << "," << y << " channel " << c;
      ASSERT_NEAR(got[3], in[3], 1e-6f) << "pixel " << x << "," << y;
    }
}

TEST_F(LookTest, FillIsTheVerticalRampTimesTheToneAtCoverageNinetyFivePercentOfTheMask) {
  const Image input = TintedInput();
  program.BindImage(kInputUnit, input);
  program.SetParam("Mode", 0.0f);
  program.SetParam("Glow", 0.0f);
  const float hue = 0.36f;
  const Rgb gc = HueRGB(hue, 0.85f);
  for (float scope : {0.0f, 1.0f}) {  // "Full Frame": mask 1; "Person": mask = alpha
    program.SetParam("Scope", scope);
    const Image out = program.Draw(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Vec4 in = input.At(x, y);
        const bool hasColour = in[3] > 1e-4f;
        const float L = hasColour ? Luma(in[0] / in[3], in[1] / in[3], in[2] / in[3]) : 0.0f;
        const float m = scope < 0.5f ? 1.0f : in[3];
        const float tone = (0.15f + 0.85f * (1.0f - Y(y))) * (0.4f + 0.6f * L) * m;
        const float a = 0.95f * m;
        const Vec4 want{gc.r * tone * a, gc.g * tone * a, gc.b * tone * a, a};
        const Vec4 got = out.At(x, y);
        for (int c = 0; c < 4; ++c)
          ASSERT_NEAR(got[c], want[c], 1e-4f) << "scope " << scope << ", pixel " << x << "," << y << " channel " << c;
      }
  }
}

TEST_F(LookTest, MixBlendsStraightColourAndCoverageSeparately) {
  const Image input = TintedInput();
  program.BindImage(kInputUnit, input);
  program.SetParam("Scope", 0.0f);
  program.SetParam("Mode", 0.0f);
  program.SetParam("Glow", 0.0f);
  const Rgb gc = HueRGB(0.36f, 0.85f);
  for (float mix : {0.25f, 0.5f, 0.8f}) {
    program.SetParam("Mix", mix);
    const Image out = program.Draw(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Vec4 in = input.At(x, y);
        const bool hasColour = in[3] > 1e-4f;
        const Rgb orig = hasColour ? Rgb{in[0] / in[3], in[1] / in[3], in[2] / in[3]} : Rgb{0, 0, 0};
        const float L = Luma(orig.r, orig.g, orig.b);
        const float tone = (0.15f + 0.85f * (1.0f - Y(y))) * (0.4f + 0.6f * L);
        // The look's straight colour and the input's are mixed, and so are the
        // coverages; the product is the premultiplied result.
        const float a = in[3] + (0.95f - in[3]) * mix;
        const Vec4 want{(orig.r + (gc.r * tone - orig.r) * mix) * a, (orig.g + (gc.g * tone - orig.g) * mix) * a,
                        (orig.b + (gc.b * tone - orig.b) * mix) * a, a};
        const Vec4 got = out.At(x, y);
        for (int c = 0; c < 4; ++c)
          ASSERT_NEAR(got[c], want[c], 1e-4f) << "Mix " << mix << ", pixel " << x << "," << y << " channel " << c;
      }
  }
}

TEST_F(LookTest, GlowIsABandWhereTheSoftMaskCrossesHalf) {
  program.BindImage(kInputUnit, Image(kW, kH, {0, 0, 0, 0}));  // no person: only the band shows
  const Rgb gc = HueRGB(0.36f, 0.85f);
  struct Case {
    float mode, glow, soft, coverage;
  };
  const Case cases[] = {
      {0, 1.0f, 0.5f, 0.5f},    // on the outline
      {0, 1.0f, 0.25f, 0.25f},  // half way out
      {0, 1.0f, 1.0f, 0.0f},    // deep inside
      {0, 0.5f, 0.5f, 0.25f},   // half the glow
      {0, 0.0f, 0.5f, 0.0f},    // no glow
      {2, 1.0f, 0.5f, 0.5f},    // "Both" draws it too
      {1, 1.0f, 0.5f, 0.0f},    // "Dots" does not
  };
  for (const auto& c : cases) {
    program.SetParam("Mode", c.mode);
    program.SetParam("Glow", c.glow);
    program.BindImage(kMaskUnit, Image(8, 8, {1, c.soft, 1, 0}));
    const Vec4 got = program.Draw(8, 8).At(3, 4);
    // The band's straight colour gc * g at coverage g.
    const float g = c.coverage;
    const Vec4 want{gc.r * g * g, gc.g * g * g, gc.b * g * g, g};
    for (int ch = 0; ch < 4; ++ch)
      EXPECT_NEAR(got[ch], want[ch], 1e-4f) << "mode " << c.mode << ", glow " << c.glow << ", soft mask " << c.soft;
  }
}

TEST_F(LookTest, DotsNeedLumaEdges) {
  program.BindImage(kInputUnit, Image(kW, kH, {0.5f, 0.5f, 0.5f, 1.0f}));
  program.SetParam("Mode", 1.0f);
  program.SetParam("Density", 1.0f);
  const Image out = program.Draw(kW, kH);
  for (float v : out.rgba) ASSERT_EQ(v, 0.0f) << "a flat picture has no dots";
}

// Vertical black and white stripes, 4 pixels wide: luma edges everywhere but
// beside the left and right borders.
Image Stripes() {
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float v = (x / 4) % 2 ? 1.0f : 0.0f;
      img.Set(x, y, {v, v, v, 1.0f});
    }
  return img;
}

TEST_F(LookTest, DotsLightTheCellsWhoseHashClearsTheDensityThreshold) {
  program.BindImage(kInputUnit, Stripes());
  program.SetParam("Mode", 1.0f);
  const float time = 0.3f;  // the pattern steps 8 times a second: floor(2.4) = 2
  program.SetFloat("time", time);
  const Rgb gc = HueRGB(0.36f, 0.85f);
  for (float density : {0.0f, 0.5f, 1.0f}) {
    program.SetParam("Density", density);
    const Image out = program.Draw(kW, kH);
    const float threshold = 1.0f - 0.5f * density;
    const float cellShift = std::floor(time * 8.0f);
    int lit = 0;
    // Beside the left and right borders the clamped taps see no edge.
    const int x0 = 4, x1 = kW - 4;
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) {
        const Vec4 got = out.At(x, y);
        const float h = hashref::Hash21(std::floor((x + 0.5f) / 2.0f) + cellShift,
                                        std::floor((y + 0.5f) / 2.0f) + cellShift);
        if (got[3] > 0.0f) ++lit;
        // Every pixel of the stripes lies on an edge, so a cell is either fully lit
        // or dark. Hashes within rounding of the threshold, or of 1 where the GPU's
        // rounding may wrap them to 0, may go either way.
        if (h > 0.99f) continue;
        if (h > threshold + 0.01f) {
          ASSERT_NEAR(got[3], 1.0f, 1e-6f) << "density " << density << ", pixel " << x << "," << y;
          // A dot's straight colour is 1.2 gc, clamped.
          EXPECT_NEAR(got[0], std::min(1.2f * gc.r, 1.0f), 1e-4f);
          EXPECT_NEAR(got[1], std::min(1.2f * gc.g, 1.0f), 1e-4f);
          EXPECT_NEAR(got[2], std::min(1.2f * gc.b, 1.0f), 1e-4f);
        } else if (h < threshold - 0.01f) {
          ASSERT_EQ(got[3], 0.0f) << "density " << density << ", pixel " << x << "," << y;
        }
      }
    if (density == 0.0f) {
      EXPECT_EQ(lit, 0) << "density 0 never lights a dot";
    } else {
      // About density / 2 of the edge pixels.
      const float share = static_cast<float>(lit) / ((x1 - x0) * kH);
      EXPECT_GT(share, 0.5f * density * 0.5f) << "density " << density;
      EXPECT_LT(share, 0.5f * density * 1.5f) << "density " << density;
    }
  }
}

TEST_F(LookTest, BothDrawsTheDotsOverTheFill) {
  program.BindImage(kInputUnit, Stripes());
  program.SetParam("Mode", 2.0f);
  program.SetParam("Density", 1.0f);
  const float time = 0.3f;
  program.SetFloat("time", time);
  const Rgb gc = HueRGB(0.36f, 0.85f);
  const Image out = program.Draw(kW, kH);
  int dots = 0, fill = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 4; x < kW - 4; ++x) {
      const float h = hashref::Hash21(std::floor((x + 0.5f) / 2.0f) + std::floor(time * 8.0f),
                                      std::floor((y + 0.5f) / 2.0f) + std::floor(time * 8.0f));
      if (h > 0.99f || std::fabs(h - 0.5f) < 0.01f) continue;
      const Vec4 got = out.At(x, y);
      Rgb want;
      float a;
      if (h > 0.5f) {
        // A lit cell replaces the fill's colour by the dot's and covers fully.
        want = {std::min(1.2f * gc.r, 1.0f), std::min(1.2f * gc.g, 1.0f), std::min(1.2f * gc.b, 1.0f)};
        a = 1.0f;
        ++dots;
      } else {
        // Elsewhere the fill of a fully masked picture: ramp times the tone of the
        // black or white stripe, at coverage 0.95.
        const float L = (x / 4) % 2 ? 1.0f : 0.0f;
        const float tone = (0.15f + 0.85f * (1.0f - Y(y))) * (0.4f + 0.6f * L);
        want = {gc.r * tone, gc.g * tone, gc.b * tone};
        a = 0.95f;
        ++fill;
      }
      ASSERT_NEAR(got[3], a, 1e-5f) << "pixel " << x << "," << y;
      ASSERT_NEAR(got[0], want.r * a, 1e-4f) << "pixel " << x << "," << y;
      ASSERT_NEAR(got[1], want.g * a, 1e-4f) << "pixel " << x << "," << y;
      ASSERT_NEAR(got[2], want.b * a, 1e-4f) << "pixel " << x << "," << y;
    }
  EXPECT_GT(dots, 100);
  EXPECT_GT(fill, 100);
}

// A soft round body; flat (every channel 1) in its middle.
Image DiscField(int w, int h) {
  Image img(w, h);
  auto smooth = [](float a, float b, float x) {
    const float t = std::min(std::max((x - a) / (b - a), 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float r = d < 0.3f ? 1.0f : 0.0f;
      img.Set(x, y, {r, smooth(0.35f, 0.2f, d), smooth(0.45f, 0.1f, d), 0.5f * r});
    }
  return img;
}

TEST_F(LookTest, Volume3DShadesTheLookOnTheBodyAndNotWhereItIsFlat) {
  program.BindImage(kInputUnit, Image(kW, kH, {0.6f, 0.6f, 0.6f, 1.0f}));
  program.BindImage(kMaskUnit, DiscField(kW, kH));
  program.SetParam("Scope", 0.0f);  // the fill covers the frame, so every pixel has a colour to shade
  program.SetParam("Mode", 0.0f);
  program.SetParam("Glow", 0.0f);
  program.SetParam("Volume_3D", 0.0f);
  const Image flat = program.Draw(kW, kH);
  program.SetParam("Volume_3D", 0.001f);
  const Image threshold = program.Draw(kW, kH);
  program.SetParam("Volume_3D", 1.0f);
  const Image shaded = program.Draw(kW, kH);
  for (size_t i = 0; i < flat.rgba.size(); ++i) ASSERT_EQ(threshold.rgba[i], flat.rgba[i]) << "value " << i;

  float most = 0.0f;
  for (size_t i = 0; i < flat.rgba.size(); ++i) most = std::max(most, std::fabs(shaded.rgba[i] - flat.rgba[i]));
  EXPECT_GT(most, 0.05f) << "the body's slopes are shaded";
  // The middle of the body is flat and fully inside: unchanged.
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(shaded.At(kW / 2, kH / 2)[c], flat.At(kW / 2, kH / 2)[c], 1e-5f);
  // Coverage is the look's, whatever the shading.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(shaded.At(x, y)[3], flat.At(x, y)[3]) << "pixel " << x << "," << y;
}

TEST_F(LookTest, HueWrapsSoZeroAndOneAreTheSameRed) {
  program.BindImage(kInputUnit, Image(kW, kH, {0.6f, 0.6f, 0.6f, 1.0f}));
  program.SetParam("Scope", 0.0f);
  program.SetParam("Mode", 0.0f);
  program.SetParam("Hue", 0.0f);
  const Image red0 = program.Draw(kW, kH);
  program.SetParam("Hue", 1.0f);
  const Image red1 = program.Draw(kW, kH);
  ASSERT_EQ(red0.rgba.size(), red1.rgba.size());
  for (size_t i = 0; i < red0.rgba.size(); ++i) ASSERT_NEAR(red0.rgba[i], red1.rgba[i], 1e-6f) << "value " << i;
  const Vec4 p = red0.At(kW / 2, kH / 2);
  EXPECT_GT(p[0], 3.0f * p[1]) << "red";
  EXPECT_NEAR(p[1], p[2], 1e-6f) << "red has equal green and blue";
}

}  // namespace
}  // namespace vextest
