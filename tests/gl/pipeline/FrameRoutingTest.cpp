// How a frame's picture reaches the host: refused without input, drawn straight
// into the host's viewport, or rendered smaller into a pooled target and scaled up;
// the copy program's compile failure is sticky; pooled targets are shared.
#include <gtest/gtest.h>

#include <array>

#include "gl/TargetPool.h"
#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;
using vex::OutputRoute;

// The colour that every pixel outside the frame viewport is compared against, so any draw that
// spills past the viewport shows up as a mismatch.
const std::array<int, 4> kMarkerPixel = {200, 30, 90, 255};

// Opaque columns alternating black and white: a picture that survives a full-size
// path exactly and turns grey through any half-size one.
std::vector<uint8_t> Stripes(int width, int height) {
  // The size is computed in size_t so that width times height times four cannot overflow int on
  // large pictures.
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      // Even columns are black and odd ones white; averaging any two neighbours gives a grey of
      // about 127, which is what the half-size checks look for.
      p[0] = p[1] = p[2] = (x % 2) ? 255 : 0;
      p[3] = 255;
    }
  return px;
}

class FrameRoutingTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    // An empty pool here means the Size checks at the end of each test count only entries made by
    // that test.
    ASSERT_EQ(vex::TargetPool::Size(), 0u);
  }

  // Every pixel outside the viewport still shows the host's marker; inside, `inside`
  // decides.
  template <class F>
  void ExpectHostPicture(const vextest::Target& host, const GLint vp[4], F inside) {
    const std::vector<uint8_t> img = host.ReadRGBA8();
    // Reporting stops after five bad pixels, so one misplaced draw does not flood the log with
    // thousands of failures.
    int bad = 0;
    for (int y = 0; y < host.height && bad < 5; ++y)
      for (int x = 0; x < host.width && bad < 5; ++x) {
        const auto p = PixelAt(img, host.width, x, y);
        // The viewport is half-open; with {8, 6, 64, 36}, columns 8 to 71 are inside, and `inside`
        // gets local coordinates starting at 0,0.
        const bool in = x >= vp[0] && x < vp[0] + vp[2] && y >= vp[1] && y < vp[1] + vp[3];
        const bool ok = in ? inside(x - vp[0], y - vp[1], p) : p == kMarkerPixel;
        if (!ok) {
          ADD_FAILURE() << "pixel " << x << "," << y << (in ? " inside" : " outside") << " = " << p[0] << " " << p[1]
                        << " " << p[2] << " " << p[3];
          ++bad;
        }
      }
  }
};

TEST_F(FrameRoutingTest, AFrameWithoutInputFailsAndLeavesTheHostFramebufferUntouched) {
  auto fx = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(64, 36);
  // Covers the whole 64x36 host, so the check on the read-back below covers every pixel.
  const GLint vp[4] = {0, 0, 64, 36};
  const std::vector<uint8_t> before = host.ReadRGBA8();

  // An array with one entry that is null, for the third case; the first case gives a count of
  // zero, and the second gives a count of one with no array.
  ffgl::FFGLTextureStruct* noRecord[1] = {nullptr};
  struct Case {
    const char* what;
    ffgl::ProcessOpenGLStruct record;
  };
  for (Case c : {Case{"no inputs", {0, noRecord, host.fbo}}, Case{"null array", {1, nullptr, host.fbo}},
                 Case{"null record", {1, noRecord, host.fbo}}}) {
    SCOPED_TRACE(c.what);
    // The binding and viewport are set again before each case, so CheckHostState compares against
    // exactly what the host set for that call.
    glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    EXPECT_EQ(fx->ProcessOpenGL(&c.record), ffgl::FF_FAIL);
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    EXPECT_EQ(host.ReadRGBA8(), before);
    EXPECT_FALSE(fx->Last().main.run);
    // An empty stored field size shows the refusal came before any analysis target was made.
    EXPECT_EQ(fx->State().storedField, vex::FrameSize{});  // not even the analysis was set up
  }

  // The instance stays usable.
  ffgl::FFGLTextureStruct input = Input(64, 36, SolidRGBA8(64, 36, 10, 20, 30, 255));
  // After three refused calls, a valid input still gives a full frame.
  EXPECT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_TRUE(fx->Last().main.run);
  Deinstantiate(fx);
}

