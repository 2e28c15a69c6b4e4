#include "debris/DebrisStep.h"

#include <cmath>

#include "debris/debrisAtlas.glsl.h"
#include "debris/debrisComposite.glsl.h"
#include "debris/debrisUpdate.glsl.h"
#include "ffgl/ScopedBindings.h"
#include "gl/fullscreen.glsl.h"

namespace vex {

namespace {

constexpr float kMinAmount = 0.001f;
constexpr int kSeedPeriod = 9973;
constexpr float kParticleTimeWrap = 4096.0f;

const char* Pick(const std::string& override, const char* builtIn) {
  return override.empty() ? builtIn : override.c_str();
}

}  // namespace

bool DebrisStep::Wanted(int material, float amount) { return material != kMaterialNone && amount > kMinAmount; }

float DebrisStep::Seed(int64_t frameCounter) {
  int64_t n = frameCounter % kSeedPeriod;
  if (n < 0) n += kSeedPeriod;
  return static_cast<float>(n) * 0.61803f + 1.0f;
}

float DebrisStep::Aspect(int width, int height) {
  if (height < 1) return 1.7778f;
  return static_cast<float>(width) / static_cast<float>(height);
}

bool DebrisStep::ProgramsReady() const { return update_.IsReady() && atlas_.IsReady() && composite_.IsReady(); }

bool DebrisStep::CompilePrograms() {
  const char* vs = glsl::fullscreen;
  if (update_.Compile(vs, Pick(sources_.update, glsl::debrisUpdate)) &&
      composite_.Compile(vs, Pick(sources_.composite, glsl::debrisComposite)) &&
      atlas_.Compile(vs, Pick(sources_.atlas, glsl::debrisAtlas))) {
    return true;
  }
  ReleasePrograms();
  return false;
}

void DebrisStep::ReleasePrograms() {
  update_.FreeGLResources();
  atlas_.FreeGLResources();
  composite_.FreeGLResources();
}

bool DebrisStep::StateExists() const {
  for (const auto& set : state_)
    for (const RenderTarget& t : set)
      if (!t.Exists()) return false;
  return atlasTarget_[0].Exists() && atlasTarget_[1].Exists();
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
    if (!atlasTarget_[set].Create(kAtlasWidth, kAtlasHeight, GL_RGBA8)) {
      ReleaseState();
      return false;
    }
  }
  // Cleared state means every piece is free.
  for (auto& set : state_)
    for (RenderTarget& t : set) t.Clear();
  atlasTarget_[0].Clear();
  atlasTarget_[1].Clear();
  return true;
}

void DebrisStep::ReleaseState() {
  for (auto& set : state_)
    for (RenderTarget& t : set) t.Release();
  atlasTarget_[0].Release();
  atlasTarget_[1].Release();
}

bool DebrisStep::Prepare(int width, int height) {
  ready_ = false;
  if (width <= 0 || height <= 0) return false;
  if (!ProgramsReady()) {
    if (failed_) return false;
    if (!CompilePrograms()) {
      failed_ = true;
      return false;
    }
  }
  if (!TargetPool::Acquire(effect_, width, height)) return false;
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

  particleTime_ = std::fmod(particleTime_ + in.stepTime, kParticleTimeWrap);
  ++frameCounter_;
  const float seed = Seed(frameCounter_);
  const Material& mat = MaterialFor(in.material, in.defaultMaterial);
  const float aspect = Aspect(in.renderWidth, in.renderHeight);

  RunUpdate(in, mat, aspect, seed, quad);
  RunAtlas(aspect, quad);
  currentSet_ = 1 - currentSet_;
  RunComposite(in, mat, aspect, quad);
}

