#include "framework/AnalysisPasses.h"

#include "ffgl/PassBindings.h"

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

// Whether the look's unit is the analysis targets' own texel, so that taps spaced
// in it fall on texel centres (every frame 480 or more pixels along its long side).
bool OnGrid(const FieldPlan& f) { return f.texel[0] == f.gridTexel[0] && f.texel[1] == f.gridTexel[1]; }

}  // namespace

GLuint SourceTexture(const PassContext& ctx) {
  return ctx.plan.source == FrameSource::kStabilised ? ctx.state.stabilised.Current().Texture() : ctx.input;
}

void RunStabilisation(const PassContext& ctx) {
  const StabilisePlan& p = ctx.plan.stabilise;
  if (!p.run) return;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& program = st.inputStabiliseProgram;
  program.Set("amin", p.amin);
  program.Set("warm", p.warm);
  program.Set("inputRect", p.inputRect[0], p.inputRect[1], p.inputRect[2], p.inputRect[3]);
  program.Set("inputOnGrid", p.inputOnGrid ? 1.0f : 0.0f);
  DrawIntoPair(program, st.stabilised, {{"inputTexture", ctx.input}, {"prevTex", st.stabilised.Current().Texture()}},
               ctx.quad);
}

// Compares the two newest stabilised frames.
void RunMotionHistory(const PassContext& ctx) {
  const HistoryPlan& p = ctx.plan.history;
  if (!p.run) return;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& program = st.historyProgram.program();
  program.Set("texel", p.texel[0], p.texel[1]);
  program.Set("thr", p.threshold);
  program.Set("decay", p.decay);
  program.Set("warm", p.warm);
  DrawIntoPair(program, st.history,
               {{"curTex", st.stabilised.Current().Texture()},
                {"prevTex", st.stabilised.Other().Texture()},
                {"histTex", st.history.Current().Texture()}},
               ctx.quad);
}

// Extraction, a separable blur, then the temporal smoothing into the mask field.
void RunMaskField(const PassContext& ctx) {
  const FieldPlan& p = ctx.plan.fields;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& mask = st.maskProgram;
  mask.Set("maxUV", p.maxUV[0], p.maxUV[1]);
  mask.Set("inputRect", p.inputRect[0], p.inputRect[1], p.inputRect[2], p.inputRect[3]);
  mask.Set("gridTexel", p.gridTexel[0], p.gridTexel[1]);
  mask.Set("maskMode", p.maskMode);
  mask.Set("lumaKey", p.lumaKey);
  DrawPass(mask, Into(st.maskWork, {{"inputTexture", SourceTexture(ctx)}}), ctx.quad);

  // The radii are the look's; where its unit is the targets' own texel the taps
  // fall on texel centres and are fetched directly, else they are filtered.
  ffglkit::Shader* offGrid = OnGrid(p) ? nullptr : st.OffGridBlur();
  ffglkit::Shader& blur = offGrid != nullptr ? *offGrid : st.blurProgram;
  blur.Set("dir", p.texel[0], 0.0f);
  blur.Set("passIndex", 0.0f);
  DrawPass(blur, Into(st.maskBlur, {{"src", st.maskWork.Texture()}}), ctx.quad);
  blur.Set("dir", 0.0f, p.texel[1]);
  blur.Set("passIndex", 1.0f);
  DrawPass(blur, Into(st.maskWork, {{"src", st.maskBlur.Texture()}}), ctx.quad);

  ffglkit::Shader& smooth = st.fieldStabiliseProgram;
  smooth.Set("amin", p.amin);
  smooth.Set("warm", p.warm);
  DrawIntoPair(smooth, st.maskField, {{"curTex", st.maskWork.Texture()}, {"prevTex", st.maskField.Current().Texture()}},
               ctx.quad);
}

