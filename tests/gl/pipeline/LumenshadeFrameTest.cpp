// The real look through the whole pipeline: DUDI_Lumenshade at 1920x1080 with its
// default parameters draws on and around a keyed figure and leaves the empty part
// of the frame transparent.
#include <gtest/gtest.h>

#include "gl/StencilTargetPool.h"
#include "gl/TargetPool.h"
#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

class LumenshadeFrameTest : public PipelineTest {};

TEST_F(LumenshadeFrameTest, DefaultLookAtFullHDDrawsOnAndAroundTheFigureOnly) {
  constexpr int kW = 1920;
  constexpr int kH = 1080;
  auto fx = Instantiate<LumenshadeProbe>(kW, kH);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(kW, kH);
  const GLint vp[4] = {0, 0, kW, kH};
  // A smaller input is enough: the look samples it in frame coordinates.
  constexpr int kInW = 480;
  constexpr int kInH = 270;
  ffgl::FFGLTextureStruct input = Input(kInW, kInH, KeyedFigure(kInW, kInH));

  for (int frame = 0; frame < 3; ++frame) {
    fx->SetTime(frame / 60.0);
    ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    ASSERT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  }
  EXPECT_EQ(fx->Last().route, vex::OutputRoute::kDirect);  // Material "None", Auto scale 1.0 at 1080p
  EXPECT_EQ(fx->Last().shape.field, (vex::FrameSize{480, 270}));
  EXPECT_FALSE(fx->Last().physics.lowPass);

  const std::vector<uint8_t> out = host.ReadRGBA8();
  // Regions in frame coordinates; the figure is an ellipse at the centre,
  // 0.18 x 0.36 of the frame in radius.
  auto inEllipse = [](float u, float v, float grow) {
    const float dx = (u - 0.5f) / (0.18f + grow);
    const float dy = (v - 0.5f) / (0.36f + grow);
    return dx * dx + dy * dy <= 1.0f;
  };
  int figure = 0, figureLit = 0, far = 0, farTransparent = 0, rim = 0, rimLit = 0;
  for (int y = 0; y < kH; y += 2) {
    for (int x = 0; x < kW; x += 2) {
      const float u = (x + 0.5f) / kW;
      const float v = (y + 0.5f) / kH;
      const auto p = PixelAt(out, kW, x, y);
      ASSERT_LE(p[0], p[3] + 1) << "not premultiplied at " << x << "," << y;
      ASSERT_LE(p[1], p[3] + 1);
      ASSERT_LE(p[2], p[3] + 1);
      const bool lit = p[3] > 25 && p[0] + p[1] + p[2] > 30;
      if (inEllipse(u, v, 0.0f)) {
        ++figure;
        if (lit) ++figureLit;
      } else if (inEllipse(u, v, 0.01f)) {
        ++rim;
        if (lit) ++rimLit;
      } else if (!inEllipse(u, v, 0.12f)) {
        ++far;
        if (p[3] <= 2) ++farTransparent;
      }
    }
  }
  ASSERT_GT(figure, 0);
  ASSERT_GT(far, 0);
  // "Dots" (the default mode) sprinkles bright dots densely over the figure, about
  // one pixel in six; far from it there is nothing.
  EXPECT_GT(figureLit, figure / 10) << figureLit << " of " << figure;
  EXPECT_GT(farTransparent, far * 98 / 100) << farTransparent << " of " << far;
  // The outline is a picture edge too: dots sparkle just outside the figure.
  EXPECT_GT(rimLit, rim / 40) << rimLit << " of " << rim;
  // The host's marker colour is gone from the frame: the look covered the viewport.
  int marker = 0;
  for (size_t i = 0; i < out.size(); i += 4)
    if (out[i] == kMarker[0] && out[i + 1] == kMarker[1] && out[i + 2] == kMarker[2] && out[i + 3] == 255) ++marker;
  EXPECT_EQ(marker, 0);

  Deinstantiate(fx);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
  EXPECT_EQ(vex::StencilTargetPool::Size(), 0u);  // the disc pass's target went with it
}

}  // namespace
