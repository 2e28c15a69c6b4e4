// Mask extraction and the two blur passes that complete the mask field.
#include <cmath>

#include "framework/BlurKernel.h"
#include "framework/FXPipelineState.h"
#include "framework/shaders/blur.glsl.h"
#include "tests/gl/passes/reference/blurFiltered.glsl.h"
#include "framework/shaders/maskField.glsl.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

// The input is exactly twice the field's size, so each of the four taps of a
// field texel falls on the centre of one input texel.
constexpr int kInW = 64, kInH = 36, kFieldW = 32, kFieldH = 18;
constexpr float kTol16 = 2e-3f;

class MaskFieldPassTest : public PassTest {
 protected:
  std::vector<float> Extract(GLuint input, float maskMode, float lumaKey, float maxV = 1.0f) {
    Target& out = NewTarget(kFieldW, kFieldH, GL_RGBA16F);
    Run(Program(vex::glsl::maskField), out, {{"inputTexture", input}},
        {{"maxUV", {1.0f, maxV}},
         {"inputRect", InputRect(kInW, kInH, 1.0f, maxV)},
         {"gridTexel", {1.0f / kFieldW, 1.0f / kFieldH}},
         {"maskMode", {maskMode}},
         {"lumaKey", {lumaKey}}});
    return out.ReadFloat();
  }
};

struct TapCase {
  const char* name;
  uint8_t rgba[4];  // premultiplied input, the same in every texel
  float maskMode;
  float lumaKey;
  float mask;  // expected r
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class MaskTapRuleTest : public MaskFieldPassTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MaskTapRuleTest, CoverageAndLumaFollowTheTapRule) {
  const TapCase& c = GetParam();
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kInW * kInH; ++i) bytes.insert(bytes.end(), c.rgba, c.rgba + 4);
  std::vector<float> field = Extract(Texture8(kInW, kInH, bytes), c.maskMode, c.lumaKey);

  // Luma of the straight colour times alpha is the luma of the stored colour,
  // and nothing where the tap is transparent, whatever the mask mode.
  float a = c.rgba[3] / 255.0f;
  float luma = a > 1e-4f ? Luma(c.rgba[0] / 255.0f, c.rgba[1] / 255.0f, c.rgba[2] / 255.0f) : 0.0f;
  for (int y : {0, kFieldH / 2, kFieldH - 1})
    for (int x : {0, kFieldW / 2, kFieldW - 1}) {
      Rgba f = At(field, kFieldW, x, y);
      EXPECT_NEAR(f.r, c.mask, kTol16) << x << "," << y;
      EXPECT_EQ(f.g, 0.0f);
      EXPECT_EQ(f.b, 0.0f);
      EXPECT_NEAR(f.a, luma, kTol16) << x << "," << y;
    }
}

