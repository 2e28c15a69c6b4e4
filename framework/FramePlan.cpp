#include "framework/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "debris/MaterialTable.h"
#include "framework/RenderScale.h"

// The plan is worked out without GL (and tested without a context): nothing it
// includes may bring the GL header in.
#ifdef GLAD_GL_H_
#error "the frame plan includes the GL header"
#endif

namespace vex {

namespace {

// The factor behind every temporal smoothing of the key (the input's and the
// field's), from the step time the previous frame left.
float EdgeSmoothFactor(const FrameRequest& request) {
  return PerSixtieth(0.9f * request.values.edgeSmooth, request.clock.stepTime());
}

bool Smoothing(const FrameValues& values) { return values.edgeSmooth > 0.001f; }

// A motion decay as a per-frame factor; the upper bound keeps a trail from never fading.
float DecayFactor(float decay, float stepTime) { return PerSixtieth(std::clamp(decay, 0.0f, 0.999f), stepTime); }

FrameSize HardwareSize(const InputRecord& input) { return HostSize(input.hardwareWidth, input.hardwareHeight); }

// New field targets hold no history: every history kept at the field size starts
// cold, and the next step time must not span the gap.
void RestartFieldHistories(const FrameRequest& request, FramePlan& plan) {
  PipelineWarmups& w = plan.memory.warmups;
  w.field.Restart();
  w.physics.Restart();
  if (request.traits.motionPass) w.motion.Restart();
  plan.clock.ForgetHostTime();
}

// Switching the stage on, a new history and new targets all start cold.
void UpdateStabilisationMemory(const FrameShape& shape, const FrameResources& resources, PipelineMemory& m) {
  if (!shape.stabilisationWanted) {
    m.stabilisationActive = false;
    m.historyActive = false;
    return;
  }
  if (!m.stabilisationActive) {
    m.warmups.stabilise.Restart();
    m.warmups.history.Restart();
  }
  if (shape.historyWanted && !m.historyActive) m.warmups.history.Restart();
  m.stabilisationActive = true;
  m.historyActive = shape.historyWanted;
  if (Renewed(resources.stabilisation)) {
    m.warmups.stabilise.Restart();
    m.warmups.history.Restart();
  }
  if (Usable(resources.stabilisation) && shape.historyWanted && Renewed(resources.history)) {
    m.warmups.history.Restart();
  }
}

void PlanStabilisation(const FrameRequest& request, const FrameResources& resources, float smooth, FramePlan& plan) {
  UpdateStabilisationMemory(plan.shape, resources, plan.memory);
  if (!plan.shape.stabilisationWanted || !Usable(resources.stabilisation)) return;
  PipelineWarmups& w = plan.memory.warmups;
  StabilisePlan& s = plan.stabilise;
  s.run = true;
  s.uniforms.amin = 1.0f - smooth;
  s.uniforms.warm = w.stabilise.warm();
  s.size = plan.shape.stabilisation;
  const bool onGrid = request.input.hardwareWidth == static_cast<uint32_t>(s.size.width) &&
                      request.input.hardwareHeight == static_cast<uint32_t>(s.size.height);
  s.uniforms.inputOnGrid = onGrid ? 1.0f : 0.0f;
  float maxUV[2];
  MaxUV(request.input.width, request.input.height, request.input.hardwareWidth, request.input.hardwareHeight, maxUV);
  PictureRect(maxUV, HardwareSize(request.input), s.uniforms.inputRect);
  w.stabilise.Step();
  plan.source = FrameSource::kStabilised;
  if (!plan.shape.historyWanted || !Usable(resources.history)) return;

  // The history compares the two newest stabilised frames, so it is warm only
  // once the stabilisation is too.
  plan.history.run = true;
  HistoryUniforms& h = plan.history.uniforms;
  h.texel[0] = 1.0f / static_cast<float>(s.size.width);
  h.texel[1] = 1.0f / static_cast<float>(s.size.height);
  h.threshold = 0.14f - 0.11f * request.values.motionSens;
  h.decay = DecayFactor(request.values.motionDecay, request.clock.stepTime());
  h.warm = (w.history.done() && w.stabilise.done()) ? 1.0f : 0.0f;
  w.history.Step();
}

// Off the grid: the blurs' weights on the field's texels, where both passes' taps
// land within the reach of a kernel program.
void PlanBlurKernel(FrameSize field, FieldPlan& f) {
  const BlurKernel along[2] = {BlurKernelFor(static_cast<double>(f.texel[0]) * field.width),
                               BlurKernelFor(static_cast<double>(f.texel[1]) * field.height)};
  const int reach = BlurKernelProgramReach(std::max(along[0].reach, along[1].reach));
  if (reach == 0 || along[0].reach == 0 || along[1].reach == 0) return;
  f.blurKernel = reach;
  static_assert(sizeof(f.blur[0].kernel) == sizeof(along[0].weights));
  for (int pass = 0; pass < 2; ++pass)
    std::memcpy(f.blur[pass].kernel, along[pass].weights, sizeof(along[pass].weights));
}

void PlanFields(const FrameRequest& request, float smooth, FramePlan& plan) {
  const FrameValues& v = request.values;
  FieldPlan& f = plan.fields;
  f.run = true;
  MaskUniforms& mask = f.mask;
  MaxUV(request.input.width, request.input.height, request.input.hardwareWidth, request.input.hardwareHeight,
        mask.maxUV);
  // The stabilised copy spans the whole hardware texture at its own size.
  const FrameSize source = plan.source == FrameSource::kStabilised ? plan.stabilise.size : HardwareSize(request.input);
  PictureRect(mask.maxUV, source, mask.inputRect);
  TexelOf(plan.shape.lookField, f.texel);
  TexelOf(plan.shape.field, mask.gridTexel);
  f.onGrid = plan.shape.lookField == plan.shape.field;
  // "Full Frame" takes the whole picture as the performer, whatever the source.
  mask.maskMode = v.scope < 0.5f ? 2.0f : v.maskSource;
  mask.lumaKey = v.lumaKey;
  f.blur[0] = {{f.texel[0], 0.0f}, 0.0f};
  f.blur[1] = {{0.0f, f.texel[1]}, 1.0f};
  if (!f.onGrid) PlanBlurKernel(plan.shape.field, f);
  f.smooth.amin = Smoothing(v) ? 1.0f - smooth : 1.0f;
  f.smooth.warm = plan.memory.warmups.field.warm();
  plan.memory.warmups.field.Step();
}

void PlanMotion(const FrameRequest& request, FramePlan& plan) {
  if (!request.traits.motionPass) return;
  plan.motion.run = true;
  MotionUniforms& m = plan.motion.uniforms;
  const MaskUniforms& mask = plan.fields.mask;
  std::copy(mask.maxUV, mask.maxUV + 2, m.maxUV);
  std::copy(mask.inputRect, mask.inputRect + 4, m.inputRect);
  std::copy(plan.fields.texel, plan.fields.texel + 2, m.fieldTexel);
  std::copy(mask.gridTexel, mask.gridTexel + 2, m.gridTexel);
  m.sens = request.values.motionSens;
  m.decay = DecayFactor(request.values.motionDecay, request.clock.stepTime());
  m.warm = plan.memory.warmups.motion.warm();
  plan.memory.warmups.motion.Step();
}

// The disc pass draws this frame's inertia discs (smaller renders).
bool DiscRuns(const FrameShape& shape, const FrameResources& resources) {
  return shape.inertiaDiscWanted && Usable(resources.inertiaDisc);
}

// The passes above ran on the previous frame's step time; the body's simulation
// runs on this frame's.
void PlanPhysics(const FrameRequest& request, const FrameResources& resources, FramePlan& plan) {
  PhysicsPlan& p = plan.physics;
  p.run = true;
  p.flow.margin = static_cast<float>(kFlowMargin);
  PhysicsUniforms& u = p.uniforms;
  std::copy(plan.fields.texel, plan.fields.texel + 2, u.fieldTexel);
  std::copy(plan.fields.mask.gridTexel, plan.fields.mask.gridTexel + 2, u.gridTexel);
  p.onGrid = plan.fields.onGrid;
  p.nearWindow = p.onGrid ? 0 : NearWindowReach(plan.shape.lookField, plan.shape.field);
  u.stepTime = plan.clock.UpdateStepTime();
  u.warm = plan.memory.warmups.physics.warm();
  plan.memory.warmups.physics.Step();
  u.inertia = request.values.inertia;
  p.flowReach = Usable(resources.flowReach);
  u.flowReach = p.flowReach ? 1.0f : 0.0f;
  // Large renders low-pass the displacement once per field texel; so do the others
  // when the disc pass cannot be had: their disc is then the large renders' one.
  p.lowPass = (plan.shape.largeRender || (plan.shape.inertiaDiscWanted && !DiscRuns(plan.shape, resources))) &&
              u.inertia > 0.0f && Usable(resources.inertia);
  if (p.lowPass) {
    p.inertiaLowPass.aspectYX =
        static_cast<float>(request.frameViewport[3]) / static_cast<float>(std::max(1, request.frameViewport[2]));
  }
}

OutputRoute ChooseRoute(const FrameShape& shape, const FrameResources& resources) {
  if (shape.debrisWanted && Usable(resources.debris)) return OutputRoute::kDebris;
  if (shape.scaledWanted && Usable(resources.scaled)) return OutputRoute::kScaled;
  return OutputRoute::kDirect;
}

// The disc's taps reach 0.04 of the frame height, 0.04 x aspYX of its width, with
// aspYX as the main program sees it (its `resolution`: the target drawn offscreen,
// else the instance's viewport); their filtered reads blend in up to 1.5 texels
// more, and one texel spares the rounding of the pixel's cell.
void PlanInertiaReach(const FrameRequest& request, const FrameResources& resources, FramePlan& plan) {
  InertiaReachPlan& r = plan.reach;
  r.run = plan.shape.inertiaReachWanted && Usable(resources.inertiaReach) && DiscRuns(plan.shape, resources);
  if (!r.run) return;
  const FrameSize seen = plan.route != OutputRoute::kDirect ? plan.shape.render : request.hostSize;
  const double aspYX = static_cast<double>(seen.height) / std::max(1, seen.width);
  const FrameSize field = plan.shape.field;
  const float radius[2] = {InertiaReachRadius(0.04 * aspYX, field.width), InertiaReachRadius(0.04, field.height)};
  for (int pass = 0; pass < 2; ++pass) r.passes[pass] = {{radius[0], radius[1]}, static_cast<float>(pass)};
}

void PlanMain(const FrameRequest& request, const FrameResources& resources, FramePlan& plan) {
  const EffectTraits& traits = request.traits;
  MainPlan& m = plan.main;
  m.run = true;
  // Where both are off the wrapper would skip them at run time; the program
  // composed without them draws the same picture for less.
  const bool leanPicture = !plan.shape.studioWanted && !plan.shape.historyWanted;
  // The volume leaves every colour as it is at an amount of 0.001 or below (vol3D).
  m.bare = request.bareProgramReady && leanPicture && request.values.volume <= 0.001f;
  m.lean = m.bare || (request.leanProgramReady && leanPicture);
  m.offscreen = plan.route != OutputRoute::kDirect;
  m.target = MainTargetSize(request, plan.shape, resources);
  InertiaDiscPlan& disc = plan.disc;
  disc.run = DiscRuns(plan.shape, resources);
  disc.mark = disc.run && plan.reach.run;
  if (disc.run) disc.target = m.target;
  std::copy(request.frameViewport, request.frameViewport + 4, m.viewport);
  MainUniforms& u = m.uniforms;
  std::copy(plan.fields.mask.maxUV, plan.fields.mask.maxUV + 2, u.maxUV);
  std::copy(plan.fields.mask.inputRect, plan.fields.mask.inputRect + 4, u.inputRect);
  std::copy(plan.fields.texel, plan.fields.texel + 2, u.fieldTexel);
  const FrameSize drawn = m.offscreen ? m.target : request.hostSize;
  u.resolution[0] = static_cast<float>(drawn.width);
  u.resolution[1] = static_cast<float>(drawn.height);
  u.beatClock = plan.clock.UpdateBeatClock();
  if (traits.genericInertia) u.fxInertiaPre = disc.run ? 0.0f : 1.0f;
  u.fxInertiaReach = plan.reach.run ? 1.0f : 0.0f;
  u.fxInertiaDisc = disc.run ? 1.0f : 0.0f;
  if (disc.run && !m.offscreen) {
    u.fxDiscOrigin[0] = static_cast<float>(request.frameViewport[0]);
    u.fxDiscOrigin[1] = static_cast<float>(request.frameViewport[1]);
  }
  m.bindMotion = traits.motionPass;
  m.bindReveal = traits.motionReveal && Usable(resources.history);
  m.bindInertia = traits.genericInertia && !disc.run;
  m.bindInertiaDisc = disc.run;
}

void PlanScale(const FrameRequest& request, FramePlan& plan) {
  if (plan.route != OutputRoute::kScaled) return;
  plan.scale.run = true;
  std::copy(request.frameViewport, request.frameViewport + 4, plan.scale.viewport);
}

void PlanDebris(const FrameRequest& request, FramePlan& plan) {
  if (plan.route != OutputRoute::kDebris) return;
  const FrameValues& v = request.values;
  DebrisPlan& d = plan.debris;
  d.run = true;
  d.material = v.material;
  d.autoMaterial = request.traits.autoMaterial;
  d.amount = v.debris;
  d.inertia = v.inertia;
  d.collide = v.collide;
  d.ground = v.ground;
  d.stepTime = plan.physics.uniforms.stepTime;
  d.render = plan.shape.render;
  std::copy(request.frameViewport, request.frameViewport + 4, d.viewport);
  d.readMotion = request.traits.motionPass;
}

}  // namespace

float PerSixtieth(float base, float stepTime) {
  // The exponent's product in single precision, the power in double.
  const float exponent = 60.0f * stepTime;
  return static_cast<float>(std::pow(static_cast<double>(std::max(base, 0.0f)), static_cast<double>(exponent)));
}

FrameSize MainTargetSize(const FrameRequest& request, const FrameShape& shape, const FrameResources& resources) {
  if (ChooseRoute(shape, resources) != OutputRoute::kDirect) return shape.render;
  return {request.frameViewport[2], request.frameViewport[3]};
}

FrameShape ShapeFrame(const FrameRequest& request) {
  const FrameValues& v = request.values;
  const int frameWidth = request.frameViewport[2];
  const int frameHeight = request.frameViewport[3];
  FrameShape shape;
  const FieldSizes field = FieldFor(request.hostSize);
  shape.field = field.grid;
  shape.lookField = field.look;
  shape.renderScale = RenderScaleFor(true, v.renderScale, frameWidth, frameHeight);
  shape.render = RenderSize(frameWidth, frameHeight, shape.renderScale);
  shape.largeRender = request.traits.genericInertia && IsLargeRender(shape.render);
  shape.inertiaDiscWanted = request.traits.genericInertia && !shape.largeRender && v.inertia > 0.0f;
  shape.inertiaReachWanted =
      shape.inertiaDiscWanted && !IsThumbnailRender(shape.render) &&
      InertiaReachPays(shape.field,
                       static_cast<double>(shape.render.height) / std::max(1, shape.render.width));

  const bool personScope = v.scope >= 0.5f;
  const bool motionWanted = v.motion > 0.001f;
  shape.historyWanted = request.traits.motionReveal && v.motionMode > 0.5f && motionWanted;
  shape.studioWanted = request.traits.make3D && v.studio3D > 0.001f;
  shape.stabilisationWanted = (personScope && Smoothing(v)) || shape.historyWanted;
  shape.stabilisation = StabilisationSize(request.input.hardwareWidth, request.input.hardwareHeight,
                                          shape.renderScale, shape.render);

  shape.debrisWanted = DebrisWanted(v.material, v.debris);
  shape.scaledWanted = shape.renderScale < kFullScaleThreshold;
  return shape;
}

FramePlan PlanFrame(const FrameRequest& request, const FrameResources& resources) {
  FramePlan plan;
  plan.shape = ShapeFrame(request);
  std::copy(request.frameViewport, request.frameViewport + 4, plan.frameViewport);
  plan.clock = request.clock;
  plan.memory = request.memory;
  const float smooth = EdgeSmoothFactor(request);

  if (resources.fieldSet == ResourceState::kMade) RestartFieldHistories(request, plan);
  PlanStabilisation(request, resources, smooth, plan);
  PlanFields(request, smooth, plan);
  PlanMotion(request, plan);
  PlanPhysics(request, resources, plan);
  plan.route = ChooseRoute(plan.shape, resources);
  PlanInertiaReach(request, resources, plan);
  PlanMain(request, resources, plan);
  PlanScale(request, plan);
  PlanDebris(request, plan);
  return plan;
}

}  // namespace vex
