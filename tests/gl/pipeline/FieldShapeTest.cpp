// The look keeps its proportions on frames of every shape: a portrait crop of a
// performer shows the same blurs, glow and body velocity as a landscape crop of the
// same performer at the same pixel scale, and a small preview of a frame shows
// them at the same share of the figure as the full frame, though its field has one
// texel per pixel instead of the look's 480 along the long side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

// A frame and where its figure, a disc, is: centre and radius in pixels.
struct Shot {
  const char* name;
  int width, height;
  float cx, cy, radius;
  float speed = 0.0f;  // pixels per frame along x
};

// An opaque disc with a soft, antialiased edge and some texture, on transparent
// black, premultiplied; row 0 at the bottom.
std::vector<uint8_t> Disc(const Shot& s, float shift) {
  std::vector<uint8_t> px(static_cast<size_t>(s.width) * s.height * 4, 0);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const float d = std::hypot(x + 0.5f - (s.cx + shift), y + 0.5f - s.cy);
      const float cover = std::clamp(s.radius - d + 0.5f, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      // Texture that moves with the disc and scales with it.
      const float u = (x + 0.5f - s.cx - shift) / s.radius, v = (y + 0.5f - s.cy) / s.radius;
      const float shade = 0.55f + 0.25f * std::sin(4.2f * u) * std::cos(3.4f * v);
      uint8_t* p = &px[(static_cast<size_t>(y) * s.width + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(255.0f * shade * cover));
      p[3] = static_cast<uint8_t>(std::lround(255.0f * cover));
    }
  }
  return px;
}

class FieldShapeTest : public PipelineTest {
 protected:
  struct Run {
    std::unique_ptr<LumenshadeProbe> fx;
    std::vector<uint8_t> out;  // the last frame, RGBA8
  };

