// Temporal smoothing of the input's coverage (8-bit, input resolution) and of the
// mask field (16-bit float, field size).
#include "framework/FXPipelineState.h"
#include "framework/shaders/fieldStabilize.glsl.h"
#include "framework/shaders/inputStabilize.glsl.h"
#include "tests/gl/passes/PassHarness.h"
#include "tests/gl/passes/reference/inputStabilizeFiltered.glsl.h"

namespace vextest {
namespace {

constexpr int kW = 8, kH = 4;

struct InputCase {
  const char* name;
  uint8_t prev[4];  // previous stabilised frame, premultiplied
  uint8_t cur[4];   // this frame, premultiplied
  float amin;
  float warm;
  Rgba expected;  // premultiplied, 0..1
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputStabilizeTest : public PassTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputStabilizeTest, SmoothsCoverageAndKeepsColour) {
  const InputCase& c = GetParam();
  auto uniform = [](const uint8_t* px) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kW * kH; ++i) bytes.insert(bytes.end(), px, px + 4);
    return bytes;
  };
  GLuint cur = Texture8(kW, kH, uniform(c.cur));
  GLuint prev = Texture8(kW, kH, uniform(c.prev));
  Target& out = NewTarget(kW, kH, GL_RGBA8);
  Run(Program(vex::glsl::inputStabilize), out, {{"inputTexture", cur}, {"prevTex", prev}},
      {{"amin", {c.amin}}, {"warm", {c.warm}}, {"inputRect", InputRect(kW, kH)}});
  Rgba o = At8(out.ReadRGBA8(), kW, kW / 2, kH / 2);
  const float tol = 1.5f / 255;
  EXPECT_NEAR(o.r, c.expected.r, tol);
  EXPECT_NEAR(o.g, c.expected.g, tol);
  EXPECT_NEAR(o.b, c.expected.b, tol);
  EXPECT_NEAR(o.a, c.expected.a, tol);
}

constexpr float B(float byte) { return byte / 255.0f; }
// 0.50 -> 0.55 (bytes 128 -> 140) at amin 0.28: a change below 0.1 moves 28 % of the way.
constexpr float kSmoothed = B(128 + 0.28f * 12);

