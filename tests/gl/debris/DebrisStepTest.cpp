// The debris step as the frame pipeline drives it: resources, the passes of a
// frame, the controls and the GL life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "debris/DebrisStep.h"
#include "gl/HostGLState.h"
#include "gl/TargetPool.h"
#include "tests/gl/debris/DebrisRig.h"
#include "tests/support/FrameworkTestEnv.h"
#include "tests/support/GLTestContext.h"

namespace {

using debristest::Piece;

constexpr int kW = 160, kH = 90;

class DebrisStepTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ASSERT_TRUE(quad.Initialise());
    ASSERT_TRUE(host.Create(kW, kH));
    // A body moving fast everywhere, on its outline everywhere: pieces can break
    // off wherever the look is opaque.
    field = debristest::MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{1, 0.5f, 0.5f, 0.5f}; });
    phys = debristest::MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{0.5f, 0.2f, 0, 0}; });
    motion = debristest::MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{1, 1, 0, 0}; });
  }
  void TearDown() override {
    quad.Release();
    host.Release();
    glDeleteTextures(1, &field);
    glDeleteTextures(1, &phys);
    glDeleteTextures(1, &motion);
  }

  vex::DebrisInputs Inputs(int material) const {
    vex::DebrisInputs in;
    in.physTexture = phys;
    in.fieldTexture = field;
    in.motionTexture = motion;
    in.renderWidth = kW;
    in.renderHeight = kH;
    in.material = material;
    in.defaultMaterial = 6;
    in.amount = 1.0f;
    in.frameViewport[2] = kW;
    in.frameViewport[3] = kH;
    return in;
  }

  // The main pass's stand-in: fills the effect target with one premultiplied colour.
  static void DrawLook(vex::RenderTarget* target, std::array<float, 4> c) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
  }

  // The bottom-left corner of the look made transparent: a snapshot taken at (0, 0)
  // instead of at a birth point shows there.
  static void ClearCorner(vex::RenderTarget* target) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, static_cast<GLsizei>(target->Width() / 4), static_cast<GLsizei>(target->Height() / 4));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
  }

  // One frame as the pipeline runs it in a host call, into the host target.
  void Frame(vex::DebrisStep& step, const vex::DebrisInputs& in, std::array<float, 4> look = {0.5f, 0.3f, 0.2f, 1},
             bool clearCorner = false) {
    glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
    glViewport(in.frameViewport[0], in.frameViewport[1], in.frameViewport[2], in.frameViewport[3]);
    {
      const ffglkit::HostGLState call;
      ASSERT_TRUE(step.Prepare(in.renderWidth, in.renderHeight));
      DrawLook(step.EffectTarget(), look);
      if (clearCorner) ClearCorner(step.EffectTarget());
      step.Run(in, quad);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static std::vector<float> State(const vex::DebrisStep& step, int texture) {
    return vextest::ReadTextureFloat(step.StateTarget(step.CurrentSet(), texture).Texture(), 96, 1);
  }
  static std::vector<float> AllState(const vex::DebrisStep& step) {
    std::vector<float> all;
    for (int t = 0; t < 4; ++t) {
      std::vector<float> s = State(step, t);
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  static Piece Read(const vex::DebrisStep& step, int i) {
    std::array<float, 16> flat;
    for (int t = 0; t < 4; ++t) std::copy_n(&State(step, t)[4 * i], 4, flat.begin() + 4 * t);
    Piece p;
    p.SetFlat(flat);
    return p;
  }
  static void Write(const vex::DebrisStep& step, int i, const Piece& p) {
    const std::array<float, 16> flat = p.Flat();
    for (int t = 0; t < 4; ++t) {
      glBindTexture(GL_TEXTURE_2D, step.StateTarget(step.CurrentSet(), t).Texture());
      glTexSubImage2D(GL_TEXTURE_2D, 0, i, 0, 1, 1, GL_RGBA, GL_FLOAT, flat.data() + 4 * t);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  ffglkit::FullScreenQuad quad;
  vextest::Target host;
  GLuint field = 0, phys = 0, motion = 0;
};

TEST_F(DebrisStepTest, PrepareMakesTheEffectTargetAndClearedState) {
  vex::DebrisStep step;
  EXPECT_FALSE(step.Prepare(0, kH));
  EXPECT_FALSE(step.Prepare(kW, -1));
  ASSERT_TRUE(step.Prepare(kW, kH));
  ASSERT_NE(step.EffectTarget(), nullptr);
  EXPECT_EQ(step.EffectTarget()->Width(), static_cast<uint32_t>(kW));
  EXPECT_EQ(step.EffectTarget()->Height(), static_cast<uint32_t>(kH));
  EXPECT_EQ(step.EffectTarget()->Format(), static_cast<GLenum>(GL_RGBA8));
  for (int set = 0; set < 2; ++set) {
    for (int t = 0; t < 4; ++t) {
      const vex::RenderTarget& s = step.StateTarget(set, t);
      EXPECT_EQ(s.Format(), static_cast<GLenum>(GL_RGBA32F));
      EXPECT_EQ(s.Width(), 96u);
      EXPECT_EQ(s.Height(), 1u);
      for (float v : vextest::ReadTextureFloat(s.Texture(), 96, 1)) ASSERT_EQ(v, 0.0f);
    }
    const vex::RenderTarget& atlas = step.AtlasTarget(set);
    EXPECT_EQ(atlas.Width(), 384u);
    EXPECT_EQ(atlas.Height(), 256u);
    for (uint8_t v : vextest::ReadTextureRGBA8(atlas.Texture(), 384, 256)) ASSERT_EQ(v, 0);
  }
  step.Release();
}

TEST_F(DebrisStepTest, FrameCompositesIntoTheHostsFramebufferAtTheFrameViewportAndTheCallRestoresState) {
  vex::DebrisStep step;
  // Marker colour outside the frame viewport.
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  vex::DebrisInputs in = Inputs(8);
  in.amount = 0.0011f;  // next to no births: the picture is the look
  const GLint vp[4] = {8, 4, 144, 82};
  std::copy(vp, vp + 4, in.frameViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  {
    const ffglkit::HostGLState call;
    ASSERT_TRUE(step.Prepare(kW, kH));
    DrawLook(step.EffectTarget(), {0.2f, 0.4f, 0.6f, 1.0f});
    step.Run(in, quad);
  }
  EXPECT_EQ(vextest::CheckHostState(host.fbo, vp), "");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  EXPECT_EQ(step.FrameCounter(), 1);
  EXPECT_EQ(step.CurrentSet(), 1);
  EXPECT_FLOAT_EQ(step.ParticleTime(), in.stepTime);

  const std::vector<uint8_t> px = host.ReadRGBA8();
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
      const bool in_vp = x >= vp[0] && x < vp[0] + vp[2] && y >= vp[1] && y < vp[1] + vp[3];
      if (!in_vp) {
        ASSERT_EQ(p[1], 255) << x << "," << y;
        ASSERT_EQ(p[0], 0) << x << "," << y;
        continue;
      }
      // The look, where no piece lies.
      if (std::abs(p[0] - 51) <= 1 && std::abs(p[1] - 102) <= 1 && std::abs(p[2] - 153) <= 1 && p[3] == 255) ++inside;
    }
  EXPECT_GT(inside, vp[2] * vp[3] * 9 / 10);
  step.Release();
}

TEST_F(DebrisStepTest, AutoBehavesExactlyLikeTheEffectsDefaultMaterial) {
  vex::DebrisStep autoStep, light, fragment;
  for (int f = 0; f < 4; ++f) {
    Frame(autoStep, Inputs(1));
    const std::vector<uint8_t> autoPicture = host.ReadRGBA8();
    Frame(light, Inputs(8));
    const std::vector<uint8_t> lightPicture = host.ReadRGBA8();
    Frame(fragment, Inputs(2));
    ASSERT_EQ(autoPicture, lightPicture) << "frame " << f;
  }
  const std::vector<float> autoState = AllState(autoStep);
  EXPECT_EQ(autoState, AllState(light));
  EXPECT_NE(autoState, AllState(fragment));  // the comparison can tell materials apart
  // Pieces were born and are visible.
  int live = 0;
  for (int i = 0; i < 96; ++i) live += Read(autoStep, i).life > 0.0f;
  EXPECT_GT(live, 10);
  autoStep.Release();
  light.Release();
  fragment.Release();
}

TEST_F(DebrisStepTest, CollideAndGroundDecideWhetherTheFloorCatchesFallingPieces) {
  const struct {
    const char* name;
    float collide, ground;
    bool caught;
  } rows[] = {
      {"floor on", 1.0f, 1.0f, true},
      {"Collide 0 turns the floor off", 0.0f, 1.0f, false},
      {"Ground 0.5 turns the floor off", 1.0f, 0.5f, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    vex::DebrisStep step;
    ASSERT_TRUE(step.Prepare(kW, kH));
    const vex::Material& solid = vex::kMaterials[1].constants;
    Piece p = debristest::LivePiece(0.5f, 0.2f, solid);
    p.velY = -1.0f;
    p.grav = 4.9f;
    Write(step, 0, p);
    vex::DebrisInputs in = Inputs(3);  // Solid
    in.collide = row.collide;
    in.ground = row.ground;
    const float fy = 0.03f + 0.5f * p.size;
    // A transparent look: no births, only the one piece.
    bool died = false;
    for (int f = 0; f < 25 && !died; ++f) {
      Frame(step, in, {0, 0, 0, 0});
      const Piece now = Read(step, 0);
      if (row.caught) {
        ASSERT_GE(now.posY, fy - 1e-6f) << f;
      }
      died = now.life <= 0.0f;
    }
    const Piece last = Read(step, 0);
    if (row.caught) {
      EXPECT_GT(last.life, 0.0f);
      EXPECT_LT(last.posY, 0.1f);  // it came down and stays on the floor
    } else {
      EXPECT_TRUE(died) << "left through the bottom and died below -0.2";
      EXPECT_LT(last.posY, -0.2f);
    }
    step.Release();
  }
}

// The step feeds the update program what the rig feeds it by hand: the seed of each
// debris frame, the render's aspect, the amount, the inertia, the motion switch and
// the material row with Collide and Ground applied. Frame after frame both give the
// same state.
TEST_F(DebrisStepTest, StepsAgreeWithTheUpdateProgramGivenTheFrameUniforms) {
  // An outline across y = 0.5 with the body below, moving right: pieces pop, fly,
  // collide and land.
  auto fieldFn = [](float, float v) {
    const float b = std::clamp(0.5f + 2.5f * (0.5f - v), 0.0f, 1.0f);
    return std::array<float, 4>{b > 0.5f ? 1.0f : 0.0f, b, b, 0.5f};
  };
  auto physFn = [](float, float) { return std::array<float, 4>{0.5f, 0.1f, 0, 0}; };
  auto motionFn = [](float u, float) { return std::array<float, 4>{u < 0.7f ? 1.0f : 0.0f, 0, 0, 0}; };
  const struct {
    const char* name;
    int material;
    float collide, ground, inertia, amount;
    bool motion;
  } rows[] = {
      {"Fragment", 2, 1.0f, 1.0f, 1.0f, 1.0f, true},
      {"Solid with weak collisions, no floor, strong inertia", 3, 0.4f, 0.3f, 1.6f, 0.5f, true},
      {"Auto without a motion pass", 1, 1.0f, 1.0f, 1.0f, 0.8f, false},
      {"Water", 5, 0.7f, 1.0f, 0.5f, 1.0f, true},
  };
  const int w = 120, h = 90;  // not the rig's default aspect
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GLuint stepField = debristest::MakeFloatTexture(480, 360, fieldFn);
    GLuint stepPhys = debristest::MakeFloatTexture(480, 360, physFn);
    GLuint stepMotion = debristest::MakeFloatTexture(480, 360, motionFn);
    debristest::UpdateRig rig;
    std::string log;
    ASSERT_TRUE(rig.Init(&log)) << log;
    rig.SetLook(debristest::MakeByteTexture(64, 48, [](float, float) { return std::array<float, 4>{0.4f, 0.2f, 0.1f, 1}; }));
    rig.SetField(debristest::MakeFloatTexture(480, 360, fieldFn));
    rig.SetPhys(debristest::MakeFloatTexture(480, 360, physFn));
    rig.SetMotion(debristest::MakeFloatTexture(480, 360, motionFn));

    vex::DebrisStep step;
    vex::DebrisInputs in = Inputs(row.material);
    in.fieldTexture = stepField;
    in.physTexture = stepPhys;
    in.motionTexture = row.motion ? stepMotion : 0;
    in.renderWidth = w;
    in.renderHeight = h;
    in.stepTime = 1.0f / 30.0f;
    in.collide = row.collide;
    in.ground = row.ground;
    in.inertia = row.inertia;
    in.amount = row.amount;

    debristest::UpdateUniforms u;
    u.dt = in.stepTime;
    u.amount = row.amount;
    u.inertia = row.inertia;
    u.aspect = static_cast<float>(w) / h;
    u.useMotion = row.motion ? 1.0f : 0.0f;
    u.mat = vex::MaterialFor(row.material, in.defaultMaterial);
    u.collide = row.collide;
    u.ground = row.ground;
    int live = 0;
    for (int frame = 1; frame <= 5; ++frame) {
      SCOPED_TRACE(frame);
      Frame(step, in, {0.4f, 0.2f, 0.1f, 1});
      u.seed = 1.0f + 0.61803f * static_cast<float>(frame);
      const debristest::Pieces want = rig.Step(u);
      for (int i = 0; i < 96; ++i) {
        ASSERT_EQ(Read(step, i).Flat(), want[i].Flat()) << "piece " << i;
        live += want[i].life > 0.0f;
      }
    }
    EXPECT_GT(live, 0);
    step.Release();
    rig.Release();
    glDeleteTextures(1, &stepField);
    glDeleteTextures(1, &stepPhys);
    glDeleteTextures(1, &stepMotion);
  }
}

// The atlas pass reads the state just written, so a tile is painted in the frame its
// piece is born, and the flip carries it on from frame to frame; the composite of
// the same frame already draws the newborn piece in its colours.
TEST_F(DebrisStepTest, NewbornPiecesGetTheirTileAndShowInTheirBirthFrame) {
  vex::DebrisStep step;
  vex::DebrisInputs in = Inputs(2);  // Fragment: textured by its tile alone
  in.amount = 0.4f;
  const std::array<float, 4> looks[2] = {{0.65f, 0.0f, 0.0f, 0.65f}, {0.0f, 0.65f, 0.0f, 0.65f}};
  std::vector<int> bornIn(96, 0);
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    Frame(step, in, looks[frame - 1], /*clearCorner=*/true);
    const std::vector<uint8_t> atlas = vextest::ReadTextureRGBA8(step.AtlasTarget(step.CurrentSet()).Texture(), 384, 256);
    int born = 0;
    for (int i = 0; i < 96; ++i) {
      const Piece p = Read(step, i);
      if (p.spawned == 1.0f) {
        bornIn[i] = frame;
        ++born;
      }
      // The tile's centre texel: the look of the birth frame, or nothing yet.
      const uint8_t* t = &atlas[((static_cast<size_t>(i / 12) * 32 + 16) * 384 + (i % 12) * 32 + 16) * 4];
      const std::array<int, 4> want =
          bornIn[i] == 0 ? std::array<int, 4>{0, 0, 0, 0}
                         : std::array<int, 4>{bornIn[i] == 1 ? 166 : 0, bornIn[i] == 2 ? 166 : 0, 0, 166};
      EXPECT_EQ((std::array<int, 4>{t[0], t[1], t[2], t[3]}), want) << "piece " << i;
    }
    EXPECT_GT(born, 0);

    // The pieces lie behind the look, which lets a third of them through: the
    // picture is not just the look.
    const std::vector<uint8_t> px = host.ReadRGBA8();
    int differs = 0;
    for (size_t k = 0; k < px.size(); k += 4) {
      const size_t x = (k / 4) % kW, y = (k / 4) / kW;
      if (x < kW / 4 && y < kH / 4) continue;  // the transparent corner
      const int lookR = frame == 1 ? 166 : 0, lookG = frame == 1 ? 0 : 166;
      differs += std::abs(px[k] - lookR) > 3 || std::abs(px[k + 1] - lookG) > 3;
    }
    EXPECT_GT(differs, 20);
  }
  step.Release();
}

TEST_F(DebrisStepTest, ResizeKeepsThePieces) {
  vex::DebrisStep step;
  Frame(step, Inputs(2));
  Frame(step, Inputs(2));
  const std::vector<float> before = AllState(step);
  ASSERT_TRUE(step.Prepare(2 * kW, 2 * kH));
  EXPECT_EQ(step.EffectTarget()->Width(), static_cast<uint32_t>(2 * kW));
  EXPECT_EQ(AllState(step), before);
  step.Release();
}

TEST_F(DebrisStepTest, CompileFailureIsStickyUntilRelease) {
  vextest::FrameworkTestEnv env;
  env.texts["debrisComposite"] = "#version 410 core\nthis does not compile\n";
  vex::DebrisStep step(env.ProgramTexts());
  const size_t pooled = vex::TargetPool::Size();
  EXPECT_FALSE(step.Prepare(kW, kH));
  EXPECT_TRUE(step.Failed());
  EXPECT_EQ(step.EffectTarget(), nullptr);
  EXPECT_EQ(vex::TargetPool::Size(), pooled);
  // No further attempt while the flag is set, even with good sources.
  env.texts.clear();
  EXPECT_FALSE(step.Prepare(kW, kH));
  // Run without a successful Prepare draws nothing and changes nothing.
  glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
  step.Run(Inputs(2), quad);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(step.FrameCounter(), 0);

  step.Release();  // the context ends
  EXPECT_FALSE(step.Failed());
  EXPECT_TRUE(step.Prepare(kW, kH));
  step.Release();
}

TEST_F(DebrisStepTest, ReleaseFreesEveryObjectAndKeepsTheCounters) {
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  const size_t pooled = vex::TargetPool::Size();
  vex::DebrisStep step;
  Frame(step, Inputs(4));
  Frame(step, Inputs(4));
  step.Release();
  EXPECT_EQ(vextest::CountLiveObjects(), before);
  EXPECT_EQ(vex::TargetPool::Size(), pooled);
  EXPECT_EQ(step.EffectTarget(), nullptr);
  EXPECT_EQ(step.FrameCounter(), 2);
  EXPECT_EQ(step.CurrentSet(), 0);
  step.Release();  // twice is harmless

  // After a new start the state is fresh: every piece free.
  Frame(step, Inputs(4), {0, 0, 0, 0});
  for (int i = 0; i < 96; ++i) EXPECT_EQ(Read(step, i).life, 0.0f);
  step.Release();
}

}  // namespace
