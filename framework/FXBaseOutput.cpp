// The passes after the analysis: the effect's main program with every analysis
// result bound, the scaled route's copy up to the host, and the debris step.
#include <algorithm>

#include "ffgl/PassBindings.h"
#include "framework/FXBase.h"
#include "framework/MainPassUnits.h"

namespace vex {

namespace {

void AddMainSampler(ffglkit::PassBindings& bindings, MainSampler which, GLuint texture) {
  const MainSamplerUnit& u = kMainSamplerUnits[static_cast<int>(which)];
  bindings.Add({u.sampler, texture, static_cast<int>(u.unit)});
}

}  // namespace

RenderTarget* FXBase::OffscreenTarget(OutputRoute route) {
  if (route == OutputRoute::kDebris) return debris_.EffectTarget();
  if (route == OutputRoute::kScaled) return &state_.scaled->target;
  return nullptr;
}

void FXBase::RunMainPass(const FramePlan& plan, GLuint source) {
  const MainPlan& p = plan.main;
  RenderTarget* offscreen = OffscreenTarget(plan.route);
  ffglkit::PassBindings bindings;
  if (offscreen != nullptr) {
    offscreen->Clear();
    bindings = ffglkit::PassBindings::Into(offscreen->Framebuffer(), p.target.width, p.target.height, {});
    shader.Set("resolution", static_cast<float>(p.target.width), static_cast<float>(p.target.height));
  } else {
    bindings = ffglkit::PassBindings::IntoBound(plan.frameViewport, {});
  }
  // Every sampler names its unit, bound or not, so none reads unit 0 by default.
  FXPipelineState& st = state_;
  AddMainSampler(bindings, MainSampler::kInput, source);
  AddMainSampler(bindings, MainSampler::kMaskField, st.maskField.Current().Texture());
  AddMainSampler(bindings, MainSampler::kMotionField, p.bindMotion ? st.motionField.Current().Texture() : 0);
  AddMainSampler(bindings, MainSampler::kPhysField, st.physics.Current().Texture());
  AddMainSampler(bindings, MainSampler::kRevealField, p.bindReveal ? st.history.Current().Texture() : 0);
  AddMainSampler(bindings, MainSampler::kInertiaField, p.bindInertia ? st.inertia.Texture() : 0);

  const FieldPlan& f = plan.fields;
  shader.Set("maxUV", f.maxUV[0], f.maxUV[1]);
  shader.Set("inputRect", f.inputRect[0], f.inputRect[1], f.inputRect[2], f.inputRect[3]);
  shader.Set("fieldTexel", kFieldTexelX, plan.fields.texelY);
  shader.Set("beatClock", p.beatClock);
  if (p.setInertiaPre) shader.Set("fxInertiaPre", p.inertiaPre);

  ffglkit::ScopedPass pass(shader, bindings);
  if (!pass.Ready()) return;
  BeforeMainDraw();
  quad.Draw();
  AfterMainDraw();
}

// The scaled picture, filtered up over the whole frame viewport.
void FXBase::RunScaledCopy(const FramePlan& plan) {
  if (plan.route != OutputRoute::kScaled) return;
  ffglkit::DrawPass(state_.copyProgram.program(),
                    ffglkit::PassBindings::IntoBound(plan.frameViewport, {{"src", state_.scaled->target.Texture()}}),
                    quad);
}

// Advances the pieces and composites them with the look to the host.
void FXBase::RunDebris(const FramePlan& plan) {
  const DebrisPlan& p = plan.debris;
  if (!p.run) return;
  DebrisInputs in;
  in.physTexture = state_.physics.Current().Texture();
  in.fieldTexture = state_.maskField.Current().Texture();
  in.motionTexture = traits_.motionPass ? state_.motionField.Current().Texture() : 0;
  in.renderWidth = plan.shape.render.width;
  in.renderHeight = plan.shape.render.height;
  in.stepTime = p.stepTime;
  in.material = p.material;
  in.defaultMaterial = p.autoMaterial;
  in.amount = p.amount;
  in.inertia = p.inertia;
  in.collide = p.collide;
  in.ground = p.ground;
  std::copy(plan.frameViewport, plan.frameViewport + 4, in.frameViewport);
  debris_.Run(in, quad);
}

}  // namespace vex
