// kInertiaFS: the displacement averaged over a nine-tap golden-angle disc that
// is round on screen.
#include <algorithm>
#include <cmath>

#include "framework/shaders/inertiaLowPass.glsl.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

constexpr int kW = 64, kH = 36;

class InertiaLowPassTest : public PassTest {
 protected:
  std::vector<float> LowPass(GLuint phys, float aspYX) {
    Target& out = NewTarget(kW, kH, GL_RGBA16F);
    Run(Program(vex::glsl::inertiaLowPass), out, {{"physTex", phys}}, {{"aspectYX", {aspYX}}});
    return out.ReadFloat();
  }
};

TEST_F(InertiaLowPassTest, ConstantDisplacementStaysConstantToTheEdges) {
  GLuint phys = Texture16F(kW, kH, [](int, int) { return Rgba{0.7f, -0.7f, 0.03f, -0.05f}; });
  std::vector<float> out = LowPass(phys, 0.5625f);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgba o = At(out, kW, x, y);
      ASSERT_NEAR(o.r, 0.03f, 1e-4f) << x << "," << y;
      ASSERT_NEAR(o.g, -0.05f, 1e-4f) << x << "," << y;
      ASSERT_EQ(o.b, 0.0f);
      ASSERT_EQ(o.a, 1.0f);
    }
}

// A displacement that steps from 0 to 1 across a vertical line (in b) and across
// a horizontal line (in a), on a real 16:9 field: each output texel near a line
// counts the taps that land beyond it. aspYX squeezes the disc along x only.
class InertiaDiscTest : public InertiaLowPassTest, public ::testing::WithParamInterface<float> {};

TEST_P(InertiaDiscTest, MeanOverTheGoldenAngleDisc) {
  const float aspYX = GetParam();
  const int w = 480, h = 270, stepX = 240, stepY = 135;
  GLuint phys = Texture16F(w, h, [&](int x, int y) {
    return Rgba{0, 0, x >= stepX ? 1.0f : 0.0f, y >= stepY ? 1.0f : 0.0f};
  });
  Target& target = NewTarget(w, h, GL_RGBA16F);
  Run(Program(vex::glsl::inertiaLowPass), target, {{"physTex", phys}}, {{"aspectYX", {aspYX}}});
  std::vector<float> out = target.ReadFloat();

  // The step as linear filtering reads it: a ramp over the texel before the line.
  auto step = [](float coord, int size, int line) { return std::clamp(coord * size - 0.5f - (line - 1), 0.0f, 1.0f); };
  for (int d = -14; d <= 14; ++d) {
    const int x = stepX + d, y = stepY + d;
    const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
    float mb = 2 * step(u, w, stepX), ma = 2 * step(v, h, stepY);
    for (int k = 1; k <= 8; ++k) {
      float angle = 2.39996f * k, r = 0.04f * std::sqrt(k / 8.0f);
      mb += step(u + std::cos(angle) * r * aspYX, w, stepX);
      ma += step(v + std::sin(angle) * r, h, stepY);
    }
    EXPECT_NEAR(At(out, w, x, 100).r, mb / 10, 2e-3f) << "x " << x;
    EXPECT_NEAR(At(out, w, 100, y).g, ma / 10, 2e-3f) << "y " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, InertiaDiscTest, ::testing::Values(0.5625f, 2.0f));

}  // namespace
}  // namespace vextest
