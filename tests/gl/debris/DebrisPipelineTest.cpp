// Debris through whole frames: a moving performer sheds pieces of every material,
// switching debris off freezes them, the composite scales a reduced render, and a
// debris program that does not compile leaves the frame drawn without debris.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gl/TargetPool.h"
#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;
using vex::OutputRoute;

constexpr int kW = 160, kH = 90;

class DebrisPipelineTest : public PipelineTest {
 protected:
  // A performer that moves across the frame, one input texture per frame.
  ffgl::FFGLTextureStruct& PerformerAt(int frame) {
    while (static_cast<int>(frames_.size()) <= frame) {
      const float cx = 0.3f + 0.03f * static_cast<float>(frames_.size() % 14);
      frames_.push_back(Input(kW, kH, KeyedFigure(kW, kH, cx, 0.5f)));
    }
    return frames_[frame];
  }

  template <class P>
  void RunFrames(P& fx, vextest::Target& host, int first, int count) {
    const GLint vp[4] = {0, 0, kW, kH};
    for (int f = first; f < first + count; ++f) {
      fx.SetTime(f / 60.0);
      ASSERT_EQ(RunFrame(fx, host.fbo, vp, &PerformerAt(f)), ffgl::FF_SUCCESS) << f;
      ASSERT_EQ(vextest::CheckHostState(host.fbo, vp), "") << f;
    }
  }