INSTANTIATE_TEST_SUITE_P(
    Cases, InputStabilizeTest,
    ::testing::Values(
        InputCase{"SmallChangeMovesByAmin",
                  {128, 128, 128, 128},
                  {140, 140, 140, 140},
                  0.28f,
                  1.0f,
                  {kSmoothed, kSmoothed, kSmoothed, kSmoothed}},
        InputCase{
            "ColourIsTheCurrentFrames", {0, 128, 0, 128}, {140, 0, 0, 140}, 0.28f, 1.0f, {kSmoothed, 0, 0, kSmoothed}},
        InputCase{"StepFromZeroPassesAtOnce", {0, 0, 0, 0}, {255, 0, 0, 255}, 0.28f, 1.0f, {1, 0, 0, 1}},
        // The drop exceeds 0.45, so the new coverage is taken at once, but the
        // colour is the previous frame's straight colour.
        InputCase{"DropKeepsPreviousColour",
                  {200, 100, 50, 255},
                  {0, 0, 0, 5},
                  0.28f,
                  1.0f,
                  {B(200) * B(5), B(100) * B(5), B(50) * B(5), B(5)}},
        InputCase{"NoCoverageAnywhereIsBlack", {0, 0, 0, 0}, {40, 40, 40, 5}, 0.28f, 1.0f, {0, 0, 0, B(0.28f * 5)}},
        InputCase{"WarmUpTakesTheCurrentFrame",
                  {128, 128, 128, 128},
                  {70, 35, 0, 140},
                  0.28f,
                  0.0f,
                  {B(70), B(35), 0, B(140)}},
        InputCase{"AminOneCopies", {128, 128, 128, 128}, {70, 35, 0, 140}, 1.0f, 1.0f, {B(70), B(35), 0, B(140)}}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

class FieldStabilizeTest : public PassTest {
 protected:
  Rgba Stabilize(Rgba cur, Rgba prev, float amin, float warm) {
    GLuint c = Texture16F(kW, kH, [&](int, int) { return cur; });
    GLuint p = Texture16F(kW, kH, [&](int, int) { return prev; });
    Target& out = NewTarget(kW, kH, GL_RGBA16F);
    Run(Program(vex::glsl::fieldStabilize), out, {{"curTex", c}, {"prevTex", p}}, {{"amin", {amin}}, {"warm", {warm}}});
    return At(out.ReadFloat(), kW, 3, 2);
  }
};

TEST_F(FieldStabilizeTest, EachChannelPullsByItsOwnChange) {
  // Changes of 0.05 (below the soft threshold), 0.5 (above it), 0.2 (between)
  // and -0.05.
  Rgba cur{0.55f, 1.0f, 0.3f, 0.45f}, prev{0.5f, 0.5f, 0.1f, 0.5f};
  Rgba o = Stabilize(cur, prev, 0.28f, 1.0f);
  float kb = 0.28f + Smoothstep(0.06f, 0.35f, 0.2f);
  EXPECT_NEAR(o.r, 0.5f + 0.28f * 0.05f, 1e-3f);
  EXPECT_NEAR(o.g, 1.0f, 1e-3f);
  EXPECT_NEAR(o.b, 0.1f + kb * 0.2f, 1e-3f);
  EXPECT_NEAR(o.a, 0.5f - 0.28f * 0.05f, 1e-3f);
}

TEST_F(FieldStabilizeTest, CopiesWithAminOneOrWhileWarmingUp) {
  Rgba cur{0.55f, 1.0f, 0.3f, 0.45f}, prev{0.5f, 0.5f, 0.1f, 0.5f};
  for (auto [amin, warm] : {std::pair{1.0f, 1.0f}, std::pair{0.28f, 0.0f}}) {
    Rgba o = Stabilize(cur, prev, amin, warm);
    EXPECT_NEAR(o.r, cur.r, 1e-3f) << amin << " " << warm;
    EXPECT_NEAR(o.g, cur.g, 1e-3f) << amin << " " << warm;
    EXPECT_NEAR(o.b, cur.b, 1e-3f) << amin << " " << warm;
    EXPECT_NEAR(o.a, cur.a, 1e-3f) << amin << " " << warm;
  }
}

// The smoothing fetches its texels where the input has the target's size: twelve
// frames of a moving, textured figure with soft and flickering edges, each program
// fed its own previous output, give the same 8-bit pictures as the filtered
// reference; an input of another size is still filtered. A padded input (the
// picture smaller than its texture) repeats the picture's edge into the margin
// either way, whatever the host left there. The variant compiled for inputs of the
// target's size (the fetch alone) gives the same pictures as well.
class InputStabilizeFetchTest : public PassTest {};

TEST_F(InputStabilizeFetchTest, FetchedReadsMatchTheFilteredReferenceOverMovingFrames) {
  struct SizeCase {
    int inW, inH;
    float onGrid;
    int pictureW, pictureH;  // the picture inside the input texture
  };
  for (const SizeCase& size : {SizeCase{40, 24, 1.0f, 40, 24}, SizeCase{64, 40, 0.0f, 64, 40},
                               SizeCase{40, 24, 1.0f, 33, 19}, SizeCase{64, 40, 0.0f, 50, 31}}) {
    SCOPED_TRACE(testing::Message() << "input " << size.inW << "x" << size.inH << ", picture " << size.pictureW << "x"
                                    << size.pictureH);
    constexpr int w = 40, h = 24;
    auto figure = [&](int frame) {
      return Texture8(size.inW, size.inH, [&](int x, int y) {
        const float u = (x + 0.5f) / size.inW * w, v = (y + 0.5f) / size.inH * h;
        const float cx = 3.0f + 3.0f * frame, cy = 18.0f - 1.5f * frame;
        const float d = std::hypot((u - cx) / 8.0f, (v - cy) / 6.0f);
        const float flicker = 0.08f * ((frame * 7 + x * 3 + y) % 5) / 4.0f;
        const float a = std::fmin(1.0f, std::fmax(0.0f, (d < 1.0f ? 1.0f : 2.0f - d) - flicker));
        const float g = 0.5f + 0.5f * std::sin(1.3f * u + 0.7f * v);
        // The margin beyond the picture holds a colour no picture texel has.
        if (x >= size.pictureW || y >= size.pictureH) return Rgba{1.0f, 0.0f, 1.0f, 1.0f};
        return Rgba{g * a, 0.6f * a, (1.0f - g) * a, a};
      });
    };
    const std::string onGridText = vex::OnGridStabiliseText(vex::glsl::inputStabilize);
    GLuint programs[3] = {Program(vex::reference::inputStabilizeFiltered), Program(vex::glsl::inputStabilize),
                          Program(onGridText.c_str())};
    const int count = size.onGrid > 0.5f ? 3 : 2;
    GLuint prev[3] = {Texture8(w, h, [](int, int) { return Rgba{}; }), Texture8(w, h, [](int, int) { return Rgba{}; }),
                      Texture8(w, h, [](int, int) { return Rgba{}; })};
    int maxDiff = 0, margin = 0;
    for (int frame = 0; frame < 12; ++frame) {
      GLuint cur = figure(frame);
      std::vector<uint8_t> out[3];
      for (int k = 0; k < count; ++k) {
        Target& t = NewTarget(w, h, GL_RGBA8);
        std::vector<PassUniform> uniforms = {
            {"amin", {0.28f}},
            {"warm", {frame > 1 ? 1.0f : 0.0f}},
            {"inputRect", InputRect(size.inW, size.inH, static_cast<float>(size.pictureW) / size.inW,
                                    static_cast<float>(size.pictureH) / size.inH)}};
        if (k == 1) uniforms.push_back({"inputOnGrid", {size.onGrid}});
        Run(programs[k], t, {{"inputTexture", cur}, {"prevTex", prev[k]}}, uniforms);
        out[k] = t.ReadRGBA8();
        prev[k] = t.texture;
      }
      for (int k = 1; k < count; ++k)
        for (size_t i = 0; i < out[0].size(); ++i) maxDiff = std::max(maxDiff, std::abs(out[0][i] - out[k][i]));
      for (size_t i = 0; i < out[1].size(); i += 4)
        margin += out[1][i] == 255 && out[1][i + 1] == 0 && out[1][i + 2] == 255 ? 1 : 0;
    }
    EXPECT_EQ(maxDiff, 0) << "in 1/255 steps";
    EXPECT_EQ(margin, 0) << "pixels showing the input's margin";
  }
}

}  // namespace
}  // namespace vextest