void DebrisStep::RunUpdate(const DebrisInputs& in, const Material& mat, float aspect, float seed,
                           const ffglkit::FullScreenQuad& quad) {
  ffglkit::Shader& p = update_;
  p.SetSamplers({"fxTex", "s0Tex", "s1Tex", "s2Tex", "physTex", "fieldTex", "motionTex", "s3Tex"});
  p.Set("dt", in.stepTime);
  p.Set("amount", in.amount);
  p.Set("inertia", in.inertia);
  p.Set("seed", seed);
  p.Set("aspect", aspect);
  p.Set("useMotion", in.motionTexture != 0 ? 1.0f : 0.0f);
  p.Set("mG", mat.mG);
  p.Set("mTau", mat.mTau);
  p.Set("mInherit", mat.mInherit);
  p.Set("mPop", mat.mPop);
  p.Set("mSpin", mat.mSpin);
  p.Set("mLife", mat.mLife);
  p.Set("mSizeMin", mat.mSizeMin);
  p.Set("mSizeMax", mat.mSizeMax);
  p.Set("mSpawn", mat.mSpawn);
  p.Set("mDrip", mat.mDrip);
  p.Set("mTurb", mat.mTurb);
  p.Set("mSizeBy", mat.mSizeBy);
  p.Set("mRest", mat.mRest);
  p.Set("mFric", mat.mFric);
  p.Set("mCollide", mat.mCollide * in.collide);
  p.Set("mFloor", in.ground);

  const RenderTarget* cur = state_[currentSet_];
  RenderTarget* next = state_[1 - currentSet_];
  ffglkit::ScopedProgram program(p.GetGLID());
  ffglkit::ScopedTextureBinding t0(0, effect_->target.Texture());
  ffglkit::ScopedTextureBinding t1(1, cur[0].Texture());
  ffglkit::ScopedTextureBinding t2(2, cur[1].Texture());
  ffglkit::ScopedTextureBinding t3(3, cur[2].Texture());
  ffglkit::ScopedTextureBinding t4(4, in.physTexture);
  ffglkit::ScopedTextureBinding t5(5, in.fieldTexture);
  // Without a motion pass the program ignores this unit; the mask field keeps it
  // bound to something valid.
  ffglkit::ScopedTextureBinding t6(6, in.motionTexture != 0 ? in.motionTexture : in.fieldTexture);
  ffglkit::ScopedTextureBinding t7(7, cur[3].Texture());
  ffglkit::ScopedViewport viewport(0, 0, kPieces, 1);
  for (int stage = 0; stage < 4; ++stage) {
    ffglkit::ScopedFBOBinding fbo(next[stage].Framebuffer());
    p.Set("stage", static_cast<float>(stage));
    quad.Draw();
  }
}

void DebrisStep::RunAtlas(float aspect, const ffglkit::FullScreenQuad& quad) {
  const int written = 1 - currentSet_;
  ffglkit::Shader& p = atlas_;
  p.SetSamplers({"fxTex", "prevAtlas", "s0Tex", "s2Tex"});
  p.Set("aspect", aspect);

  ffglkit::ScopedProgram program(p.GetGLID());
  ffglkit::ScopedTextureBinding t0(0, effect_->target.Texture());
  ffglkit::ScopedTextureBinding t1(1, atlasTarget_[currentSet_].Texture());
  ffglkit::ScopedTextureBinding t2(2, state_[written][0].Texture());
  ffglkit::ScopedTextureBinding t3(3, state_[written][2].Texture());
  ffglkit::ScopedFBOBinding fbo(atlasTarget_[written].Framebuffer());
  ffglkit::ScopedViewport viewport(0, 0, kAtlasWidth, kAtlasHeight);
  quad.Draw();
}

void DebrisStep::RunComposite(const DebrisInputs& in, const Material& mat, float aspect,
                              const ffglkit::FullScreenQuad& quad) {
  ffglkit::Shader& p = composite_;
  p.SetSamplers({"fxTex", "atlasTex", "s0Tex", "s1Tex", "s2Tex", "s3Tex"});
  p.Set("aspect", aspect);
  p.Set("ptime", particleTime_);
  p.Set("lastDt", in.stepTime);
  p.Set("mLife", mat.mLife);
  p.Set("mStretch", mat.mStretch);
  p.Set("mExpand", mat.mExpand);
  p.Set("mTwinkle", mat.mTwinkle);
  p.Set("mAdditive", mat.mAdditive);
  p.Set("mQuant", mat.mQuant);
  p.Set("mFlutA", mat.mFlutA);
  p.Set("mFlutW", mat.mFlutW);
  p.Set("mShape", static_cast<int>(mat.mShape));

  const RenderTarget* cur = state_[currentSet_];
  ffglkit::ScopedProgram program(p.GetGLID());
  ffglkit::ScopedTextureBinding t0(0, effect_->target.Texture());
  ffglkit::ScopedTextureBinding t1(1, atlasTarget_[currentSet_].Texture());
  ffglkit::ScopedTextureBinding t2(2, cur[0].Texture());
  ffglkit::ScopedTextureBinding t3(3, cur[1].Texture());
  ffglkit::ScopedTextureBinding t4(4, cur[2].Texture());
  ffglkit::ScopedTextureBinding t5(5, cur[3].Texture());
  // Into whatever framebuffer is bound (the host's), over the frame's viewport.
  ffglkit::ScopedViewport viewport(in.frameViewport[0], in.frameViewport[1], in.frameViewport[2],
                                   in.frameViewport[3]);
  quad.Draw();
}

void DebrisStep::Release() {
  ReleasePrograms();
  ReleaseState();
  if (effect_) TargetPool::Release(effect_);
  effect_ = nullptr;
  failed_ = false;
  ready_ = false;
  preparedWidth_ = 0;
  preparedHeight_ = 0;
}

}  // namespace vex
