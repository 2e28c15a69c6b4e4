/*
 * Runs each analysis stage as full-screen draws through DrawPass, each bound by one PassBindings
 * that names the target framebuffer, its size and the sampler textures. Passes with a history go
 * through DrawIntoPair: they write the pair's other copy while reading Current(), then flip, so
 * Current() always holds the newest result. RunPhysics and RunInertiaDisc can split a draw with
 * the stencil. BeginMark clears the stencil and lets a mark program set 1 on its texels.
 * OnlyStencil then limits each later draw to one stencil value until the caller disables the test.
 */
#include "framework/AnalysisPasses.h"

#include "framework/FrameSizes.h"
#include "gl/PassBindings.h"
#include "gl/StateCache.h"

namespace vex {

namespace {

using ffglkit::DrawPass;
using ffglkit::PassBindings;

PassBindings Into(RenderTarget& target, std::initializer_list<ffglkit::SamplerBinding> samplers) {
  return PassBindings::Into(target.Framebuffer(), static_cast<GLsizei>(target.Width()),
                            static_cast<GLsizei>(target.Height()), samplers);
}

// A pass that keeps a history: it draws into the pair's older copy, which then
// becomes the newest.
template <class Block>
void DrawIntoPair(ffglkit::Shader& program, TargetPair& pair, const Block& uniforms,
                  std::initializer_list<ffglkit::SamplerBinding> samplers, const ffglkit::FullScreenQuad& quad) {
  // The written copy and the sampled Current() are different textures, so no pass samples what it
  // writes.
  DrawPass(program, Into(pair.Other(), samplers).Uniforms(uniforms), quad);
  // After the flip, the copy just drawn is Current() for later readers and for the next frame.
  pair.Flip();
}

}  // namespace

void RunStabilisation(const StabilisePlan& p, const StabiliseIO& io, const ffglkit::FullScreenQuad& quad) {
  DrawIntoPair(io.program, io.stabilised, p.uniforms,
               {{"inputTexture", io.input}, {"prevTex", io.stabilised.Current().Texture()}}, quad);
}

void RunMotionHistory(const HistoryPlan& p, const HistoryIO& io, const ffglkit::FullScreenQuad& quad) {
  DrawIntoPair(io.program, io.history, p.uniforms,
               {{"curTex", io.newest}, {"prevTex", io.previous}, {"histTex", io.history.Current().Texture()}}, quad);
}

void RunMaskField(const FieldPlan& p, const MaskFieldIO& io, const ffglkit::FullScreenQuad& quad) {
  DrawPass(io.extract, Into(io.work, {{"inputTexture", io.source}}).Uniforms(p.mask), quad);
  // Work to blurred and back with the plan's two blur entries, so work ends up holding the blurred
  // mask that the smoothing reads.
  DrawPass(io.blur, Into(io.blurred, {{"src", io.work.Texture()}}).Uniforms(p.blur[0]), quad);
  DrawPass(io.blur, Into(io.work, {{"src", io.blurred.Texture()}}).Uniforms(p.blur[1]), quad);
  DrawIntoPair(io.smooth, io.field, p.smooth,
               {{"curTex", io.work.Texture()}, {"prevTex", io.field.Current().Texture()}}, quad);
}

void RunMotionField(const MotionPlan& p, const MotionFieldIO& io, const ffglkit::FullScreenQuad& quad) {
  DrawIntoPair(io.program, io.motion, p.uniforms,
               {{"inputTexture", io.source}, {"prevTex", io.motion.Current().Texture()}}, quad);
}

namespace {

// The mark program's texels get stencil 1; it writes no colour.
void BeginMark(GLuint framebuffer) {
  ffglkit::StateCache::Current().BindFramebuffer(framebuffer);
  // The stencil clear honours the write mask, so the mask is opened fully first or some bits would
  // survive the clear.
  glStencilMask(0xff);
  const GLint zero = 0;
  glClearBufferiv(GL_STENCIL, 0, &zero);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xff);
  // Each fragment the mark program does not discard writes 1; discarded texels keep the cleared 0.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

// The next draw covers only the texels whose stencil is `value`; the rasteriser
// skips the others before their fragments run.
void OnlyStencil(GLint value) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, value, 0xff);
  // KEEP leaves the marks intact for the complementary draw that follows.
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

}  // namespace

