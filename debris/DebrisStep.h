// The debris step: 96 pieces simulated in small float state textures, snapshotted
// from the look at birth and composited over or under it into the host's
// framebuffer. Owned by FXBase; its GL objects are released only by Release().
#pragma once

#include <GL/glew.h>

#include "framework/RenderTarget.h"
#include "framework/TargetPool.h"
#include "ffgl/FullScreenQuad.h"
#include "ffgl/Shader.h"

namespace vex {

struct DebrisInputs {
  GLuint physTexture = 0;    // current physics field (rg body velocity)
  GLuint fieldTexture = 0;   // current mask field
  GLuint motionTexture = 0;  // current motion field, or 0 when there is no motion pass
  int renderWidth = 0;
  int renderHeight = 0;
  float stepTime = 1.0f / 60.0f;
  int material = 0;          // Material, rounded
  int defaultMaterial = 0;   // the effect's row for "Auto"
  float amount = 0.0f;       // Debris
  float inertia = 1.0f;      // Inertia
  float collide = 1.0f;      // Collide
  float ground = 1.0f;       // Ground
  GLint frameViewport[4] = {0, 0, 0, 0};
};

class DebrisStep {
 public:
  // Material (rounded) not "None" and Debris above 0.001.
  static bool Wanted(int material, float amount);

  // Compiles the programs on first use (a failure is sticky until Release), takes
  // the effect target from the shared pool at the render size and creates the
  // state targets once. Whether debris can run this frame.
  bool Prepare(int width, int height);
  // The effect target the main pass draws into; valid after Prepare succeeded.
  RenderTarget* EffectTarget() { return effect_ ? &effect_->target : nullptr; }

  // Particle time, counter and seed, the four update passes, the atlas pass, the
  // flip and the composite into the framebuffer bound on entry, at the frame viewport.
  void Run(const DebrisInputs& in, const ffglkit::FullScreenQuad& quad);

  // Everything GL, the pool holder and the failed flag (called from Clean).
  void Release();

  bool Failed() const { return failed_; }
  int CurrentSet() const { return currentSet_; }
  int FrameCounter() const { return frameCounter_; }
  float ParticleTime() const { return particleTime_; }

 private:
  bool failed_ = false;
  int currentSet_ = 0;
  int frameCounter_ = 0;
  float particleTime_ = 0.0f;
  int preparedWidth_ = 0;
  int preparedHeight_ = 0;
  PoolHolder effect_ = nullptr;
  ffglkit::Shader update_;
  ffglkit::Shader atlas_;
  ffglkit::Shader composite_;
  RenderTarget state_[2][4];
  RenderTarget atlasTarget_[2];
};

}  // namespace vex