void RunMotionField(const PassContext& ctx) {
  const MotionPlan& p = ctx.plan.motion;
  if (!p.run) return;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& program = st.motionProgram;
  const FieldPlan& f = ctx.plan.fields;
  program.Set("maxUV", f.maxUV[0], f.maxUV[1]);
  program.Set("inputRect", f.inputRect[0], f.inputRect[1], f.inputRect[2], f.inputRect[3]);
  program.Set("fieldTexel", f.texel[0], f.texel[1]);
  program.Set("gridTexel", f.gridTexel[0], f.gridTexel[1]);
  program.Set("sens", p.sens);
  program.Set("decay", p.decay);
  program.Set("warm", p.warm);
  DrawIntoPair(program, st.motionField,
               {{"inputTexture", SourceTexture(ctx)}, {"prevTex", st.motionField.Current().Texture()}}, ctx.quad);
}

// The flow inputs of this frame, then body velocity and spring in one draw into
// the other copies of both pairs, which then flip together.
void RunPhysics(const PassContext& ctx) {
  const PhysicsPlan& p = ctx.plan.physics;
  FXPipelineState& st = ctx.state;
  const GLuint field = st.maskField.Current().Texture();
  const GLuint velocity = st.physics.Current().Texture();
  const GLuint spring = st.spring.Current().Texture();

  ffglkit::Shader& flow = st.flowInputProgram;
  flow.Set("margin", static_cast<float>(kFlowMargin));
  DrawPass(flow, Into(st.flowInputs, {{"fieldTex", field}, {"physVTex", spring}}), ctx.quad);

  // As the blur: the window's spacing is the look's unit, and taps between the
  // flow inputs' texels are a program of their own.
  const FieldPlan& f = ctx.plan.fields;
  ffglkit::Shader* offGrid = OnGrid(f) ? nullptr : st.OffGridPhysics();
  ffglkit::Shader& program = offGrid != nullptr ? *offGrid : st.physicsProgram;
  program.Set("fieldTexel", f.texel[0], f.texel[1]);
  program.Set("gridTexel", f.gridTexel[0], f.gridTexel[1]);
  program.Set("dt", p.stepTime);
  program.Set("warm", p.warm);
  program.Set("inertia", p.inertia);
  const MultiTargetFramebuffer& out = st.physicsOut[st.physics.current];
  DrawPass(program,
           PassBindings::Into(out.Framebuffer(), static_cast<GLsizei>(out.Width()),
                              static_cast<GLsizei>(out.Height()),
                              {{"fieldTex", field}, {"physTex", velocity}, {"physVTex", spring},
                               {"flowTex", st.flowInputs.Texture()}}),
           ctx.quad);
  st.physics.Flip();
  st.spring.Flip();
}

// Large renders low-pass the displacement once per field texel instead of per pixel.
void RunInertiaLowPass(const PassContext& ctx) {
  const PhysicsPlan& p = ctx.plan.physics;
  if (!p.lowPass) return;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& program = st.inertiaProgram;
  program.Set("aspYX", p.aspectYX);
  DrawPass(program, Into(st.inertia, {{"physTex", st.physics.Current().Texture()}}), ctx.quad);
}

// Where the inertia disc can read a displacement that shows: the largest one within
// its reach of each cell, along x and then along y.
void RunInertiaReach(const PassContext& ctx) {
  const MainPlan& m = ctx.plan.main;
  if (!m.inertiaReach) return;
  FXPipelineState& st = ctx.state;
  ffglkit::Shader& program = st.inertiaReachProgram.program();
  program.Set("radius", m.reachRadius[0], m.reachRadius[1]);
  program.Set("passIndex", 0.0f);
  DrawPass(program, Into(st.inertiaReachRows, {{"src", st.physics.Current().Texture()}}), ctx.quad);
  program.Set("passIndex", 1.0f);
  DrawPass(program, Into(st.inertiaReach, {{"src", st.inertiaReachRows.Texture()}}), ctx.quad);
}

}  // namespace vex
