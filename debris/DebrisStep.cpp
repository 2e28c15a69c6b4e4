/*
 * Runs the debris effect each frame on two ping-pong sets of state. Prepare compiles the programs
 * lazily, takes the effect target from the shared pool, and creates the state: per set, four 96x1
 * float textures, one framebuffer over them and an atlas, plus one pose target. Run advances the
 * clock and counter, updates the current set into the other set, builds the other atlas from that
 * new state, flips currentSet_, and composites from the now-current set. Run is a no-op unless the
 * last Prepare succeeded. Release frees GL objects but keeps the counter, clock and set index.
 */
#include "debris/DebrisStep.h"

#include <algorithm>
#include <cmath>

#include "debris/DebrisInterfaces.h"
#include "debris/debrisAtlas.glsl.h"
#include "debris/debrisUpdate.glsl.h"
#include "gl/PassBindings.h"
#include "gl/fullscreen.glsl.h"

namespace vex {

namespace {

// The counter wraps at this period, so the seed stays in [1, about 6164].
constexpr int kSeedPeriod = 9973;
// The pieces' clock is kept in [0, 4096) seconds by fmod in Run.
constexpr float kParticleTimeWrap = 4096.0f;

}  // namespace

// The extra add handles negative counters, since C++ % keeps the sign: -1 gives n = 9972; 9974
// gives n = 1 and seed 1.61803.
float DebrisStep::Seed(int64_t frameCounter) {
  int64_t n = frameCounter % kSeedPeriod;
  if (n < 0) n += kSeedPeriod;
  return static_cast<float>(n) * 0.61803f + 1.0f;
}

// A height below 1 falls back to 1.7778, the same value 1920x1080 gives.
float DebrisStep::Aspect(int width, int height) {
  if (height < 1) return 1.7778f;
  return static_cast<float>(width) / static_cast<float>(height);
}

bool DebrisStep::ProgramsReady() const { return update_.ready() && atlas_.ready() && composite_.ProgramsReady(); }

bool DebrisStep::Failed() const {
  using State = ffglkit::LazyProgram::State;
  return update_.state() == State::kFailed || atlas_.state() == State::kFailed || composite_.Failed();
}

// Compiled on first use; a program that failed stays off until Release.
bool DebrisStep::EnsurePrograms() {
  // The && chain short-circuits: the composite compiles only after the update, and the atlas only
  // after both.
  const char* vs = glsl::fullscreen;
  return update_.Ensure("debrisUpdate", vs, programTexts_("debrisUpdate", glsl::debrisUpdate),
                        interfaces::DebrisUpdate()) &&
         composite_.EnsurePrograms() &&
         atlas_.Ensure("debrisAtlas", vs, programTexts_("debrisAtlas", glsl::debrisAtlas), interfaces::DebrisAtlas());
}

// True only when all eight state textures, both set framebuffers, both atlases and the pose target
// exist.
bool DebrisStep::StateExists() const {
  for (const auto& set : state_)
    for (const RenderTarget& t : set)
      if (!t.Exists()) return false;
  return stateOut_[0].Exists() && stateOut_[1].Exists() && atlasTarget_[0].Exists() && atlasTarget_[1].Exists() &&
         poses_.Exists();
}

bool DebrisStep::CreateState() {
  // Creation refuses a target that already exists, so start from nothing: a set
  // left half made by an earlier failure is rebuilt whole on the next try.
  ReleaseState();
  for (int set = 0; set < 2; ++set) {
    for (RenderTarget& t : state_[set]) {
      if (!t.Create(kPieces, 1, GL_RGBA32F)) {
        ReleaseState();
        return false;
      }
    }
    const RenderTarget* s = state_[set];
    // The framebuffer points at the set's four textures, so it is made only after all four exist.
    if (!stateOut_[set].Create({&s[0], &s[1], &s[2], &s[3]})) {
      ReleaseState();
      return false;
    }
    if (!atlasTarget_[set].Create(kAtlasWidth, kAtlasHeight, GL_RGBA8)) {
      ReleaseState();
      return false;
    }
  }
  if (!poses_.Create(TiledComposite::kPoseColumns, TiledComposite::kPoseRows, GL_RGBA32F)) {
    ReleaseState();
    return false;
  }
  // Cleared state means every piece is free.
  for (auto& set : state_)
    for (RenderTarget& t : set) t.Clear();
  // Clearing the atlases gives the first atlas pass a defined prevAtlas to read.
  atlasTarget_[0].Clear();
  atlasTarget_[1].Clear();
  return true;
}

// CreateState calls this on half-made sets, so every Release here must accept a target that was
// never created.
void DebrisStep::ReleaseState() {
  stateOut_[0].Release();
  stateOut_[1].Release();
  for (auto& set : state_)
    for (RenderTarget& t : set) t.Release();
  atlasTarget_[0].Release();
  atlasTarget_[1].Release();
  poses_.Release();
}

bool DebrisStep::Prepare(int width, int height) {
  // Cleared first, so any early return below leaves Run doing nothing.
  ready_ = false;
  if (width <= 0 || height <= 0) return false;
  if (!EnsurePrograms()) return false;
  if (!TargetPool::Acquire(effect_, width, height)) return false;
  // A resize with state intact only records the new size; full creation happens only when
  // something is missing.
  if (!(width == preparedWidth_ && height == preparedHeight_ && StateExists())) {
    // The state does not depend on the render size (positions are in uv), so a
    // resize keeps every piece; only missing state is created.
    if (!StateExists() && !CreateState()) return false;
    preparedWidth_ = width;
    preparedHeight_ = height;
  }
  ready_ = true;
  return true;
}

void DebrisStep::Run(const DebrisInputs& in, const ffglkit::FullScreenQuad& quad) {
  if (!ready_ || !effect_ || !effect_->target.Exists() || !ProgramsReady() || !StateExists()) return;

  // For example, 4095.98 + 1/30 wraps to about 0.013.
  particleTime_ = std::fmod(particleTime_ + in.stepTime, kParticleTimeWrap);
  // The counter is advanced before Seed, as Seed expects.
  ++frameCounter_;
  const float seed = Seed(frameCounter_);
  const Material& mat = MaterialFor(in.material, in.defaultMaterial);
  const float aspect = Aspect(in.renderWidth, in.renderHeight);

  // The update writes set 1 - currentSet_. The atlas reads that new state and last frame's atlas.
  // The flip then makes the written set current, so the composite sees this frame's state and
  // atlas.
  RunUpdate(in, mat, aspect, seed, quad);
  RunAtlas(aspect, quad);
  currentSet_ = 1 - currentSet_;
  RunComposite(in, mat, aspect, quad);
}

void DebrisStep::RunUpdate(const DebrisInputs& in, const Material& mat, float aspect, float seed,
                           const ffglkit::FullScreenQuad& quad) {
  DebrisUpdateUniforms u;
  u.stepTime = in.stepTime;
  u.amount = in.amount;
  u.inertia = in.inertia;
  u.seed = seed;
  u.aspect = aspect;
  u.useMotion = in.motionTexture != 0 ? 1.0f : 0.0f;
  u.mFloor = in.ground;
  u.material = mat;
  // The Collide parameter scales the material's own collide value, so 0 turns it off whatever the
  // row says.
  u.material.mCollide = mat.mCollide * in.collide;

  const RenderTarget* cur = state_[currentSet_];
  // Without a motion pass the program ignores motionTex; the mask field keeps the
  // unit bound to something valid.
  ffglkit::DrawPass(
      update_.program(),
      ffglkit::PassBindings::Into(stateOut_[1 - currentSet_].Framebuffer(), kPieces, 1,
                                  {{"fxTex", effect_->target.Texture()},
                                   {"s0Tex", cur[0].Texture()},
                                   {"s1Tex", cur[1].Texture()},
                                   {"s2Tex", cur[2].Texture()},
                                   {"physTex", in.physTexture},
                                   {"fieldTex", in.fieldTexture},
                                   {"motionTex", in.motionTexture != 0 ? in.motionTexture : in.fieldTexture},
                                   {"s3Tex", cur[3].Texture()}})
          .Uniforms(u),
      quad);
}

void DebrisStep::RunAtlas(float aspect, const ffglkit::FullScreenQuad& quad) {
  // The atlas follows the state's ping-pong: it reads atlasTarget_[currentSet_] (the previous
  // frame's) and writes the other one.
  const int written = 1 - currentSet_;
  DebrisAtlasUniforms u;
  u.aspect = aspect;
  ffglkit::DrawPass(atlas_.program(),
                    ffglkit::PassBindings::Into(atlasTarget_[written].Framebuffer(), kAtlasWidth, kAtlasHeight,
                                                {{"fxTex", effect_->target.Texture()},
                                                 {"prevAtlas", atlasTarget_[currentSet_].Texture()},
                                                 {"s0Tex", state_[written][0].Texture()},
                                                 {"s2Tex", state_[written][2].Texture()}})
                        .Uniforms(u),
                    quad);
}

void DebrisStep::RunComposite(const DebrisInputs& in, const Material& mat, float aspect,
                              const ffglkit::FullScreenQuad& quad) {
  // Into whatever framebuffer is bound (the host's), over the frame's viewport.
  CompositeInputs c;
  c.look = effect_->target.Texture();
  // After the flip in Run, currentSet_ is the set this frame's update and atlas just wrote.
  c.atlas = atlasTarget_[currentSet_].Texture();
  for (int t = 0; t < 4; ++t) c.state[t] = state_[currentSet_][t].Texture();
  c.poses = &poses_;
  c.aspect = aspect;
  c.ptime = particleTime_;
  c.lastDt = in.stepTime;
  c.mat = &mat;
  std::copy(in.frameViewport, in.frameViewport + 4, c.viewport);
  composite_.Draw(c, quad);
}

// Returning effect_ to the pool and zeroing the prepared size makes the next Prepare reacquire and
// rebuild everything.
void DebrisStep::Release() {
  update_.Release();
  atlas_.Release();
  composite_.Release();
  ReleaseState();
  if (effect_) TargetPool::Release(effect_);
  effect_ = nullptr;
  ready_ = false;
  preparedWidth_ = 0;
  preparedHeight_ = 0;
}

}  // namespace vex
