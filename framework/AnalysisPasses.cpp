#include "framework/AnalysisPasses.h"

#include "gl/PassBindings.h"
#include "framework/FrameSizes.h"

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
void DrawIntoPair(ffglkit::Shader& program, TargetPair& pair, std::initializer_list<ffglkit::SamplerBinding> samplers,
                  const ffglkit::FullScreenQuad& quad) {
  DrawPass(program, Into(pair.Other(), samplers), quad);
  pair.Flip();
}

}  // namespace

void RunStabilisation(const StabilisePlan& p, const StabiliseIO& io, const ffglkit::FullScreenQuad& quad) {
  io.program.Set("amin", p.amin);
  io.program.Set("warm", p.warm);
  io.program.Set("inputRect", p.inputRect[0], p.inputRect[1], p.inputRect[2], p.inputRect[3]);
  io.program.Set("inputOnGrid", p.inputOnGrid ? 1.0f : 0.0f);
  DrawIntoPair(io.program, io.stabilised, {{"inputTexture", io.input}, {"prevTex", io.stabilised.Current().Texture()}},
               quad);
}

void RunMotionHistory(const HistoryPlan& p, const HistoryIO& io, const ffglkit::FullScreenQuad& quad) {
  io.program.Set("texel", p.texel[0], p.texel[1]);
  io.program.Set("thr", p.threshold);
  io.program.Set("decay", p.decay);
  io.program.Set("warm", p.warm);
  DrawIntoPair(io.program, io.history,
               {{"curTex", io.newest}, {"prevTex", io.previous}, {"histTex", io.history.Current().Texture()}}, quad);
}

void RunMaskField(const FieldPlan& p, const MaskFieldIO& io, const ffglkit::FullScreenQuad& quad) {
  io.extract.Set("maxUV", p.maxUV[0], p.maxUV[1]);
  io.extract.Set("inputRect", p.inputRect[0], p.inputRect[1], p.inputRect[2], p.inputRect[3]);
  io.extract.Set("gridTexel", p.gridTexel[0], p.gridTexel[1]);
  io.extract.Set("maskMode", p.maskMode);
  io.extract.Set("lumaKey", p.lumaKey);
  DrawPass(io.extract, Into(io.work, {{"inputTexture", io.source}}), quad);

  io.blur.Set("dir", p.texel[0], 0.0f);
  io.blur.Set("passIndex", 0.0f);
  DrawPass(io.blur, Into(io.blurred, {{"src", io.work.Texture()}}), quad);
  io.blur.Set("dir", 0.0f, p.texel[1]);
  io.blur.Set("passIndex", 1.0f);
  DrawPass(io.blur, Into(io.work, {{"src", io.blurred.Texture()}}), quad);

  io.smooth.Set("amin", p.amin);
  io.smooth.Set("warm", p.warm);
  DrawIntoPair(io.smooth, io.field, {{"curTex", io.work.Texture()}, {"prevTex", io.field.Current().Texture()}}, quad);
}

void RunMotionField(const MotionPlan& p, const MotionFieldIO& io, const ffglkit::FullScreenQuad& quad) {
  io.program.Set("maxUV", p.maxUV[0], p.maxUV[1]);
  io.program.Set("inputRect", p.inputRect[0], p.inputRect[1], p.inputRect[2], p.inputRect[3]);
  io.program.Set("fieldTexel", p.texel[0], p.texel[1]);
  io.program.Set("gridTexel", p.gridTexel[0], p.gridTexel[1]);
  io.program.Set("sens", p.sens);
  io.program.Set("decay", p.decay);
  io.program.Set("warm", p.warm);
  DrawIntoPair(io.program, io.motion, {{"inputTexture", io.source}, {"prevTex", io.motion.Current().Texture()}}, quad);
}

void RunPhysics(const PhysicsPlan& p, const PhysicsIO& io, const ffglkit::FullScreenQuad& quad) {
  const GLuint velocity = io.velocity.Current().Texture();
  const GLuint spring = io.spring.Current().Texture();

  io.flowProgram.Set("margin", static_cast<float>(kFlowMargin));
  DrawPass(io.flowProgram, Into(io.flowInputs, {{"fieldTex", io.field}, {"physVTex", spring}}), quad);

  io.program.Set("fieldTexel", p.texel[0], p.texel[1]);
  io.program.Set("gridTexel", p.gridTexel[0], p.gridTexel[1]);
  io.program.Set("dt", p.stepTime);
  io.program.Set("warm", p.warm);
  io.program.Set("inertia", p.inertia);
  const MultiTargetFramebuffer& out = io.out[io.velocity.current];
  DrawPass(
      io.program,
      PassBindings::Into(
          out.Framebuffer(), static_cast<GLsizei>(out.Width()), static_cast<GLsizei>(out.Height()),
          {{"fieldTex", io.field}, {"physTex", velocity}, {"physVTex", spring}, {"flowTex", io.flowInputs.Texture()}}),
      quad);
  io.velocity.Flip();
  io.spring.Flip();
}

void RunInertiaLowPass(const PhysicsPlan& p, const InertiaIO& io, const ffglkit::FullScreenQuad& quad) {
  io.program.Set("aspYX", p.aspectYX);
  DrawPass(io.program, Into(io.inertia, {{"physTex", io.physics}}), quad);
}

void RunInertiaReach(const InertiaReachPlan& p, const InertiaReachIO& io, const ffglkit::FullScreenQuad& quad) {
  io.program.Set("radius", p.radius[0], p.radius[1]);
  io.program.Set("passIndex", 0.0f);
  DrawPass(io.program, Into(io.rows, {{"src", io.physics}}), quad);
  io.program.Set("passIndex", 1.0f);
  DrawPass(io.program, Into(io.reach, {{"src", io.rows.Texture()}}), quad);
}

}  // namespace vex
