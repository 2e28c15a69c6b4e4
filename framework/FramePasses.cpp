/*
 * Carries out the passes the frame plan chose, as one table whose rows hold a name, a test on the
 * plan and a pass function, walked in order by RunFramePasses. Each pass function gathers from the
 * PassFrame and the FXPipelineState the programs, textures and targets its Run* helper takes, then
 * hands over the plan's part for that pass. The table's order is the data's path: stabilise draws
 * what mask, motion and main read through Source, and physics draws the physics.Current() that
 * inertia, reach, disc, main and debris read. A row's index in the table is also its timer span,
 * so FramePassNames lines up with the spans of ProcessPassTimer.
 */
#include "framework/FramePasses.h"

#include "framework/AnalysisPasses.h"
#include "framework/FXBase.h"
#include "framework/OutputPasses.h"
#include "gl/DebugGroup.h"
#include "gl/StateCache.h"
#include "instruments/PassTimer.h"

namespace vex {

namespace {

// The texture the mask, motion and main passes read: the input, or its stabilised
// copy once the stabilisation has drawn it.
GLuint Source(const PassFrame& f) {
  // The plan sets kStabilised only in frames where it also runs the stabilise pass, which comes
  // first in the table, so the copy read here was drawn this frame.
  return f.plan.source == FrameSource::kStabilised ? f.state.stabilised.Current().Texture() : f.input;
}

void Stabilise(PassFrame& f) {
  FXPipelineState& st = f.state;
  // inputOnGrid is 1.0 or 0.0, so 0.5 splits the two cases; when OnGridStabilise gives null, the
  // general program takes the on-grid input as well.
  ffglkit::Shader* onGrid = f.plan.stabilise.uniforms.inputOnGrid > 0.5f ? st.OnGridStabilise() : nullptr;
  RunStabilisation(f.plan.stabilise, {onGrid != nullptr ? *onGrid : st.inputStabiliseProgram, f.input, st.stabilised},
                   f.quad);
}

void History(PassFrame& f) {
  FXPipelineState& st = f.state;
  // Current and Other are the two newest stabilised frames, and the history pass compares them.
  RunMotionHistory(
      f.plan.history,
      {st.historyProgram.program(), st.stabilised.Current().Texture(), st.stabilised.Other().Texture(), st.history},
      f.quad);
}

// A variant whose taps fall between the field's texels, where the look's unit is
// not the field's own texel; if it cannot be compiled the frame takes its taps on
// the grid rather than drawing nothing.
ffglkit::Shader& OnOrOffGrid(bool onGrid, ffglkit::Shader& program, ffglkit::Shader* offGrid) {
  // Either case gives the grid program: for example, onGrid false with a variant that did not
  // compile returns `program`, so the pass still draws.
  return onGrid || offGrid == nullptr ? program : *offGrid;
}

// Off the grid, the blur by its kernel where the plan has one, else by filtered taps.
// The kernel's weights are in the plan's uniforms either way; the filtered taps ignore them.
ffglkit::Shader* OffGridBlur(FXPipelineState& st, const FieldPlan& p) {
  // A blurKernel of 0 means the plan found no kernel reach. A kernel program that fails to compile
  // also falls back to the filtered-tap variant.
  ffglkit::Shader* kernel = p.blurKernel > 0 ? st.KernelBlur(p.blurKernel) : nullptr;
  return kernel != nullptr ? kernel : st.OffGridBlur();
}

// Off the grid, the physics with its window near where it is, else with four-texel taps.
ffglkit::Shader* OffGridPhysics(FXPipelineState& st, const PhysicsPlan& p) {
  // nearWindow is 0 on the grid or where no near reach applies; here too a failed compile falls
  // back to the four-texel variant.
  ffglkit::Shader* near = p.nearWindow > 0 ? st.NearPhysics(p.nearWindow) : nullptr;
  return near != nullptr ? near : st.OffGridPhysics();
}

void Mask(PassFrame& f) {
  FXPipelineState& st = f.state;
  const bool onGrid = f.plan.fields.onGrid;
  // On the grid the off-grid chooser is never called, so no variant is compiled for frames that do
  // not need one.
  ffglkit::Shader& blur = OnOrOffGrid(onGrid, st.blurProgram, onGrid ? nullptr : OffGridBlur(st, f.plan.fields));
  RunMaskField(f.plan.fields,
               {st.maskProgram, blur, st.fieldStabiliseProgram, Source(f), st.maskWork, st.maskBlur, st.maskField},
               f.quad);
}

void Motion(PassFrame& f) {
  FXPipelineState& st = f.state;
  RunMotionField(f.plan.motion, {st.motionProgram, Source(f), st.motionField}, f.quad);
}

void Physics(PassFrame& f) {
  FXPipelineState& st = f.state;
  const bool onGrid = f.plan.physics.onGrid;
  ffglkit::Shader& program =
      OnOrOffGrid(onGrid, st.physicsProgram, onGrid ? nullptr : OffGridPhysics(st, f.plan.physics));
  // The flow reach is handed over only when the plan asked for it and its program is ready.
  // Otherwise nulls go in, as they do for the mark and still programs that are not ready.
  const bool reach = f.plan.physics.flowReach && st.flowReachProgram.ready();
  RunPhysics(
      f.plan.physics,
      {st.flowInputProgram, program, st.maskField.Current().Texture(), st.flowInputs,
       reach ? &st.flowReachProgram.program() : nullptr, reach ? &st.flowReach : nullptr, st.physics, st.spring,
       st.physicsOut, st.physicsMarkProgram.ready() ? &st.physicsMarkProgram.program() : nullptr,
       st.physicsStillProgram.ready() ? &st.physicsStillProgram.program() : nullptr, st.physicsSplitOut,
       st.spreadSourceProgram, st.spreadSource},
      f.quad);
}

void Inertia(PassFrame& f) {
  FXPipelineState& st = f.state;
  RunInertiaLowPass(f.plan.physics, {st.inertiaProgram, st.physics.Current().Texture(), st.inertia}, f.quad);
}

void Reach(PassFrame& f) {
  FXPipelineState& st = f.state;
  RunInertiaReach(
      f.plan.reach,
      {st.inertiaReachProgram.program(), st.physics.Current().Texture(), st.inertiaReachRows, st.inertiaReach}, f.quad);
}

void Disc(PassFrame& f) {
  FXPipelineState& st = f.state;
  // The displacement's newest copy sits at the physics' index, not at its own. inertiaDisc can be
  // dereferenced because disc.run requires a usable disc resource.
  RunInertiaDisc(f.plan.disc, f.plan.main.uniforms,
                 {st.inertiaDiscMarkProgram.program(), st.inertiaDiscProgram.program(),
                  st.physics.Current().Texture(), st.inertiaReach.Texture(),
                  st.displacement.copy[st.physics.current].Texture(), st.inertiaDisc->out},
                 f.quad);
}

RenderTarget* Offscreen(PassFrame& f) {
  // A null target means the main pass draws straight into the host's target.
  if (f.plan.route == OutputRoute::kDebris) return f.debris.EffectTarget();
  if (f.plan.route == OutputRoute::kScaled) return &f.state.scaled->target;
  return nullptr;
}

void Main(PassFrame& f) {
  ffglkit::StateCache& gl = ffglkit::StateCache::Current();
  gl.BindHostTarget();
  f.effect.AfterAnalysis();
  gl.Invalidate();  // the hook may have bound anything
  const MainPlan& p = f.plan.main;
  FXPipelineState& st = f.state;
  MainPassIO io{f.mainProgram, Offscreen(f), {}, f.effect};
  // Each texture lands in io.textures at its sampler's enum index; a 0 leaves that sampler with no
  // texture when the plan does not want it.
  auto bind = [&io](MainSampler which, GLuint texture) { io.textures[static_cast<size_t>(which)] = texture; };
  bind(MainSampler::kInput, Source(f));
  bind(MainSampler::kMaskField, st.maskField.Current().Texture());
  bind(MainSampler::kMotionField, p.bindMotion ? st.motionField.Current().Texture() : 0);
  bind(MainSampler::kPhysField, st.physics.Current().Texture());
  bind(MainSampler::kRevealField, p.bindReveal ? st.history.Current().Texture() : 0);
  bind(MainSampler::kInertiaField, p.bindInertia ? st.inertia.Texture() : 0);
  bind(MainSampler::kInertiaDisc, p.bindInertiaDisc ? st.inertiaDisc->target.Texture() : 0);
  RunMainPass(p, io, f.quad);
}

void Scale(PassFrame& f) {
  // Reads the scaled target that Main drew earlier in the same frame; the scale row comes after
  // main in the table.
  RunScaledCopy(f.plan.scale, f.state.copyProgram.program(), f.state.scaled->target.Texture(), f.quad);
}

void Debris(PassFrame& f) {
  FXPipelineState& st = f.state;
  const DebrisPlan& p = f.plan.debris;
  RunDebris(p,
            {f.debris, st.physics.Current().Texture(), st.maskField.Current().Texture(),
             p.readMotion ? st.motionField.Current().Texture() : 0},
            f.quad);
}

// The row order is the run order, and each index is the timer span. A row added here also needs
// kFramePassCount changed, or the array's size no longer matches.
const std::array<FramePass, kFramePassCount> kPasses = {{
    {"stabilise", [](const FramePlan& p) { return p.stabilise.run; }, Stabilise},
    {"history", [](const FramePlan& p) { return p.history.run; }, History},
    {"mask", [](const FramePlan& p) { return p.fields.run; }, Mask},
    {"motion", [](const FramePlan& p) { return p.motion.run; }, Motion},
    {"physics", [](const FramePlan& p) { return p.physics.run; }, Physics},
    {"inertia", [](const FramePlan& p) { return p.physics.lowPass; }, Inertia},
    {"reach", [](const FramePlan& p) { return p.reach.run; }, Reach},
    {"disc", [](const FramePlan& p) { return p.disc.run; }, Disc},
    {"main", [](const FramePlan& p) { return p.main.run; }, Main},
    {"scale", [](const FramePlan& p) { return p.scale.run; }, Scale},
    {"debris", [](const FramePlan& p) { return p.debris.run; }, Debris},
}};

}  // namespace

const std::array<FramePass, kFramePassCount>& FramePasses() { return kPasses; }

std::vector<std::string> FramePassNames() {
  std::vector<std::string> names;
  for (const FramePass& pass : kPasses) names.emplace_back(pass.name);
  return names;
}

void RunFramePasses(PassFrame& frame, PassTimer& timer) {
  const bool groups = DebugGroupsAvailable();
  for (size_t k = 0; k < kPasses.size(); ++k) {
    const FramePass& pass = kPasses[k];
    // A skipped pass opens no debug group and no timer span.
    if (!pass.runs(frame.plan)) continue;
    ScopedDebugGroup group(pass.name, groups);
    timer.BeginSpan(static_cast<int>(k));
    pass.run(frame);
    timer.EndSpan();
  }
}

PassTimer& ProcessPassTimer() {
  // A function-local static: it is built once, at the first call, with the names of every pass,
  // and every instance in the process shares it.
  static PassTimer timer(PassTimerEnv::System(), FramePassNames());
  return timer;
}

}  // namespace vex
