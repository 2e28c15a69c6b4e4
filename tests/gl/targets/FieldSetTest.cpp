// The field-resolution set: created whole at 480 x field height (the flow inputs
// with their margin), the histories cleared to zero (the plan restarts their
// warm-ups when it says so), the physics step's two-output framebuffers attached to
// the pairs, left alone while the size holds, recreated on a new size, and not
// recorded when it cannot be made.
#include <gtest/gtest.h>

#include <vector>

#include "framework/FXPipelineState.h"
#include "gl/HostGLState.h"
#include "tests/support/FrameworkTestEnv.h"
#include "tests/support/GLTestContext.h"

namespace {

using vex::FXPipelineState;
using vex::RenderTarget;

// Each test drives one FXPipelineState through EnsureFieldSet and then checks the targets, stored
// sizes and live GL objects it leaves behind.
class FieldSetTest : public vextest::GLTest {
 protected:
  // TearDown runs even after a failed ASSERT, so whatever targets a test made are released before
  // the next test starts.
  void TearDown() override { state.ReleaseTargets(); }

  // Every field target is 480 texels wide at the requested height and in RGBA16F; the tests only
  // ever request width 480.
  static void ExpectField(const RenderTarget& t, int height) {
    EXPECT_TRUE(t.Exists());
    EXPECT_EQ(t.Width(), 480u);
    EXPECT_EQ(t.Height(), static_cast<uint32_t>(height));
    EXPECT_EQ(t.Format(), static_cast<GLenum>(GL_RGBA16F));
  }

  // The flow inputs carry kFlowMargin texels on every side, so each dimension grows by twice the
  // margin: at height 270 the target is (480 + 2 m) by (270 + 2 m).
  static void ExpectFlowInputs(const RenderTarget& t, int height) {
    EXPECT_TRUE(t.Exists());
    EXPECT_EQ(t.Width(), static_cast<uint32_t>(480 + 2 * vex::kFlowMargin));
    EXPECT_EQ(t.Height(), static_cast<uint32_t>(height + 2 * vex::kFlowMargin));
    EXPECT_EQ(t.Format(), FXPipelineState::kFlowInputFormat);
  }

  // Binds the framebuffer only for the query and then restores binding 0; the -1 start value stays
  // if the query writes nothing.
  static GLint Attached(GLuint framebuffer, GLenum attachment) {
    GLint name = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return name;
  }

  // Draw-buffer state belongs to the bound framebuffer, so it is read with that framebuffer bound;
  // a two-output pass needs slot 0 on attachment 0 and slot 1 on attachment 1.
  static GLint DrawBuffer(GLuint framebuffer, int i) {
    GLint buffer = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(GL_DRAW_BUFFER0 + static_cast<GLenum>(i), &buffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return buffer;
  }

  // physicsOut[i] draws into the copies that are not current while i is.
  void ExpectPhysicsOutputs() {
    // Example: physicsOut[0] writes spring.copy[1] on attachment 0 and physics.copy[1] on
    // attachment 1, and physicsOut[1] writes the copy[0] pair.
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const vex::MultiTargetFramebuffer& out = state.physicsOut[i];
      ASSERT_TRUE(out.Exists());
      EXPECT_EQ(out.Width(), state.physics.copy[0].Width());
      EXPECT_EQ(out.Height(), state.physics.copy[0].Height());
      EXPECT_EQ(Attached(out.Framebuffer(), GL_COLOR_ATTACHMENT0), static_cast<GLint>(state.spring.copy[1 - i].Texture()));
      EXPECT_EQ(Attached(out.Framebuffer(), GL_COLOR_ATTACHMENT1),
                static_cast<GLint>(state.physics.copy[1 - i].Texture()));
      EXPECT_EQ(DrawBuffer(out.Framebuffer(), 0), GL_COLOR_ATTACHMENT0);
      EXPECT_EQ(DrawBuffer(out.Framebuffer(), 1), GL_COLOR_ATTACHMENT1);
    }
  }

