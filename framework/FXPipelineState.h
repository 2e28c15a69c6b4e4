// Everything the frame pipeline keeps from one frame to the next: the analysis
// targets, their current indices and warm-up counters, the framework programs with
// their sticky failure flags, the pooled targets and the stored sizes.
#pragma once

#include <string>

#include "ffgl/Shader.h"
#include "framework/FrameSizes.h"
#include "gl/RenderTarget.h"
#include "gl/TargetPool.h"

namespace vex {

// Where the main pass drew in a frame.
enum class OutputRoute { kNone, kDirect, kScaled, kDebris };

// What the last frame did: which passes ran and with which pipeline-computed
// values. Kept for diagnostics and tests; nothing reads it back.
struct FrameRecord {
  bool stabilise = false;       // pass 1
  bool history = false;         // pass 2
  bool mask = false;            // passes 3-6
  bool motion = false;          // pass 7
  bool physics = false;         // passes 8-9
  bool inertiaLowPass = false;  // pass 10
  bool main = false;            // pass 11
  bool copy = false;            // pass 12
  bool debris = false;          // the debris step
  OutputRoute route = OutputRoute::kNone;

  // The `warm` each pass received (-1 when the pass did not run).
  float stabiliseWarm = -1.0f;
  float historyWarm = -1.0f;
  float fieldWarm = -1.0f;
  float motionWarm = -1.0f;
  float physicsWarm = -1.0f;

  float stabiliseAmin = -1.0f;
  float fieldAmin = -1.0f;
  float maskMode = 0.0f;
  float stepTime = 0.0f;        // the step time passes 8/9 used
  float beatClock = 0.0f;
  float renderScale = 1.0f;
  bool largeRender = false;
  float fxInertiaPre = -1.0f;   // -1 when not set (no generic inertia)
  FrameSize field;
  FrameSize render;
  FrameSize stabilisation;      // 0x0 when the stage did not run
  FrameSize target;             // size of the target the main pass drew into
  GLuint pipelineInput = 0;     // the texture the mask, motion and main passes read
};

// Stand-in fragment texts that replace a program's own, so that tests can make a
// compile fail on purpose. Empty means the built-in text.
struct FragmentOverrides {
  std::string copy;
  std::string history;
  std::string inertia;
};

struct FXPipelineState {
  // ---- field-resolution set (480 x field height, RGBA16F) ----
  FrameSize storedField;        // 0x0 forces creation in the next frame
  RenderTarget maskWork;
  RenderTarget maskBlur;
  TargetPair maskField;
  TargetPair motionField;
  TargetPair physics;           // physics and spring flip together: one index
  TargetPair spring;
  RenderTarget inertia;

  // ---- stabilisation stage (stabilisation size, RGBA8) ----
  FrameSize storedStabilisation;
  TargetPair stabilised;
  TargetPair history;
  bool stabilisationActive = false;
  bool historyActive = false;

  // ---- warm-up counters: `warm` is 1.0 only at 0 ----
  int stabiliseWarmup = 2;
  int historyWarmup = 2;
  int fieldWarmup = 2;
  int motionWarmup = 0;
  int physicsWarmup = 0;

  // ---- scaled route ----
  PoolHolder scaled = nullptr;
  FrameSize storedScaled;

  // ---- framework programs ----
  ffglkit::Shader maskProgram;
  ffglkit::Shader blurProgram;
  ffglkit::Shader motionProgram;
  ffglkit::Shader physicsProgram;
  ffglkit::Shader inputStabiliseProgram;
  ffglkit::Shader fieldStabiliseProgram;
  ffglkit::Shader inertiaProgram;  // kInertiaFS
  ffglkit::Shader historyProgram;  // compiled in the first frame that wants it
  ffglkit::Shader copyProgram;     // compiled in the first frame that scales
  bool historyFailed = false;      // sticky until Clean
  bool copyFailed = false;         // sticky until Clean
  int historyCompileAttempts = 0;
  int copyCompileAttempts = 0;

  FragmentOverrides overrides;
  // Tests only: the field set's creation with this number (0 the mask work target,
  // counting in creation order) fails, as a driver out of memory would; -1 never.
  int failFieldCreation = -1;
  FrameRecord last;

  // Makes sure the field-resolution set exists at 480 x fieldHeight. True when it
  // does; *created tells whether it was (re)created just now, which restarts every
  // analysis history. On failure the stored size is left alone and no target of the
  // set survives, so the next frame tries again from scratch.
  bool EnsureFieldSet(int fieldHeight, bool motionPass, bool genericInertia, bool* created);
  // Releases every target of the field-resolution set; the stored size stays.
  void ReleaseFieldSet();
  // Releases every framework target the state owns (not the pooled one) and zeroes
  // the stored sizes.
  void ReleaseTargets();
  // Releases every framework program.
  void ReleasePrograms();
};

// A pass's `warm` uniform and the count-down after it.
inline float WarmValue(int counter) { return counter == 0 ? 1.0f : 0.0f; }
inline void CountDown(int& counter) {
  if (counter > 0) --counter;
}

}  // namespace vex