  // `frames` frames of the shot at 30 fps through the real look with `settings`.
  Run Render(const Shot& s, std::initializer_list<std::pair<const char*, float>> settings, int frames) {
    Run run;
    run.fx = Instantiate<LumenshadeProbe>(s.width, s.height);
    EXPECT_TRUE(run.fx);
    if (!run.fx) return run;
    for (const auto& [name, value] : settings) run.fx->Set(name, value);
    vextest::Target& host = HostTarget(s.width, s.height);
    const GLint vp[4] = {0, 0, s.width, s.height};
    for (int f = 0; f < frames; ++f) {
      ffgl::FFGLTextureStruct input = Input(s.width, s.height, Disc(s, s.speed * f));
      run.fx->SetTime(f / 30.0);
      EXPECT_EQ(RunFrame(*run.fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    }
    run.out = host.ReadRGBA8();
    return run;
  }

  static void Release(Run& run) { Deinstantiate(run.fx); }

  // A channel of the mask field at frame position (u, v), bilinear, as the look
  // reads it.
  static float FieldAt(const std::vector<float>& field, vex::FrameSize size, float u, float v, int c) {
    const float x = std::clamp(u * size.width - 0.5f, 0.0f, size.width - 1.0f);
    const float y = std::clamp(v * size.height - 0.5f, 0.0f, size.height - 1.0f);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, size.width - 1), y1 = std::min(y0 + 1, size.height - 1);
    const float fx = x - x0, fy = y - y0;
    auto t = [&](int xi, int yi) { return field[(static_cast<size_t>(yi) * size.width + xi) * 4 + c]; };
    return (t(x0, y0) * (1 - fx) + t(x1, y0) * fx) * (1 - fy) + (t(x0, y1) * (1 - fx) + t(x1, y1) * fx) * fy;
  }

  // How far channel c of the mask field reaches beyond the disc's right and top
  // edges, in units of the disc's radius: the integral of the channel from the edge
  // outwards, measured along the rays from the centre, averaged.
  static float FieldReach(const Run& run, const Shot& s, int c) {
    vex::FXPipelineState& st = run.fx->State();
    const vex::FrameSize size = run.fx->Last().shape.field;
    const std::vector<float> field =
        vextest::ReadTextureFloat(st.maskField.Current().Texture(), size.width, size.height);
    float sum = 0.0f;
    const float step = 0.01f * s.radius;  // pixels
    for (int dir = 0; dir < 2; ++dir) {
      for (float d = 0.0f; d < 1.5f * s.radius; d += step) {
        const float x = s.cx + (dir == 0 ? s.radius + d : 0.0f);
        const float y = s.cy + (dir == 1 ? s.radius + d : 0.0f);
        sum += FieldAt(field, size, x / s.width, y / s.height, c) * step;
      }
    }
    return sum / 2.0f / s.radius;
  }

  // The same for the look's coverage (alpha) in the output, from pixel row or
  // column through the centre.
  static float GlowReach(const Run& run, const Shot& s) {
    float sum = 0.0f;
    const int cx = static_cast<int>(s.cx), cy = static_cast<int>(s.cy);
    for (int x = static_cast<int>(std::ceil(s.cx + s.radius)); x < s.width; ++x)
      sum += PixelAt(run.out, s.width, x, cy)[3] / 255.0f;
    for (int y = static_cast<int>(std::ceil(s.cy + s.radius)); y < s.height; ++y)
      sum += PixelAt(run.out, s.width, cx, y)[3] / 255.0f;
    return sum / 2.0f / s.radius;
  }

  // The body velocity the physics measured, in disc radii per second along x: the
  // mean over the field texels on the disc's edge, where the flow is measured.
  static float BodySpeed(const Run& run, const Shot& s) {
    vex::FXPipelineState& st = run.fx->State();
    const vex::FrameSize size = run.fx->Last().shape.field;
    const std::vector<float> field =
        vextest::ReadTextureFloat(st.maskField.Current().Texture(), size.width, size.height);
    const std::vector<float> phys = vextest::ReadTextureFloat(st.physics.Current().Texture(), size.width, size.height);
    double sum = 0.0, weight = 0.0;
    for (size_t i = 0; i < phys.size(); i += 4) {
      const float g = field[i + 1];
      const float w = g * (1.0f - g);
      sum += w * phys[i];
      weight += w;
    }
    return weight > 0.0 ? static_cast<float>(sum / weight) * s.width / s.radius : 0.0f;
  }
};

// The same performer, the same pixel size, cut as a landscape and as a portrait
// frame, and the two frames shrunk to a fifth as previews.
const Shot kLandscape{"640x360", 640, 360, 320.0f, 180.0f, 100.0f};
const Shot kPortrait{"360x640", 360, 640, 180.0f, 320.0f, 100.0f};
const Shot kSmallLandscape{"128x72", 128, 72, 64.0f, 36.0f, 20.0f};
const Shot kSmallPortrait{"72x128", 72, 128, 36.0f, 64.0f, 20.0f};

TEST_F(FieldShapeTest, APortraitCropShowsTheLandscapeCropsBlursAndGlow) {
  const std::initializer_list<std::pair<const char*, float>> fill = {{"Mode", 0.0f}, {"Glow", 1.0f}, {"Inertia", 0.0f}};
  Run land = Render(kLandscape, fill, 4);
  Run port = Render(kPortrait, fill, 4);
  ASSERT_TRUE(land.fx && port.fx);
  EXPECT_EQ(land.fx->Last().shape.field, (vex::FrameSize{480, 270}));
  EXPECT_EQ(port.fx->Last().shape.field, (vex::FrameSize{270, 480}));
  for (int c : {1, 2}) {
    SCOPED_TRACE(c == 1 ? "soft blur" : "wide blur");
    const float l = FieldReach(land, kLandscape, c), p = FieldReach(port, kPortrait, c);
    EXPECT_GT(l, 0.005f);
    EXPECT_NEAR(p / l, 1.0f, 0.03f) << "landscape " << l << ", portrait " << p;
  }
  const float l = GlowReach(land, kLandscape), p = GlowReach(port, kPortrait);
  EXPECT_GT(l, 0.005f);
  EXPECT_NEAR(p / l, 1.0f, 0.05f) << "landscape " << l << ", portrait " << p;
  Release(land);
  Release(port);
}

TEST_F(FieldShapeTest, APreviewShowsTheBlursAtTheSameShareOfTheFigure) {
  // The wide blur reaches about three preview pixels here: the soft one, under one
  // pixel, is below what a preview can show.
  for (const auto& [full, small] : {std::pair{kLandscape, kSmallLandscape}, std::pair{kPortrait, kSmallPortrait}}) {
    SCOPED_TRACE(small.name);
    Run big = Render(full, {{"Inertia", 0.0f}}, 4);
    Run preview = Render(small, {{"Inertia", 0.0f}}, 4);
    ASSERT_TRUE(big.fx && preview.fx);
    EXPECT_EQ(preview.fx->Last().shape.field, (vex::FrameSize{small.width, small.height}));
    const float b = FieldReach(big, full, 2), p = FieldReach(preview, small, 2);
    EXPECT_GT(b, 0.02f);
    EXPECT_NEAR(p / b, 1.0f, 0.15f) << "full " << b << ", preview " << p;
    Release(big);
    Release(preview);
  }
}

TEST_F(FieldShapeTest, APreviewMeasuresTheSameBodyVelocity) {
  // The flow window and the spread of the velocities are stated in the look's
  // texels; on the preview's coarser field they must still cover the same share of
  // the figure, and its differences must be divided by its own texel. The disc
  // crosses a fiftieth of its radius per frame. (Landscape and portrait are not
  // compared here: the velocity's noise floor is stated in frame widths per second,
  // which are not the same pixels in the two.)
  for (const auto& [full, small] : {std::pair{kLandscape, kSmallLandscape}, std::pair{kPortrait, kSmallPortrait}}) {
    SCOPED_TRACE(small.name);
    float speeds[2];
    int i = 0;
    for (Shot s : {full, small}) {
      s.speed = 0.02f * s.radius;
      s.cx -= 0.2f * s.radius;
      Run run = Render(s, {}, 20);
      ASSERT_TRUE(run.fx);
      speeds[i++] = BodySpeed(run, s);
      Release(run);
    }
    EXPECT_GT(speeds[0], 0.1f);
    EXPECT_NEAR(speeds[1] / speeds[0], 1.0f, 0.2f) << "full " << speeds[0] << ", preview " << speeds[1];
  }
}

}  // namespace