void RunPhysics(const PhysicsPlan& p, const PhysicsIO& io, const ffglkit::FullScreenQuad& quad) {
  // Both textures are read before any flip, so every draw of this step sees the previous state.
  const GLuint velocity = io.velocity.Current().Texture();
  const GLuint spring = io.spring.Current().Texture();

  DrawPass(io.spreadProgram, Into(io.spread, {{"fieldTex", io.field}, {"physTex", velocity}}), quad);
  DrawPass(io.flowProgram, Into(io.flowInputs, {{"fieldTex", io.field}, {"physVTex", spring}}).Uniforms(p.flow), quad);
  // The reach runs only with the plan's flag and both pointers set; a null pointer skips it.
  const bool reach = p.flowReach && io.reachProgram != nullptr && io.flowReach != nullptr;
  if (reach)
    DrawPass(*io.reachProgram, Into(*io.flowReach, {{"flowTex", io.flowInputs.Texture()}}).Uniforms(p.flow), quad);

  PhysicsUniforms uniforms = p.uniforms;
  // Without a reach this frame, flowReachTex is bound to 0, so the uniforms ask for no reach
  // either.
  if (!reach) uniforms.flowReach = 0.0f;
  // The velocity pair's index picks the framebuffer that writes the other copies of both pairs, so
  // velocity and spring must share their index and flip together.
  const int index = io.velocity.current;
  const bool split =
      reach && io.markProgram != nullptr && io.stillProgram != nullptr && io.splitOut[index].HasStencil();
  const MultiTargetFramebuffer& out = split ? io.splitOut[index] : io.out[index];
  const GLuint framebuffer = out.Framebuffer();
  // Each DrawPass takes its own PassBindings, so the lambda builds a fresh one with the same six
  // samplers for every draw.
  const auto into = [&] {
    return PassBindings::Into(framebuffer, static_cast<GLsizei>(out.Width()), static_cast<GLsizei>(out.Height()),
                              {{"fieldTex", io.field},
                               {"physTex", velocity},
                               {"physVTex", spring},
                               {"flowTex", io.flowInputs.Texture()},
                               {"flowReachTex", reach ? io.flowReach->Texture() : 0},
                               {"spreadTex", io.spread.Texture()}});
  };
  // A zero framebuffer takes the single-draw path instead of the stencil split.
  if (split && framebuffer != 0) {
    BeginMark(framebuffer);
    DrawPass(*io.markProgram, into().Uniforms(uniforms), quad);
    OnlyStencil(1);
    // Every texel left needs the window: no reach to consult.
    PhysicsUniforms window = uniforms;
    window.flowReach = 0.0f;
    DrawPass(io.program, into().Uniforms(window), quad);
    // Texels marked 1 get the windowed program and texels at 0 the still one, so each texel gets
    // exactly one colour write.
    OnlyStencil(0);
    DrawPass(*io.stillProgram, into().Uniforms(uniforms), quad);
    // The colour mask is already back on from OnlyStencil; only the test is switched off.
    glDisable(GL_STENCIL_TEST);
  } else {
    DrawPass(io.program, into().Uniforms(uniforms), quad);
  }
  io.velocity.Flip();
  io.spring.Flip();
}

void RunInertiaDisc(const InertiaDiscPlan& p, const MainUniforms& uniforms, const InertiaDiscIO& io,
                    const ffglkit::FullScreenQuad& quad) {
  const GLuint framebuffer = io.out.Framebuffer();
  // Without a framebuffer nothing is drawn.
  if (framebuffer == 0) return;
  const auto into = [&] {
    return PassBindings::Into(framebuffer, p.target.width, p.target.height,
                              {{"physField", io.physics},
                               {"inertiaReach", io.reach},
                               {"inertiaDisplacement", io.displacement}})
        .Uniforms(uniforms);
  };
  if (!p.mark) {
    DrawPass(io.program, into(), quad);
    return;
  }
  // Zero where the mark leaves a pixel out: no displacement there.
  ffglkit::StateCache::Current().BindFramebuffer(framebuffer);
  const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The stencil draw below leaves unmarked pixels untouched, so they are zeroed first rather than
  // keeping the previous frame's values.
  glClearBufferfv(GL_COLOR, 0, zero);
  BeginMark(framebuffer);
  DrawPass(io.markProgram, into(), quad);
  OnlyStencil(1);
  DrawPass(io.program, into(), quad);
  glDisable(GL_STENCIL_TEST);
}

void RunInertiaLowPass(const PhysicsPlan& p, const InertiaIO& io, const ffglkit::FullScreenQuad& quad) {
  DrawPass(io.program, Into(io.inertia, {{"physTex", io.physics}}).Uniforms(p.inertiaLowPass), quad);
}

void RunInertiaReach(const InertiaReachPlan& p, const InertiaReachIO& io, const ffglkit::FullScreenQuad& quad) {
  // Along x into rows with passes[0], then along y into reach with passes[1].
  DrawPass(io.program, Into(io.rows, {{"src", io.physics}}).Uniforms(p.passes[0]), quad);
  DrawPass(io.program, Into(io.reach, {{"src", io.rows.Texture()}}).Uniforms(p.passes[1]), quad);
}

}  // namespace vex
