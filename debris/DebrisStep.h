// The debris step: 96 pieces simulated in small float state textures, snapshotted
// from the look at birth and composited over or under it into the host's
// framebuffer. Owned by FXBase; its GL objects are released only by Release().
#pragma once

#include <glad/gl.h>

#include <cstdint>
#include <string>
#include <utility>

#include "debris/MaterialTable.h"
#include "debris/TiledComposite.h"
#include "gl/FullScreenQuad.h"
#include "gl/LazyProgram.h"
#include "gl/MultiTargetFramebuffer.h"
#include "gl/ProgramTexts.h"
#include "gl/RenderTarget.h"
#include "gl/TargetPool.h"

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
  // programTexts: where the programs "debrisUpdate", "debrisAtlas", "debrisPoses",
  // "debrisTiles", "debrisComposite" and "debrisCompositeBare" get their fragment text.
  explicit DebrisStep(ffglkit::ProgramTexts programTexts = ffglkit::BuiltInProgramTexts())
      : composite_(programTexts), programTexts_(std::move(programTexts)) {}

  static constexpr int kPieces = 96;
  static constexpr int kAtlasWidth = 384;   // 12 tiles of 32 texels
  static constexpr int kAtlasHeight = 256;  // 8 tiles of 32 texels

  // The update program's seed for a debris frame counter already advanced for the frame.
  static float Seed(int64_t frameCounter);
  // Width / height of the render; a flat default when the height is unusable.
  static float Aspect(int width, int height);

  // Compiles the programs on first use (a failure is sticky until Release), takes
  // the effect target from the shared pool at the render size and creates the
  // state targets once. Whether debris can run this frame.
  bool Prepare(int width, int height);
  // The effect target the main pass draws into; valid after Prepare succeeded.
  RenderTarget* EffectTarget() { return effect_ ? &effect_->target : nullptr; }

  // Particle time, counter and seed, the update pass, the atlas pass, the
  // flip, the tile pass and the composite into the framebuffer bound on entry, at
  // the frame viewport. Does nothing unless the last Prepare succeeded.
  void Run(const DebrisInputs& in, const ffglkit::FullScreenQuad& quad);

  // Everything GL, the pool holder and the failed flag (called from Clean). The set
  // index, the frame counter and the particle time survive.
  void Release();

  bool Failed() const;
  int CurrentSet() const { return currentSet_; }
  int64_t FrameCounter() const { return frameCounter_; }
  float ParticleTime() const { return particleTime_; }
  // The state textures (s0..s3) and the atlas of a set, for inspection.
  const RenderTarget& StateTarget(int set, int index) const { return state_[set & 1][index & 3]; }
  const RenderTarget& AtlasTarget(int set) const { return atlasTarget_[set & 1]; }
  // The per-tile piece sets of the last composite, for inspection.
  const TileSets& Tiles() const { return composite_.Tiles(); }
  // Tests compare the culled composite with one that visits every piece.
  void SetCulling(TiledComposite::Culling culling) { composite_.SetCulling(culling); }

 private:
  bool ProgramsReady() const;
  bool EnsurePrograms();
  bool StateExists() const;
  bool CreateState();
  void ReleaseState();
  void RunUpdate(const DebrisInputs& in, const Material& mat, float aspect, float seed,
                 const ffglkit::FullScreenQuad& quad);
  void RunAtlas(float aspect, const ffglkit::FullScreenQuad& quad);
  void RunComposite(const DebrisInputs& in, const Material& mat, float aspect, const ffglkit::FullScreenQuad& quad);

  bool ready_ = false;  // the last Prepare succeeded
  int currentSet_ = 0;
  int64_t frameCounter_ = 0;
  float particleTime_ = 0.0f;
  int preparedWidth_ = 0;
  int preparedHeight_ = 0;
  PoolHolder effect_ = nullptr;
  ffglkit::LazyProgram update_;
  ffglkit::LazyProgram atlas_;
  TiledComposite composite_;
  RenderTarget state_[2][4];
  MultiTargetFramebuffer stateOut_[2];  // the update's one draw into all four textures of a set
  RenderTarget atlasTarget_[2];
  RenderTarget poses_;  // the composite's per-piece values, rewritten every frame
  ffglkit::ProgramTexts programTexts_;
};

}  // namespace vex
