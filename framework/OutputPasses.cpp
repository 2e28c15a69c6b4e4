#include "framework/OutputPasses.h"

#include <algorithm>

#include "framework/FrameSizes.h"
#include "gl/PassBindings.h"
#include "gl/StateCache.h"

namespace vex {

void RunMainPass(const MainPlan& p, const MainPassIO& io, const ffglkit::FullScreenQuad& quad) {
  ffglkit::PassBindings bindings;
  if (io.offscreen != nullptr) {
    io.offscreen->Clear();
    bindings = ffglkit::PassBindings::Into(io.offscreen->Framebuffer(), p.target.width, p.target.height, {});
  } else {
    bindings = ffglkit::PassBindings::IntoBound(p.viewport, {});
  }
  // Every sampler names its unit, bound or not, so none reads unit 0 by default.
  for (size_t k = 0; k < io.textures.size(); ++k) {
    const MainSamplerUnit& u = kMainSamplerUnits[k];
    bindings.Add({u.sampler, io.textures[k], u.unit});
  }
  bindings.Uniforms(p.uniforms);

  if (!ffglkit::ApplyPass(io.program, bindings)) return;
  // The hooks are a derived effect's code, which the state cache cannot see: they find
  // the pass set up with unit 0 active, and whatever they bind, the cache forgets.
  ffglkit::StateCache& gl = ffglkit::StateCache::Current();
  gl.ActiveUnit(0);
  io.hooks.BeforeMainDraw();
  gl.Invalidate();
  quad.Draw();
  io.hooks.AfterMainDraw();
  gl.Invalidate();
}

void RunScaledCopy(const ScalePlan& p, ffglkit::Shader& program, GLuint scaled, const ffglkit::FullScreenQuad& quad) {
  ffglkit::DrawPass(program, ffglkit::PassBindings::IntoBound(p.viewport, {{"src", scaled}}), quad);
}

void RunDebris(const DebrisPlan& p, const DebrisIO& io, const ffglkit::FullScreenQuad& quad) {
  DebrisInputs in;
  in.physTexture = io.physics;
  in.fieldTexture = io.field;
  in.motionTexture = io.motion;
  in.renderWidth = p.render.width;
  in.renderHeight = p.render.height;
  in.stepTime = p.stepTime;
  in.material = p.material;
  in.defaultMaterial = p.autoMaterial;
  in.amount = p.amount;
  in.inertia = p.inertia;
  in.collide = p.collide;
  in.ground = p.ground;
  std::copy(p.viewport, p.viewport + 4, in.frameViewport);
  io.step.Run(in, quad);
}

}  // namespace vex