TEST_F(FrameRoutingTest, DirectRouteDrawsTheLookIntoTheFrameViewportOnly) {
  auto fx = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(fx);
  // The host is 16 columns and 14 rows larger than the viewport at 8,6, so a border of marker
  // pixels surrounds the picture on every side.
  vextest::Target& host = HostTarget(80, 50);
  const GLint vp[4] = {8, 6, 64, 36};
  const std::vector<uint8_t> picture = Stripes(64, 36);
  ffgl::FFGLTextureStruct input = Input(64, 36, picture);

  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(fx->Last().route, OutputRoute::kDirect);
  EXPECT_EQ(fx->Last().main.target, (vex::FrameSize{64, 36}));
  // The stripes are checked within 2 per channel below; any half-size pass would have greyed them.
  EXPECT_FALSE((fx->Last().route == vex::OutputRoute::kScaled));
  EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  ExpectHostPicture(host, vp, [&](int x, int y, const std::array<int, 4>& p) {
    return Near(p, PixelAt(picture, 64, x, y), 2);
  });
  Deinstantiate(fx);
}

TEST_F(FrameRoutingTest, ReducedScalesDrawSmallerAndFillTheFrameViewport) {
  struct Case {
    float option;
    vex::FrameSize render;
  };
  // Option 3 renders 64x36 at half size (32x18) and option 2 at three quarters (48x27).
  for (const Case& c : {Case{3.0f, {32, 18}}, Case{2.0f, {48, 27}}}) {
    SCOPED_TRACE(c.option);
    auto fx = Instantiate<PassThroughProbe>(64, 36);
    ASSERT_TRUE(fx);
    fx->Set("Render_Scale", c.option);
    vextest::Target& host = HostTarget(80, 50);
    const GLint vp[4] = {8, 6, 64, 36};
    ffgl::FFGLTextureStruct input = Input(64, 36, Stripes(64, 36));

    ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    const vex::FramePlan& rec = fx->Last();
    EXPECT_EQ(rec.route, OutputRoute::kScaled);
    EXPECT_TRUE((rec.route == vex::OutputRoute::kScaled));
    EXPECT_EQ(rec.shape.render, c.render);
    EXPECT_EQ(rec.main.target, c.render);
    // The stored size, the pool entry and the planned main target must all agree on the reduced
    // size.
    EXPECT_EQ(fx->State().storedScaled, c.render);
    ASSERT_NE(fx->State().scaled, nullptr);
    EXPECT_EQ(fx->State().scaled->width, c.render.width);
    EXPECT_EQ(fx->State().scaled->height, c.render.height);
    // The look was rendered at the reduced size (the 1-pixel stripes blur into
    // grey) and the copy covered every pixel of the frame viewport.
    ExpectHostPicture(host, vp, [&](int, int, const std::array<int, 4>& p) {
      // A grey strictly between 20 and 235, with equal channels, rules out both untouched stripes
      // and an unfilled, marker-coloured region.
      return p[3] == 255 && p[0] > 20 && p[0] < 235 && p[0] == p[1] && p[1] == p[2];
    });
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    Deinstantiate(fx);
  }
  // Each case made and removed its own instance, so every pooled target must have been given back.
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

TEST_F(FrameRoutingTest, AutoScaleFollowsTheFrameViewport) {
  // The host size is small and wide (a 480x16 field); only the frame viewport may
  // decide the scale. The host framebuffer is smaller than the viewports: GL clips.
  auto fx = Instantiate<PassThroughProbe>(480, 16);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(64, 36);
  ffgl::FFGLTextureStruct input = Input(64, 36, SolidRGBA8(64, 36, 40, 160, 220, 255));
  struct Case {
    GLint w, h;
    float scale;
    vex::FrameSize render;
    OutputRoute route;
  };
  // Only the viewport varies: 3840x2160 stays at full size and goes direct, while 7680x4320 halves
  // to 3840x2160 and goes through the scaled route.
  for (const Case& c : {Case{3840, 2160, 1.0f, {3840, 2160}, OutputRoute::kDirect},
                        Case{4096, 2400, 0.9186f, {3762, 2205}, OutputRoute::kScaled},
                        Case{7680, 4320, 0.5f, {3840, 2160}, OutputRoute::kScaled}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const GLint vp[4] = {0, 0, c.w, c.h};
    ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    const vex::FramePlan& rec = fx->Last();
    EXPECT_NEAR(rec.shape.renderScale, c.scale, 1e-4f);
    EXPECT_EQ(rec.shape.render, c.render);
    EXPECT_EQ(rec.route, c.route);
    // The direct route draws at the viewport's size; the scaled route draws at the render size and
    // then copies up.
    const vex::FrameSize drawn = c.route == OutputRoute::kDirect ? vex::FrameSize{c.w, c.h} : c.render;
    EXPECT_EQ(rec.main.target, drawn);
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    // Only pixel 10,10 of the clipped 64x36 host is read; a solid input makes it the same whatever
    // the scale.
    EXPECT_TRUE(Near(PixelAt(host.ReadRGBA8(), 64, 10, 10), {40, 160, 220, 255}, 1));
  }
  Deinstantiate(fx);
}

TEST_F(FrameRoutingTest, HalfScaleOfAUniformPictureIsExact) {
  auto fx = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(fx);
  // Option 3 halves the render, but a uniform picture survives the averaging, so a tolerance of 1
  // suffices.
  fx->Set("Render_Scale", 3.0f);
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, SolidRGBA8(64, 36, 40, 160, 220, 255));
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  ExpectHostPicture(host, vp, [](int, int, const std::array<int, 4>& p) {
    return Near(p, {40, 160, 220, 255}, 1);
  });
  Deinstantiate(fx);
}

TEST_F(FrameRoutingTest, AFailedCopyProgramDrawsAtFullSizeWithoutRetryUntilClean) {
  vextest::FrameworkTestEnv env;
  // Replacing the "copy" text with one that cannot compile makes the copy program fail on its
  // first use.
  env.texts["copy"] = "#version 410 core\nthis does not compile\n";
  auto fx = Instantiate<PassThroughProbe>(64, 36, kPassThroughLook, env.Env());
  ASSERT_TRUE(fx);
  fx->Set("Render_Scale", 2.0f);
  // No input stabilisation: below full scale it would work at the reduced size and
  // blur the stripes, hiding whether the main pass drew at full size.
  fx->Set("Edge_Smooth", 0.0f);
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  const std::vector<uint8_t> picture = Stripes(64, 36);
  ffgl::FFGLTextureStruct input = Input(64, 36, picture);

  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    EXPECT_EQ(fx->Last().route, OutputRoute::kDirect);
    EXPECT_EQ(fx->Last().main.target, (vex::FrameSize{64, 36}));
    EXPECT_TRUE(fx->State().copyProgram.state() == ffglkit::LazyProgram::State::kFailed);
    // A single attempt over three frames shows the failed compile was not retried.
    EXPECT_EQ(fx->State().copyProgram.attempts(), 1);
    // No scaled target was ever stored, so the fall-back to full size allocated nothing from the
    // pool.
    EXPECT_EQ(fx->State().storedScaled, vex::FrameSize{});
    EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
    // A good text now would compile, but the failure holds until the context ends.
    env.texts.clear();
  }
  ExpectHostPicture(host, vp, [&](int x, int y, const std::array<int, 4>& p) {
    return Near(p, PixelAt(picture, 64, x, y), 2);
  });
  EXPECT_EQ(vex::TargetPool::Size(), 0u);

  // The context ends and begins again: the copy program gets a new chance.
  ASSERT_EQ(fx->DeInitGL(), ffgl::FF_SUCCESS);
  // DeInitGL clears the failed state, so the next context starts afresh.
  EXPECT_FALSE(fx->State().copyProgram.state() == ffglkit::LazyProgram::State::kFailed);
  const ffgl::FFGLViewportStruct viewport{0, 0, 64, 36};
  ASSERT_EQ(fx->InitGL(&viewport), ffgl::FF_SUCCESS);
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(fx->Last().route, OutputRoute::kScaled);
  // The second attempt uses the cleared texts, compiles, and restores the scaled route.
  EXPECT_EQ(fx->State().copyProgram.attempts(), 2);
  Deinstantiate(fx);
}

