// FXBase::Render: one host frame. The silhouette analysis runs at the field size
// (480 wide), the optional stabilisation at the input's size; then the effect's
// main program draws once, straight to the host, through a smaller offscreen
// target that is scaled up, or into the effect target that the debris step
// composites. Every GL binding the frame makes is undone before it returns.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "ffgl/ScopedBindings.h"
#include "framework/FXBase.h"
#include "framework/FrameSizes.h"
#include "framework/PassTimer.h"
#include "framework/RenderScale.h"
#include "gl/TargetPool.h"
#include "shaders/copy.glsl.h"
#include "gl/fullscreen.glsl.h"
#include "shaders/motionHistory.glsl.h"

namespace vex {

namespace {

// Texture units of the main program's inputs.
constexpr GLuint kUnitInput = 0;
constexpr GLuint kUnitMaskField = 1;
constexpr GLuint kUnitMotionField = 3;
constexpr GLuint kUnitPhysField = 5;
constexpr GLuint kUnitRevealField = 6;
constexpr GLuint kUnitInertiaField = 15;

void BindUnit(GLuint unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Puts texture 0 back on the units and leaves unit 0 active, as the host expects.
void UnbindUnits(std::initializer_list<GLuint> units) {
  for (GLuint unit : units) BindUnit(unit, 0);
  glActiveTexture(GL_TEXTURE0);
}

// One analysis pass: the program draws the full-screen quad over the whole target,
// reading the given textures on units 0, 1, 2, ... The program's uniforms are set
// beforehand; the previous framebuffers and program come back afterwards (the
// viewport is restored once, after the last pass).
void DrawPass(const ffglkit::Shader& program, RenderTarget& target, std::initializer_list<GLuint> textures,
              const ffglkit::FullScreenQuad& quad) {
  ffglkit::ScopedFBOBinding binding(target.Framebuffer());
  glViewport(0, 0, static_cast<GLsizei>(target.Width()), static_cast<GLsizei>(target.Height()));
  ffglkit::ScopedProgram use(program.GetGLID());
  GLuint unit = 0;
  for (GLuint texture : textures) BindUnit(unit++, texture);
  quad.Draw();
  for (GLuint u = unit; u-- > 0;) BindUnit(u, 0);
  glActiveTexture(GL_TEXTURE0);
}

// Creates both copies of a pair; all or nothing.
bool CreatePair(TargetPair& pair, FrameSize size, GLenum format) {
  pair.Release();
  const bool ok = pair.copy[0].Create(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), format) &&
                  pair.copy[1].Create(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), format);
  if (!ok) pair.Release();
  return ok;
}

// pow(base, 60 * step time) with the exponent's product in single precision and
// the power in double: a factor stated per 1/60 s, at any frame rate. A negative
// base (a parameter pushed below its range) would give NaN; it counts as 0.
float PerSixtieth(float base, float stepTime) {
  const float exponent = 60.0f * stepTime;
  return static_cast<float>(std::pow(static_cast<double>(std::max(base, 0.0f)), static_cast<double>(exponent)));
}

// A lazily compiled program: compiled on first use unless it failed before, in
// which case it stays off until Clean.
bool EnsureLazyProgram(ffglkit::Shader& program, bool& failed, int& attempts, const std::string& override,
                       const char* builtIn) {
  if (program.IsReady()) return true;
  if (failed) return false;
  ++attempts;
  if (!program.Compile(glsl::fullscreen, override.empty() ? builtIn : override.c_str())) {
    program.FreeGLResources();
    failed = true;
    return false;
  }
  return true;
}

}  // namespace