  // ASSERT_EQ stops at the first texel that is not zero, so a history that was not cleared is
  // reported once rather than once per texel.
  static void ExpectZero(const RenderTarget& t) {
    const std::vector<float> texels = vextest::ReadTextureFloat(t.Texture(), static_cast<int>(t.Width()),
                                                                static_cast<int>(t.Height()));
    for (float v : texels) ASSERT_EQ(v, 0.0f);
  }

  // env is declared before state, so it is constructed first; state's initialiser relies on this
  // when it calls env.Env().
  vextest::FrameworkTestEnv env;
  FXPipelineState state{env.Env()};
};

TEST_F(FieldSetTest, CreatesEveryFieldTargetAndClearsTheHistories) {
  // This viewport matches no target size, so a clear that left its own viewport in place shows up
  // in the check at the end.
  GLint viewport[4] = {3, 5, 7, 9};
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

  bool created = false;
  {
    const ffglkit::HostGLState call;
    ASSERT_TRUE(state.EnsureFieldSet({480, 270}, /*motionPass*/ true, /*genericInertia*/ true, &created));
  }
  // created is true only on a call that actually builds the set; a call at the same size leaves it
  // false, as the next tests show.
  EXPECT_TRUE(created);
  EXPECT_EQ(state.storedField, (vex::FrameSize{480, 270}));
  // These are the eleven targets at field resolution; the flow inputs have a different size and
  // are checked on their own.
  for (const RenderTarget* t : {&state.maskWork, &state.maskBlur, &state.maskField.copy[0], &state.maskField.copy[1],
                                &state.motionField.copy[0], &state.motionField.copy[1], &state.physics.copy[0],
                                &state.physics.copy[1], &state.spring.copy[0], &state.spring.copy[1], &state.inertia}) {
    ExpectField(*t, 270);
  }
  ExpectFlowInputs(state.flowInputs, 270);
  ExpectPhysicsOutputs();
  // Only the motion, physics and spring histories have to read as zero; the mask targets and
  // inertia are not checked here.
  for (const RenderTarget* t : {&state.motionField.copy[0], &state.motionField.copy[1], &state.physics.copy[0],
                                &state.physics.copy[1], &state.spring.copy[0], &state.spring.copy[1]}) {
    ExpectZero(*t);
  }

  // The clears gave the viewport back.
  GLint after[4];
  glGetIntegerv(GL_VIEWPORT, after);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], viewport[i]);
}

TEST_F(FieldSetTest, OptionalTargetsFollowTheSettings) {
  bool created = false;
  // With both settings off, the motion field and inertia are never made, but the physics pair is
  // still made at height 64.
  ASSERT_TRUE(state.EnsureFieldSet({480, 64}, /*motionPass*/ false, /*genericInertia*/ false, &created));
  EXPECT_FALSE(state.motionField.copy[0].Exists());
  EXPECT_FALSE(state.inertia.Exists());
  ExpectField(state.physics.copy[1], 64);
}

TEST_F(FieldSetTest, SameSizeIsANoOpAndANewSizeRecreates) {
  bool created = false;
  ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
  // An unchanged texture name, together with created being false, shows that the same-size call
  // kept the existing targets.
  const GLuint maskTexture = state.maskWork.Texture();

  ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ(state.maskWork.Texture(), maskTexture);

  // A new height rebuilds the whole set, and the physics outputs are attached again to the new
  // pairs.
  ASSERT_TRUE(state.EnsureFieldSet({480, 853}, true, true, &created));
  EXPECT_TRUE(created);
  EXPECT_EQ(state.storedField, (vex::FrameSize{480, 853}));
  ExpectField(state.maskWork, 853);
  ExpectField(state.inertia, 853);
  ExpectFlowInputs(state.flowInputs, 853);
  ExpectPhysicsOutputs();
}

TEST_F(FieldSetTest, AMissingMaskTargetForcesRecreationAtTheSameSize) {
  bool created = false;
  ASSERT_TRUE(state.EnsureFieldSet({480, 100}, true, true, &created));
  // After one mask target is released, the stored size alone no longer counts as a complete set,
  // so the next call at 100 rebuilds.
  state.maskBlur.Release();
  ASSERT_TRUE(state.EnsureFieldSet({480, 100}, true, true, &created));
  EXPECT_TRUE(created);
  ExpectField(state.maskBlur, 100);
}