TEST_F(FrameRoutingTest, InstancesOfOneSizeShareTheScaledTargetUntilBothClean) {
  auto a = Instantiate<PassThroughProbe>(64, 36);
  auto b = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(a && b);
  a->Set("Render_Scale", 3.0f);
  b->Set("Render_Scale", 3.0f);
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, SolidRGBA8(64, 36, 90, 90, 90, 255));

  ASSERT_EQ(RunFrame(*a, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  ASSERT_EQ(RunFrame(*b, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  ASSERT_NE(a->State().scaled, nullptr);
  // Two instances with the same render size receive the same pool entry, counted twice.
  EXPECT_EQ(a->State().scaled, b->State().scaled);
  EXPECT_EQ(a->State().scaled->refCount, 2);
  EXPECT_EQ(vex::TargetPool::Size(), 1u);

  // Taken from b before a goes, so the entry can still be inspected after a's reference is
  // dropped.
  vex::PoolEntry* shared = b->State().scaled;
  Deinstantiate(a);
  EXPECT_EQ(shared->refCount, 1);
  EXPECT_TRUE(shared->target.Exists());
  // One remaining holder keeps the target alive and usable for drawing.
  ASSERT_EQ(RunFrame(*b, host.fbo, vp, &input), ffgl::FF_SUCCESS);  // b still draws through it
  EXPECT_EQ(b->Last().route, OutputRoute::kScaled);

  Deinstantiate(b);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

TEST_F(FrameRoutingTest, ARenderSizeChangeMovesTheHolderToTheNewSize) {
  auto a = Instantiate<PassThroughProbe>(64, 36);
  auto b = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(a && b);
  a->Set("Render_Scale", 3.0f);
  b->Set("Render_Scale", 3.0f);
  // The frame viewport may exceed the framebuffer; GL clips, and the pipeline only
  // sees the viewport's size.
  vextest::Target& host = HostTarget(64, 36);
  // With option 3, these viewports give render sizes of 960x540 and 1280x720 gives 640x360, half
  // of each viewport's size.
  const GLint big[4] = {0, 0, 1920, 1080};
  const GLint smaller[4] = {0, 0, 1280, 720};
  ffgl::FFGLTextureStruct input = Input(64, 36, SolidRGBA8(64, 36, 90, 90, 90, 255));

  ASSERT_EQ(RunFrame(*a, host.fbo, big, &input), ffgl::FF_SUCCESS);
  ASSERT_EQ(RunFrame(*b, host.fbo, big, &input), ffgl::FF_SUCCESS);
  vex::PoolEntry* first = a->State().scaled;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 960);
  EXPECT_EQ(first->height, 540);
  EXPECT_EQ(first->refCount, 2);

  // Only a moves to the new size; b still holds the old entry, so the pool briefly has two.
  ASSERT_EQ(RunFrame(*a, host.fbo, smaller, &input), ffgl::FF_SUCCESS);
  ASSERT_NE(a->State().scaled, nullptr);
  EXPECT_EQ(a->State().scaled->width, 640);
  EXPECT_EQ(a->State().scaled->height, 360);
  EXPECT_EQ(a->State().storedScaled, (vex::FrameSize{640, 360}));
  EXPECT_EQ(first->refCount, 1);  // b keeps the old size alive
  EXPECT_EQ(vex::TargetPool::Size(), 2u);

  ASSERT_EQ(RunFrame(*b, host.fbo, smaller, &input), ffgl::FF_SUCCESS);
  EXPECT_EQ(a->State().scaled, b->State().scaled);
  // When b moves as well, the 960x540 entry loses its last holder and leaves the pool.
  EXPECT_EQ(vex::TargetPool::Size(), 1u);

  Deinstantiate(a);
  Deinstantiate(b);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

TEST_F(FrameRoutingTest, DebrisTakesTheEffectTargetAndNoCopyPassRuns) {
  auto fx = Instantiate<PassThroughProbe>(64, 36);
  ASSERT_TRUE(fx);
  // Debris needs a material other than None; value 1 is the Auto choice.
  fx->Set("Material", 1.0f);  // Auto
  fx->Set("Debris", 0.35f);
  fx->Set("Render_Scale", 3.0f);
  vextest::Target& host = HostTarget(64, 36);
  const GLint vp[4] = {0, 0, 64, 36};
  ffgl::FFGLTextureStruct input = Input(64, 36, KeyedFigure(64, 36));

  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  // Debris takes its own route even at option 3, drawing at 32x18 into the effect target.
  EXPECT_EQ(fx->Last().route, OutputRoute::kDebris);
  EXPECT_TRUE(fx->Last().debris.run);
  EXPECT_FALSE((fx->Last().route == vex::OutputRoute::kScaled));
  EXPECT_EQ(fx->Last().main.target, (vex::FrameSize{32, 18}));
  // No scaled pool entry is taken, which shows that no copy pass runs on this route.
  EXPECT_EQ(fx->State().scaled, nullptr);
  EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // "None" never takes the debris route.
  fx->Set("Material", 0.0f);
  ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
  // With the material set to None, the same settings fall back to the ordinary scaled route.
  EXPECT_EQ(fx->Last().route, OutputRoute::kScaled);
  EXPECT_FALSE(fx->Last().debris.run);
  Deinstantiate(fx);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

}  // namespace
