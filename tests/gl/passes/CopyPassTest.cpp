// The copy program: a same-size copy is exact, a larger target gets the
// source's bilinear upscale.
#include "framework/shaders/copy.glsl.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

class CopyPassTest : public PassTest {};

TEST_F(CopyPassTest, SameSizeCopyIsExact) {
  const int w = 16, h = 8;
  std::vector<uint8_t> bytes = FillRGBA8(w, h, [](int x, int y) {
    return Rgba{x / 15.0f, y / 7.0f, (x * y % 5) / 4.0f, (x + y) % 2 ? 1.0f : 0.5f};
  });
  GLuint src = Texture8(w, h, bytes);
  Target& out = NewTarget(w, h, GL_RGBA8);
  Run(Program(vex::glsl::copy), out, {{"src", src}}, {});
  EXPECT_EQ(out.ReadRGBA8(), bytes);
}

TEST_F(CopyPassTest, UpscaleIsBilinear) {
  // Two texels, black and white: the 4-wide target's inner pixels sit a quarter
  // of the way between them.
  GLuint src = Texture8(2, 1, [](int x, int) { return x ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1}; });
  Target& out = NewTarget(4, 1, GL_RGBA8);
  Run(Program(vex::glsl::copy), out, {{"src", src}}, {});
  std::vector<uint8_t> px = out.ReadRGBA8();
  const float expected[4] = {0.0f, 0.25f, 0.75f, 1.0f};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(At8(px, 4, x, 0).r, expected[x], 2.0f / 255) << "x=" << x;
}

}  // namespace
}  // namespace vextest