TEST_F(FieldSetTest, ASizeThatCannotBeCreatedFailsAndKeepsTheStoredSize) {
  bool created = false;
  ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
  GLint maxSize = 0;
  // A height of maxSize + 1 is above GL_MAX_TEXTURE_SIZE, so no texture can be made at that
  // height.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);

  // The failure returns false with created false and keeps storedField at the last size that
  // succeeded.
  EXPECT_FALSE(state.EnsureFieldSet({480, maxSize + 1}, true, true, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ(state.storedField, (vex::FrameSize{480, 270}));
  // Every later attempt starts again from scratch and can succeed.
  ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
  EXPECT_TRUE(created);
  ExpectField(state.maskWork, 270);
}

TEST_F(FieldSetTest, ACreationThatFailsHalfwayLeavesNoPartOfTheSet) {
  // Creation order: 0 mask work, 1 mask blur, 2-3 mask field, 4-5 motion field,
  // 6 physics 0, 7 spring 0, 8 inertia, 9 displacement 0, 10 physics 1, 11 spring 1,
  // 12 displacement 1, 13 flow inputs, 14-15 the physics outputs, 16 the spread's
  // packed texture.
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  // failFieldCreation names, by its index in the order above, which creation the environment makes
  // fail; -1 below switches failure off again.
  for (int failing : {1, 3, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16}) {
    SCOPED_TRACE(failing);
    bool created = false;
    // Each round starts from a complete set at 270, so the failed rebuild at 853 must already have
    // torn it down: no target, output or spread texture may survive it.
    ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
    env.failFieldCreation = failing;
    EXPECT_FALSE(state.EnsureFieldSet({480, 853}, true, true, &created));
    EXPECT_FALSE(created);
    EXPECT_EQ(state.storedField, (vex::FrameSize{480, 270}));
    EXPECT_FALSE(state.maskWork.Exists());
    EXPECT_FALSE(state.physics.copy[1].Exists());
    EXPECT_FALSE(state.flowInputs.Exists());
    EXPECT_FALSE(state.physicsOut[0].Exists());
    EXPECT_FALSE(state.physicsOut[1].Exists());
    EXPECT_FALSE(state.spreadSource.Exists());
    env.failFieldCreation = -1;

    // Back at the stored size the set is rebuilt whole: the mask targets made at
    // the failed size must not pass for the complete set.
    ASSERT_TRUE(state.EnsureFieldSet({480, 270}, true, true, &created));
    EXPECT_TRUE(created);
    // This check includes spreadSource as well, so twelve targets are checked at field resolution.
    for (const RenderTarget* t : {&state.maskWork, &state.maskBlur, &state.maskField.copy[0], &state.maskField.copy[1],
                                  &state.motionField.copy[0], &state.motionField.copy[1], &state.physics.copy[0],
                                  &state.physics.copy[1], &state.spring.copy[0], &state.spring.copy[1],
                                  &state.inertia, &state.spreadSource}) {
      ExpectField(*t, 270);
    }
    ExpectFlowInputs(state.flowInputs, 270);
    ExpectPhysicsOutputs();
    state.ReleaseTargets();
  }
  // The counts match the starting counts only if every failed attempt and every ReleaseTargets
  // freed all the textures and framebuffers they made.
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

TEST_F(FieldSetTest, ReleaseTargetsLeavesNothingAndForgetsTheSizes) {
  const vextest::GLObjectCounts before = vextest::CountLiveObjects();
  bool created = false;
  ASSERT_TRUE(state.EnsureFieldSet({480, 120}, true, true, &created));
  // The stabilisation target and its size are set by hand, outside EnsureFieldSet, so the test
  // shows that ReleaseTargets frees and forgets them too.
  ASSERT_TRUE(state.stabilised.copy[0].Create(32, 32, GL_RGBA8));
  state.storedStabilisation = {32, 32};
  state.ReleaseTargets();
  EXPECT_EQ(vextest::CountLiveObjects(), before);
  // Both forgotten sizes come back as default-constructed FrameSize values.
  EXPECT_EQ(state.storedField, vex::FrameSize{});
  EXPECT_EQ(state.storedStabilisation, vex::FrameSize{});
}

}  // namespace