// Grey levels as bytes: 41 is straight luma 0.161, 31 is 0.122, 20 is 0.078.
INSTANTIATE_TEST_SUITE_P(
    Modes, MaskTapRuleTest,
    ::testing::Values(
        TapCase{"LumaKeyAboveBandCountsFully", {41, 41, 41, 255}, 1.0f, 0.12f, 1.0f},
        TapCase{"LumaKeyBelowBandCountsNothing", {20, 20, 20, 255}, 1.0f, 0.12f, 0.0f},
        TapCase{"LumaKeyInsideBandIsSmooth", {31, 31, 31, 255}, 1.0f, 0.12f, Smoothstep(0.08f, 0.16f, 31 / 255.0f)},
        TapCase{"LumaKeyIgnoresTransparentTap", {200, 200, 200, 0}, 1.0f, 0.12f, 0.0f},
        TapCase{"LumaKeyUsesStraightColour", {77, 77, 77, 128}, 1.0f, 0.5f, 1.0f},
        TapCase{"LumaKeyHalfTransparentWhite", {128, 128, 128, 128}, 1.0f, 0.12f, 1.0f},
        TapCase{"AlphaHalfTransparentWhite", {128, 128, 128, 128}, 0.0f, 0.12f, 128 / 255.0f},
        TapCase{"AlphaTransparentWithColour", {200, 200, 200, 0}, 0.0f, 0.12f, 0.0f},
        TapCase{"AlphaOpaqueWithoutKey", {20, 20, 20, 255}, 0.0f, 0.12f, 1.0f},
        TapCase{"EverythingEvenWhereTransparent", {0, 0, 0, 0}, 2.0f, 0.12f, 1.0f},
        TapCase{"ModeRoundsUpToLumaKey", {20, 20, 20, 255}, 0.6f, 0.12f, 0.0f},
        TapCase{"ModeRoundsDownToLumaKey", {20, 20, 20, 255}, 1.4f, 0.12f, 0.0f},
        TapCase{"UnknownModeIsAlpha", {128, 128, 128, 128}, 3.0f, 0.12f, 128 / 255.0f}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(MaskFieldPassTest, RuleAppliesPerTapBeforeAveraging) {
  // Alternate input columns: opaque grey of luma 0.2, then fully transparent.
  // Each field texel sees two of each: half coverage. Averaging the colour first
  // would give straight luma 0.2 at alpha 0.5 and key it fully.
  GLuint input = Texture8(kInW, kInH, [](int x, int) {
    return x % 2 == 0 ? Rgba{0.2f, 0.2f, 0.2f, 1.0f} : Rgba{0, 0, 0, 0};
  });
  const float grey = ToByte(0.2f) / 255.0f;
  for (float mode : {0.0f, 1.0f}) {
    std::vector<float> field = Extract(input, mode, 0.12f);
    Rgba f = At(field, kFieldW, 10, 9);
    EXPECT_NEAR(f.r, 0.5f, kTol16) << "mode " << mode;
    EXPECT_NEAR(f.a, grey * 0.5f, kTol16) << "mode " << mode;
  }
}

TEST_F(MaskFieldPassTest, TapsStayInsideTheVisiblePicture) {
  // A 64 x 64 hardware texture holding a 64 x 36 picture: the picture is opaque,
  // the unused margin above it transparent. No field texel may see the margin.
  const int hwH = 64;
  GLuint input = Texture8(kInW, hwH, [](int, int y) {
    return y < kInH ? Rgba{0.5f, 0.5f, 0.5f, 1.0f} : Rgba{0, 0, 0, 0};
  });
  std::vector<float> field = Extract(input, 0.0f, 0.12f, float(kInH) / hwH);
  for (int y = 0; y < kFieldH; ++y)
    for (int x : {0, kFieldW - 1}) {
      Rgba f = At(field, kFieldW, x, y);
      ASSERT_NEAR(f.r, 1.0f, kTol16) << x << "," << y;
      ASSERT_NEAR(f.a, ToByte(0.5f) / 255.0f, kTol16) << x << "," << y;
    }
}

// ------------------------------------------------------------------ blur

constexpr int kW = 64, kH = 36;
// Normalised weights from the centre outwards: soft kernel (one texel apart) and
// wide kernel (three texels apart).
const float kSmall[5] = {0.2042f, 0.1802f, 0.1238f, 0.0663f, 0.0276f};
const float kLarge[8] = {0.1061f, 0.1029f, 0.0936f, 0.0801f, 0.0644f, 0.0486f, 0.0345f, 0.0229f};

class BlurPassTest : public PassTest {
 protected:
  // Both passes as the pipeline runs them: work -> blur target -> work target.
  std::vector<float> BlurBoth(GLuint work, std::vector<float>* afterHorizontal = nullptr) {
    GLuint program = Program(vex::glsl::blur);
    Target& blur = NewTarget(kW, kH, GL_RGBA16F);
    Target& out = NewTarget(kW, kH, GL_RGBA16F);
    Run(program, blur, {{"src", work}}, {{"dir", {1.0f / kW, 0.0f}}, {"passIndex", {0.0f}}});
    if (afterHorizontal) *afterHorizontal = blur.ReadFloat();
    Run(program, out, {{"src", blur.texture}}, {{"dir", {0.0f, 1.0f / kH}}, {"passIndex", {1.0f}}});
    return out.ReadFloat();
  }
};

float SmallAt(int d) { return std::abs(d) <= 4 ? kSmall[std::abs(d)] : 0.0f; }
float LargeAt(int d) { return std::abs(d) % 3 == 0 && std::abs(d) <= 21 ? kLarge[std::abs(d) / 3] : 0.0f; }

TEST_F(BlurPassTest, SingleTexelSpreadsIntoSoftAndWideKernels) {
  const int cx = 32, cy = 18;
  GLuint work = Texture16F(kW, kH, [&](int x, int y) {
    return Rgba{x == cx && y == cy ? 1.0f : 0.0f, 0.7f, 0.7f, 0.25f};  // g, b of the source are ignored
  });
  std::vector<float> horizontal;
  std::vector<float> field = BlurBoth(work, &horizontal);

  // After the horizontal pass only the centre row holds anything.
  EXPECT_NEAR(At(horizontal, kW, cx + 1, cy).g, kSmall[1], 5e-4f);
  EXPECT_NEAR(At(horizontal, kW, cx + 3, cy).b, kLarge[1], 5e-4f);
  EXPECT_NEAR(At(horizontal, kW, cx, cy + 1).g, 0.0f, 1e-6f);

  // The centre keeps its coverage and gets 0.2042^2 of soft blur.
  Rgba centre = At(field, kW, cx, cy);
  EXPECT_NEAR(centre.r, 1.0f, 1e-6f);
  EXPECT_NEAR(centre.g, 0.0417f, 2e-4f);
  const int offsets[][2] = {{0, 0}, {1, 0},  {0, 1}, {-2, 3}, {4, -4}, {5, 0},
                            {3, 0}, {0, -6}, {6, 9}, {1, 3},  {-12, 0}};
  for (const auto& o : offsets) {
    Rgba f = At(field, kW, cx + o[0], cy + o[1]);
    EXPECT_NEAR(f.g, SmallAt(o[0]) * SmallAt(o[1]), 3e-4f) << "offset " << o[0] << "," << o[1];
    EXPECT_NEAR(f.b, LargeAt(o[0]) * LargeAt(o[1]), 3e-4f) << "offset " << o[0] << "," << o[1];
    EXPECT_NEAR(f.a, 0.25f, 1e-4f);
    if (o[0] || o[1]) {
      EXPECT_EQ(f.r, 0.0f);
    }
  }
}

TEST_F(BlurPassTest, ConstantFieldStaysConstantToTheEdges) {
  GLuint work = Texture16F(kW, kH, [](int, int) { return Rgba{1.0f, 0.0f, 0.0f, 0.4f}; });
  std::vector<float> field = BlurBoth(work);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgba f = At(field, kW, x, y);
      ASSERT_NEAR(f.g, 1.0f, 1e-3f) << x << "," << y;
      ASSERT_NEAR(f.b, 1.0f, 1e-3f) << x << "," << y;
      ASSERT_NEAR(f.r, 1.0f, 1e-6f);
      ASSERT_NEAR(f.a, 0.4f, 1e-3f);
    }
}

// The blur fetches its taps instead of filtering them: over frames of a moving,
// textured figure that touches every border, both passes give the reference
// program's field.
TEST_F(BlurPassTest, FetchedTapsMatchTheFilteredReferenceOverMovingFrames) {
  GLuint reference = Program(vex::reference::blurFiltered);
  GLuint fetched = Program(vex::glsl::blur);
  float maxDiff = 0.0f;
  double sumDiff = 0.0;
  size_t count = 0;
  for (int frame = 0; frame < 6; ++frame) {
    const float cx = 4.0f + 11.0f * frame, cy = 30.0f - 5.0f * frame;
    GLuint work = Texture16F(kW, kH, [&](int x, int y) {
      const float d = std::hypot((x - cx) / 14.0f, (y - cy) / 9.0f);
      const float body = d < 1.0f ? 1.0f : std::fmax(0.0f, 1.5f - d);
      const float grain = 0.5f + 0.5f * std::sin(0.9f * x + 1.7f * y + frame);
      return Rgba{body, 0.0f, 0.0f, body * grain};
    });
    std::vector<float> results[2];
    int k = 0;
    for (GLuint program : {reference, fetched}) {
      Target& blur = NewTarget(kW, kH, GL_RGBA16F);
      Target& out = NewTarget(kW, kH, GL_RGBA16F);
      Run(program, blur, {{"src", work}}, {{"dir", {1.0f / kW, 0.0f}}, {"passIndex", {0.0f}}});
      Run(program, out, {{"src", blur.texture}}, {{"dir", {0.0f, 1.0f / kH}}, {"passIndex", {1.0f}}});
      results[k++] = out.ReadFloat();
    }
    for (size_t i = 0; i < results[0].size(); ++i) {
      const float d = std::fabs(results[0][i] - results[1][i]);
      maxDiff = std::fmax(maxDiff, d);
      sumDiff += d;
      ++count;
    }
  }
  // Half-float targets: the two may differ by a rounding of the stored value.
  EXPECT_LE(maxDiff, 1e-3f);
  RecordProperty("max_difference", std::to_string(maxDiff));
  RecordProperty("mean_difference", std::to_string(sumDiff / count));
  EXPECT_LE(sumDiff / count, 1e-4);
}

// Thumbnails and small previews: the field has a texel per pixel and the look's unit
// (1/480 of the long side) is a fraction of a texel, so both blurs' taps fall between
// texels. The kernel program fetches each texel they land on once, weighted by the
// frame's kernel; over frames of a moving figure that crosses every border, both
// passes give the field the filtered taps give, up to the half floats' rounding.
TEST_F(BlurPassTest, KernelMatchesTheFilteredTapsOffTheGridOverMovingFrames) {
  struct Case {
    int w, h;  // the field: a texel per pixel
    int reach;
  };
  for (const Case& c : {Case{64, 36, 3}, Case{128, 72, 8}}) {
    SCOPED_TRACE(c.w);
    const float look[2] = {1.0f / 480.0f, 1.0f / 270.0f};  // one texel of the look's field, in uv
    const vex::BlurKernel along[2] = {vex::BlurKernelFor(static_cast<double>(look[0]) * c.w),
                                      vex::BlurKernelFor(static_cast<double>(look[1]) * c.h)};
    ASSERT_EQ(vex::BlurKernelProgramReach(std::max(along[0].reach, along[1].reach)), c.reach);
    const GLuint reference = Program(vex::reference::blurFiltered);
    const GLuint kernel = Program(vex::BlurKernelText(vex::glsl::blur, c.reach).c_str());
    float maxDiff = 0.0f, largestBlur = 0.0f;
    double sumDiff = 0.0;
    size_t count = 0;
    for (int frame = 0; frame < 6; ++frame) {
      const float cx = 0.1f * c.w + 0.17f * c.w * frame, cy = 0.8f * c.h - 0.08f * c.h * frame;
      GLuint work = Texture16F(c.w, c.h, [&](int x, int y) {
        const float d = std::hypot((x - cx) / (0.2f * c.w), (y - cy) / (0.25f * c.h));
        const float body = d < 1.0f ? 1.0f : std::fmax(0.0f, 1.5f - d);
        const float grain = 0.5f + 0.5f * std::sin(0.9f * x + 1.7f * y + frame);
        return Rgba{body * grain, 0.0f, 0.0f, body};
      });
      std::vector<float> results[2];
      for (int k = 0; k < 2; ++k) {
        const GLuint program = k == 0 ? reference : kernel;
        std::vector<PassUniform> passes[2] = {{{"dir", {look[0], 0.0f}}, {"passIndex", {0.0f}}},
                                              {{"dir", {0.0f, look[1]}}, {"passIndex", {1.0f}}}};
        if (k == 1)
          for (int pass = 0; pass < 2; ++pass)
            passes[pass].push_back(
                {"kernel", std::vector<float>(&along[pass].weights[0][0], &along[pass].weights[0][0] + 4 * 17)});
        Target& blur = NewTarget(c.w, c.h, GL_RGBA16F);
        Target& out = NewTarget(c.w, c.h, GL_RGBA16F);
        Run(program, blur, {{"src", work}}, passes[0]);
        Run(program, out, {{"src", blur.texture}}, passes[1]);
        results[k] = out.ReadFloat();
      }
      for (size_t i = 0; i < results[0].size(); ++i) {
        const float d = std::fabs(results[0][i] - results[1][i]);
        maxDiff = std::fmax(maxDiff, d);
        sumDiff += d;
        ++count;
        if (i % 4 == 1) largestBlur = std::fmax(largestBlur, std::fabs(results[0][i] - results[0][i - 1]));
      }
    }
    // The blurs moved the field (a grain that changes from texel to texel is smoothed)...
    EXPECT_GT(largestBlur, 0.05f);
    // ...and the kernel moved it as the filtered taps did, within a half float's rounding.
    EXPECT_LE(maxDiff, 1e-3f);
    EXPECT_LE(sumDiff / count, 1e-4);
    RecordProperty("max_difference_" + std::to_string(c.w), std::to_string(maxDiff));
  }
}

}  // namespace
}  // namespace vextest