  // Every channel of the current state of all pieces.
  static std::vector<float> DebrisState(const vex::DebrisStep& d) {
    std::vector<float> all;
    for (int t = 0; t < 4; ++t) {
      const std::vector<float> s = vextest::ReadTextureFloat(d.StateTarget(d.CurrentSet(), t).Texture(), 96, 1);
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  // Life of every piece (s1.x).
  static std::vector<float> Lives(const vex::DebrisStep& d) {
    const std::vector<float> s1 = vextest::ReadTextureFloat(d.StateTarget(d.CurrentSet(), 1).Texture(), 96, 1);
    std::vector<float> lives(96);
    for (int i = 0; i < 96; ++i) lives[i] = s1[4 * i];
    return lives;
  }

  static void FreeAllPieces(const vex::DebrisStep& d) {
    GLint prevFbo = 0, vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_VIEWPORT, vp);
    glClearColor(0, 0, 0, 0);
    for (int set = 0; set < 2; ++set)
      for (int t = 0; t < 4; ++t) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.StateTarget(set, t).Framebuffer());
        glViewport(0, 0, 96, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
  }

  std::vector<ffgl::FFGLTextureStruct> frames_;
};

TEST_F(DebrisPipelineTest, MovingPerformerShedsVisiblePiecesOfEveryMaterial) {
  // One instance, so the look compiles once: the analysis warms up on a few frames
  // without debris, then each material gets a few frames of its own.
  auto fx = Instantiate<LumenshadeProbe>(kW, kH);
  ASSERT_TRUE(fx);
  vextest::Target& host = HostTarget(kW, kH);
  RunFrames(*fx, host, 0, 6);
  int frame = 6;
  fx->Set("Debris", 1.0f);
  for (int material = 1; material <= 11; ++material) {
    SCOPED_TRACE(testing::Message() << "Material " << material);
    fx->Set("Material", static_cast<float>(material));
    vex::DebrisStep& d = fx->Debris();
    // Free every piece, so that this material's births find room in the pool.
    if (d.FrameCounter() > 0) FreeAllPieces(d);
    RunFrames(*fx, host, frame, 4);
    frame += 4;
    EXPECT_EQ(fx->Last().route, OutputRoute::kDebris);
    EXPECT_TRUE(fx->Last().debris.run);

    for (float v : DebrisState(d)) ASSERT_TRUE(std::isfinite(v));
    int born = 0;
    for (float life : Lives(d)) born += life > 0.0f;
    EXPECT_GT(born, 0);

    // The picture is valid premultiplied colour, and it is not just the look: the
    // pieces show.
    const std::vector<uint8_t> out = host.ReadRGBA8();
    const std::vector<uint8_t> look = vextest::ReadTextureRGBA8(d.EffectTarget()->Texture(), kW, kH);
    int differs = 0;
    for (size_t i = 0; i < out.size(); i += 4) {
      ASSERT_LE(out[i], out[i + 3]);
      ASSERT_LE(out[i + 1], out[i + 3]);
      ASSERT_LE(out[i + 2], out[i + 3]);
      int diff = 0;
      for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(out[i + c] - look[i + c]));
      differs += diff > 8;
    }
    EXPECT_GT(differs, 0);
  }
  Deinstantiate(fx);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

TEST_F(DebrisPipelineTest, SwitchingDebrisOffFreezesThePiecesAndOnAgainResumesThem) {
  auto fx = Instantiate<LumenshadeProbe>(kW, kH);
  ASSERT_TRUE(fx);
  fx->Set("Material", 2.0f);  // Fragment: long-lived drifting shards
  fx->Set("Debris", 1.0f);
  vextest::Target& host = HostTarget(kW, kH);
  RunFrames(*fx, host, 0, 8);
  const vex::DebrisStep& d = fx->Debris();
  const std::vector<float> frozen = DebrisState(d);
  const std::vector<float> frozenLives = Lives(d);
  const int64_t counter = d.FrameCounter();
  const float ptime = d.ParticleTime();

  const struct {
    const char* name;
    float material, debris;
  } off[] = {{"Material None", 0.0f, 1.0f}, {"Debris 0", 2.0f, 0.0f}, {"Debris 0.001", 2.0f, 0.001f}};
  int frame = 8;
  for (const auto& o : off) {
    SCOPED_TRACE(o.name);
    fx->Set("Material", o.material);
    fx->Set("Debris", o.debris);
    RunFrames(*fx, host, frame, 3);
    frame += 3;
    EXPECT_NE(fx->Last().route, OutputRoute::kDebris);
    EXPECT_FALSE(fx->Last().debris.run);
    EXPECT_EQ(DebrisState(d), frozen);
    EXPECT_EQ(d.FrameCounter(), counter);
    EXPECT_EQ(d.ParticleTime(), ptime);
  }

  // On again: the same pieces carry on from where they stopped.
  fx->Set("Material", 2.0f);
  fx->Set("Debris", 1.0f);
  RunFrames(*fx, host, frame, 1);
  EXPECT_EQ(fx->Last().route, OutputRoute::kDebris);
  EXPECT_EQ(d.FrameCounter(), counter + 1);
  const std::vector<float> lives = Lives(d);
  int carriedOn = 0;
  for (int i = 0; i < 96; ++i) {
    if (frozenLives[i] <= 0.05f) continue;
    // One frame older, not reborn.
    EXPECT_LT(lives[i], frozenLives[i]) << i;
    EXPECT_GT(lives[i], frozenLives[i] - 0.05f) << i;
    ++carriedOn;
  }
  EXPECT_GT(carriedOn, 0);
  Deinstantiate(fx);
}

TEST_F(DebrisPipelineTest, HalfScaleRenderIsScaledUpByTheCompositeAsTheCopyPassWould) {
  // Two instances see the same frames; one sheds next to nothing, the other has no
  // debris and takes the copy pass. The pass-through look does not depend on time.
  auto withDebris = Instantiate<PassThroughProbe>(kW, kH);
  auto plain = Instantiate<PassThroughProbe>(kW, kH);
  ASSERT_TRUE(withDebris && plain);
  for (auto* fx : {withDebris.get(), plain.get()}) fx->Set("Render_Scale", 3.0f);  // "50%"
  withDebris->Set("Material", 8.0f);
  withDebris->Set("Debris", 0.0011f);
  vextest::Target& a = HostTarget(kW, kH);
  vextest::Target& b = HostTarget(kW, kH);
  RunFrames(*withDebris, a, 0, 2);
  RunFrames(*plain, b, 0, 2);

  EXPECT_EQ(withDebris->Last().route, OutputRoute::kDebris);
  EXPECT_FALSE((withDebris->Last().route == vex::OutputRoute::kScaled));
  EXPECT_EQ(withDebris->Debris().EffectTarget()->Width(), static_cast<uint32_t>(kW / 2));
  EXPECT_EQ(plain->Last().route, OutputRoute::kScaled);

  const std::vector<uint8_t> da = a.ReadRGBA8();
  const std::vector<uint8_t> db = b.ReadRGBA8();
  int same = 0;
  for (size_t i = 0; i < da.size(); i += 4) {
    bool near = true;
    for (int c = 0; c < 4; ++c) near = near && std::abs(da[i + c] - db[i + c]) <= 2;
    same += near;
  }
  EXPECT_GT(same, kW * kH * 97 / 100);
  Deinstantiate(withDebris);
  Deinstantiate(plain);
}

TEST_F(DebrisPipelineTest, DebrisProgramThatFailsToCompileLeavesTheFrameDrawnWithoutDebrisUntilClean) {
  vextest::FrameworkTestEnv env;
  env.texts["debrisUpdate"] = "#version 410 core\nvoid main() { undefinedCall(); }\n";
  auto fx = Instantiate<PassThroughProbe>(kW, kH, kPassThroughLook, env.Env());
  ASSERT_TRUE(fx);
  fx->Set("Material", 3.0f);
  fx->Set("Debris", 1.0f);
  vextest::Target& host = HostTarget(kW, kH);
  RunFrames(*fx, host, 0, 3);
  EXPECT_TRUE(fx->Debris().Failed());
  EXPECT_EQ(fx->Last().route, OutputRoute::kDirect);
  EXPECT_TRUE(fx->Last().main.run);
  EXPECT_EQ(fx->Debris().FrameCounter(), 0);
  // The look reached the host: the performer is drawn where it stands.
  const auto centre = PixelAt(host.ReadRGBA8(), kW, static_cast<int>(0.3f * kW), kH / 2);
  EXPECT_EQ(centre[3], 255);
  EXPECT_FALSE(Near(centre, {kMarker[0], kMarker[1], kMarker[2], 255}, 2));

  // The context ends and starts again: debris gets a new chance.
  ASSERT_EQ(fx->DeInitGL(), ffgl::FF_SUCCESS);
  EXPECT_FALSE(fx->Debris().Failed());
  env.texts.clear();
  const ffgl::FFGLViewportStruct viewport{0, 0, kW, kH};
  ASSERT_EQ(fx->InitGL(&viewport), ffgl::FF_SUCCESS);
  RunFrames(*fx, host, 3, 1);
  EXPECT_EQ(fx->Last().route, OutputRoute::kDebris);
  Deinstantiate(fx);
  EXPECT_EQ(vex::TargetPool::Size(), 0u);
}

}  // namespace