ffgl::FFResult FXBase::Render(ffgl::ProcessOpenGLStruct* gl) {
  FXPipelineState& st = state_;
  st.last = FrameRecord{};
  FrameRecord& rec = st.last;

  // 1. No input, nothing to draw.
  if (gl == nullptr || gl->numInputTextures == 0 || gl->inputTextures == nullptr || gl->inputTextures[0] == nullptr) {
    return ffgl::FF_FAIL;
  }
  const ffgl::FFGLTextureStruct& input = *gl->inputTextures[0];

  // 2. The field-resolution set at the host's aspect.
  const FrameSize host = HostSize(GetViewport().width, GetViewport().height);
  const int fieldHeight = FieldHeight(host);
  bool fieldSetCreated = false;
  if (!st.EnsureFieldSet(fieldHeight, motionPassEnabled(), genericInertia(), &fieldSetCreated)) return ffgl::FF_FAIL;
  // New field targets hold no history, so the next step time must not span the gap.
  if (fieldSetCreated) clock_.ForgetHostTime();
  rec.field = st.storedField;

  // 3. Mask mode and key.
  const bool hasScope = HasParam("Scope");
  const float scope = ReadParam("Scope", 1.0f);
  float maskMode = ReadParam("Mask_Source", 0.0f);
  if (hasScope && scope < 0.5f) maskMode = 2.0f;
  const float lumaKey = ReadParam("Luma_Key", 0.12f);
  rec.maskMode = maskMode;

  // 4. The frame viewport: where the host wants the picture; restored after the analysis.
  GLint frameViewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, frameViewport);
  const int frameWidth = frameViewport[2];
  const int frameHeight = frameViewport[3];
  frameTimer_.FrameStart();

  // 5. Render scale and size.
  const float scale = RenderScaleFor(HasParam("Render_Scale"), ReadParam("Render_Scale", 0.0f), frameWidth, frameHeight);
  const FrameSize render = RenderSize(frameWidth, frameHeight, scale);
  const bool large = genericInertia() && IsLargeRender(render);
  rec.renderScale = scale;
  rec.render = render;
  rec.largeRender = large;

  // 6. Smoothing factor from the step time the previous frame left.
  PassTimer::Mark(kSpanStab);
  const float edgeSmooth = ReadParam("Edge_Smooth", 0.8f);
  const float c = PerSixtieth(0.9f * edgeSmooth, clock_.stepTime());

  float maxUV[2];
  MaxUV(input.Width, input.Height, input.HardwareWidth, input.HardwareHeight, maxUV);
  GLuint pipelineInput = input.Handle;

  // 7. Stabilisation stage, at the input's own resolution.
  const bool personScope = !hasScope || scope >= 0.5f;
  const bool smoothing = edgeSmooth > 0.001f;
  const bool motionWanted = !HasParam("Motion") || ReadParam("Motion", 1.0f) > 0.001f;
  const bool historyWish = motionReveal() && ReadParam("Motion_Mode", 0.0f) > 0.5f && motionWanted;
  if (!(personScope && smoothing) && !historyWish) {
    st.stabilisationActive = false;
    st.historyActive = false;
  } else {
    if (!st.stabilisationActive) {
      st.stabiliseWarmup = 2;
      st.historyWarmup = 2;
    }
    if (historyWish && !st.historyActive) st.historyWarmup = 2;
    st.stabilisationActive = true;
    st.historyActive = historyWish;

    const FrameSize stabSize = StabilisationSize(input.HardwareWidth, input.HardwareHeight, scale, render);
    bool stabReady = true;
    if (stabSize != st.storedStabilisation || !st.stabilised.Exists()) {
      stabReady = CreatePair(st.stabilised, stabSize, GL_RGBA8);
      st.history.Release();
      st.storedStabilisation = stabSize;
      st.stabiliseWarmup = 2;
      st.historyWarmup = 2;
    }

    if (stabReady) {
      bool historyReady = false;
      if (historyWish && EnsureLazyProgram(st.historyProgram, st.historyFailed, st.historyCompileAttempts,
                                           st.overrides.history, glsl::motionHistory)) {
        if (!st.history.Exists()) {
          st.historyWarmup = 2;
          CreatePair(st.history, stabSize, GL_RGBA8);
        }
        historyReady = st.history.Exists();
      }

      // Pass 1: input stabilisation.
      ffglkit::Shader& stabilise = st.inputStabiliseProgram;
      stabilise.SetSamplers({"inputTexture", "prevTex"});
      stabilise.Set("amin", 1.0f - c);
      stabilise.Set("warm", WarmValue(st.stabiliseWarmup));
      DrawPass(stabilise, st.stabilised.Other(), {input.Handle, st.stabilised.Current().Texture()}, quad);
      rec.stabilise = true;
      rec.stabiliseWarm = WarmValue(st.stabiliseWarmup);
      rec.stabiliseAmin = 1.0f - c;
      rec.stabilisation = stabSize;
      st.stabilised.Flip();
      CountDown(st.stabiliseWarmup);
      pipelineInput = st.stabilised.Current().Texture();

      // Pass 2: motion history, comparing the two newest stabilised frames.
      if (historyReady) {
        ffglkit::Shader& history = st.historyProgram;
        const float warm = (st.historyWarmup == 0 && st.stabiliseWarmup == 0) ? 1.0f : 0.0f;
        history.SetSamplers({"curTex", "prevTex", "histTex"});
        history.Set("texel", 1.0f / static_cast<float>(stabSize.width), 1.0f / static_cast<float>(stabSize.height));
        history.Set("thr", 0.14f - 0.11f * ReadParam("Motion_Sens", 0.6f));
        history.Set("decay", PerSixtieth(std::clamp(ReadParam("Motion_Decay", 0.92f), 0.0f, 0.999f), clock_.stepTime()));
        history.Set("warm", warm);
        DrawPass(history, st.history.Other(),
                 {st.stabilised.Current().Texture(), st.stabilised.Other().Texture(), st.history.Current().Texture()},
                 quad);
        rec.history = true;
        rec.historyWarm = warm;
        st.history.Flip();
        CountDown(st.historyWarmup);
      }
    }
  }
  rec.pipelineInput = pipelineInput;

  // 8. The mask field: extraction, separable blur, temporal smoothing; the motion field.
  PassTimer::Mark(kSpanFields);
  const float fieldTexelY = 1.0f / static_cast<float>(fieldHeight);

  ffglkit::Shader& mask = st.maskProgram;
  mask.SetSamplers({"inputTexture"});
  mask.Set("maxUV", maxUV[0], maxUV[1]);
  mask.Set("fieldTexel", kFieldTexelX, fieldTexelY);
  mask.Set("maskMode", maskMode);
  mask.Set("lumaKey", lumaKey);
  DrawPass(mask, st.maskWork, {pipelineInput}, quad);

  ffglkit::Shader& blur = st.blurProgram;
  blur.SetSamplers({"src"});
  blur.Set("dir", kFieldTexelX, 0.0f);
  blur.Set("passIndex", 0.0f);
  DrawPass(blur, st.maskBlur, {st.maskWork.Texture()}, quad);
  blur.Set("dir", 0.0f, fieldTexelY);
  blur.Set("passIndex", 1.0f);
  DrawPass(blur, st.maskWork, {st.maskBlur.Texture()}, quad);

  ffglkit::Shader& fieldStabilise = st.fieldStabiliseProgram;
  const float fieldAmin = smoothing ? 1.0f - c : 1.0f;
  fieldStabilise.SetSamplers({"curTex", "prevTex"});
  fieldStabilise.Set("amin", fieldAmin);
  fieldStabilise.Set("warm", WarmValue(st.fieldWarmup));
  DrawPass(fieldStabilise, st.maskField.Other(), {st.maskWork.Texture(), st.maskField.Current().Texture()}, quad);
  rec.mask = true;
  rec.fieldWarm = WarmValue(st.fieldWarmup);
  rec.fieldAmin = fieldAmin;
  st.maskField.Flip();
  CountDown(st.fieldWarmup);

  if (motionPassEnabled()) {
    ffglkit::Shader& motion = st.motionProgram;
    motion.SetSamplers({"inputTexture", "prevTex"});
    motion.Set("maxUV", maxUV[0], maxUV[1]);
    motion.Set("fieldTexel", kFieldTexelX, fieldTexelY);
    motion.Set("sens", ReadParam("Motion_Sens", 0.5f));
    motion.Set("decay", PerSixtieth(std::clamp(ReadParam("Motion_Decay", 0.9f), 0.0f, 0.999f), clock_.stepTime()));
    motion.Set("warm", WarmValue(st.motionWarmup));
    DrawPass(motion, st.motionField.Other(), {pipelineInput, st.motionField.Current().Texture()}, quad);
    rec.motion = true;
    rec.motionWarm = WarmValue(st.motionWarmup);
    st.motionField.Flip();
    CountDown(st.motionWarmup);
  }

  // 9. This frame's step time; the passes above ran on the previous one.
  const float stepTime = clock_.UpdateStepTime();
  const float inertia = ReadParam("Inertia", 1.0f);
  rec.stepTime = stepTime;

  // 10. Body velocity and spring: two stages reading the same previous copies.
  ffglkit::Shader& physics = st.physicsProgram;
  physics.SetSamplers({"fieldTex", "physTex", "physVTex"});
  physics.Set("fieldTexel", kFieldTexelX, fieldTexelY);
  physics.Set("dt", stepTime);
  physics.Set("warm", WarmValue(st.physicsWarmup));
  physics.Set("inertia", inertia);
  const std::initializer_list<GLuint> physicsInputs = {st.maskField.Current().Texture(), st.physics.Current().Texture(),
                                                       st.spring.Current().Texture()};
  physics.Set("stage", 0.0f);
  DrawPass(physics, st.spring.Other(), physicsInputs, quad);
  physics.Set("stage", 1.0f);
  DrawPass(physics, st.physics.Other(), physicsInputs, quad);
  rec.physics = true;
  rec.physicsWarm = WarmValue(st.physicsWarmup);
  st.physics.Flip();
  st.spring.Flip();
  CountDown(st.physicsWarmup);

  // 11. Large renders low-pass the displacement once here instead of per pixel.
  if (large && inertia > 0.0f && st.inertia.Exists()) {
    ffglkit::Shader& lowPass = st.inertiaProgram;
    lowPass.SetSamplers({"physTex"});
    lowPass.Set("aspYX", static_cast<float>(frameHeight) / static_cast<float>(std::max(1, frameWidth)));
    DrawPass(lowPass, st.inertia, {st.physics.Current().Texture()}, quad);
    rec.inertiaLowPass = true;
  }

  // 12. Back to the host's viewport for everything that follows.
  glViewport(frameViewport[0], frameViewport[1], frameViewport[2], frameViewport[3]);
  AfterAnalysis();

  // 13. Spans kept for the timing output's layout; no pass runs in them.
  PassTimer::Mark(kSpanHist);
  PassTimer::Mark(kSpanPre);
  PassTimer::Mark(kSpanState);
  PassTimer::Mark(kSpanMain);

  // 14. Output routing: debris, scaled, or direct.
  const int material = RoundHalfAway(ReadParam("Material", 0.0f));
  const float debrisAmount = ReadParam("Debris", 0.0f);
  RenderTarget* offscreen = nullptr;
  OutputRoute route = OutputRoute::kDirect;
  if (DebrisStep::Wanted(material, debrisAmount) && debris_.Prepare(render.width, render.height) &&
      debris_.EffectTarget() != nullptr && debris_.EffectTarget()->Exists()) {
    offscreen = debris_.EffectTarget();
    route = OutputRoute::kDebris;
  } else if (scale < kFullScaleThreshold) {
    if (EnsureLazyProgram(st.copyProgram, st.copyFailed, st.copyCompileAttempts, st.overrides.copy, glsl::copy) &&
        TargetPool::Acquire(st.scaled, render.width, render.height)) {
      offscreen = &st.scaled->target;
      route = OutputRoute::kScaled;
      st.storedScaled = render;
    } else {
      st.storedScaled = {};
    }
  }
  rec.route = route;

  std::optional<ffglkit::ScopedFBOBinding> offscreenBinding;
  if (offscreen != nullptr) {
    offscreenBinding.emplace(offscreen->Framebuffer());
    offscreen->Clear();
    glViewport(0, 0, render.width, render.height);
    rec.target = render;
  } else {
    rec.target = {frameWidth, frameHeight};
  }

  // Pass 11: the effect's main program, with every analysis result bound.
  {
    ffglkit::ScopedProgram use(shader.GetGLID());
    BindUnit(kUnitInput, pipelineInput);
    BindUnit(kUnitMaskField, st.maskField.Current().Texture());
    if (motionPassEnabled()) BindUnit(kUnitMotionField, st.motionField.Current().Texture());
    BindUnit(kUnitPhysField, st.physics.Current().Texture());
    if (motionReveal() && st.history.Exists()) BindUnit(kUnitRevealField, st.history.Current().Texture());
    if (genericInertia() && large) BindUnit(kUnitInertiaField, st.inertia.Texture());
    glActiveTexture(GL_TEXTURE0);

    shader.Set("inputTexture", static_cast<int>(kUnitInput));
    shader.Set("maskField", static_cast<int>(kUnitMaskField));
    shader.Set("motionField", static_cast<int>(kUnitMotionField));
    shader.Set("physField", static_cast<int>(kUnitPhysField));
    shader.Set("revealField", static_cast<int>(kUnitRevealField));
    shader.Set("inertiaField", static_cast<int>(kUnitInertiaField));
    shader.Set("maxUV", maxUV[0], maxUV[1]);
    shader.Set("fieldTexel", kFieldTexelX, fieldTexelY);
    if (offscreen != nullptr) {
      shader.Set("resolution", static_cast<float>(render.width), static_cast<float>(render.height));
    }
    const float beatClock = clock_.UpdateBeatClock();
    shader.Set("beatClock", beatClock);
    rec.beatClock = beatClock;
    if (genericInertia()) {
      rec.fxInertiaPre = large ? 1.0f : 0.0f;
      shader.Set("fxInertiaPre", rec.fxInertiaPre);
    }

    BeforeMainDraw();
    quad.Draw();
    AfterMainDraw();
    rec.main = true;
    UnbindUnits({kUnitInput, kUnitMaskField, kUnitMotionField, kUnitPhysField, kUnitRevealField, kUnitInertiaField});
  }

  // 15. The host's framebuffers are back in force.
  offscreenBinding.reset();
  glViewport(frameViewport[0], frameViewport[1], frameViewport[2], frameViewport[3]);

  // 16. Pass 12: the scaled picture, filtered up over the whole frame viewport.
  PassTimer::Mark(kSpanBlit);
  if (route == OutputRoute::kScaled) {
    ffglkit::Shader& copy = st.copyProgram;
    copy.SetSamplers({"src"});
    ffglkit::ScopedProgram use(copy.GetGLID());
    BindUnit(0, st.scaled->target.Texture());
    quad.Draw();
    UnbindUnits({0});
    rec.copy = true;
  }

  // 17. Debris: advance the pieces and composite them with the look to the host.
  PassTimer::Mark(kSpanDebris);
  if (route == OutputRoute::kDebris) {
    DebrisInputs in;
    in.physTexture = st.physics.Current().Texture();
    in.fieldTexture = st.maskField.Current().Texture();
    in.motionTexture = motionPassEnabled() ? st.motionField.Current().Texture() : 0;
    in.renderWidth = render.width;
    in.renderHeight = render.height;
    in.stepTime = stepTime;
    in.material = material;
    in.defaultMaterial = defaultMaterial();
    in.amount = debrisAmount;
    in.inertia = inertia;
    in.collide = ReadParam("Collide", 1.0f);
    in.ground = ReadParam("Ground", 1.0f);
    std::copy(frameViewport, frameViewport + 4, in.frameViewport);
    debris_.Run(in, quad);
    glViewport(frameViewport[0], frameViewport[1], frameViewport[2], frameViewport[3]);
    rec.debris = true;
  }

  // 18. Close the frame.
  glActiveTexture(GL_TEXTURE0);
  PassTimer::Collect();
  frameTimer_.FrameEnd(frameWidth, frameHeight, scale);
  return ffgl::FF_SUCCESS;
}

}  // namespace vex
