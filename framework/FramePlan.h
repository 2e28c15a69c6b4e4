// The frame as a plan: everything one host frame does, worked out from the
// parameters' values, the clock and the sizes before the first pass draws. No GL
// here; the GL side (FXBase::Render and the pass functions) first makes sure the
// targets and programs of the frame's shape exist, then carries the plan out pass
// by pass. The last plan stays with the pipeline state for diagnostics and tests.
#pragma once

#include <cstdint>

#include "framework/FrameClock.h"
#include "framework/FrameSizes.h"
#include "framework/FrameworkParams.h"
#include "framework/MainUniforms.h"
#include "framework/PassUniforms.h"
#include "framework/Warmup.h"

namespace vex {

// Where the main pass draws: straight to the host, into a smaller target scaled up
// afterwards, or into the effect target the debris step composites. kNone: the
// frame did not run.
enum class OutputRoute { kNone, kDirect, kScaled, kDebris };

// The picture the mask, motion and main passes read.
enum class FrameSource { kInput, kStabilised };

// What SetupEffect decided; fixed for the instance's life.
struct EffectTraits {
  bool motionReveal = false;
  bool motionPass = false;
  bool genericInertia = false;
  bool make3D = false;   // the main program composes the studio light
  int autoMaterial = 0;  // the material row behind "Auto"
};

// The input texture's record as the host sent it.
struct InputRecord {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t hardwareWidth = 0;
  uint32_t hardwareHeight = 0;
};

// What the pipeline carries from one frame to the next besides its targets.
struct PipelineMemory {
  PipelineWarmups warmups;
  bool stabilisationActive = false;
  bool historyActive = false;
};

// Everything a frame is planned from.
struct FrameRequest {
  FrameValues values;
  EffectTraits traits;
  FrameSize hostSize;             // the instance's viewport, at least 1x1
  int frameViewport[4] = {0, 0, 0, 0};  // the viewport bound when the frame came in
  InputRecord input;
  FrameClock clock;               // as the frame finds it
  PipelineMemory memory;
  bool leanProgramReady = false;  // a lean main program is compiled
  bool bareProgramReady = false;  // and the one composed without the volume too
};

// The frame's sizes and the stages it asks for, before any target exists.
struct FrameShape {
  FrameSize field;      // the analysis targets' size
  FrameSize lookField;  // the field the look's sizes are measured in
  float renderScale = 1.0f;
  FrameSize render;
  bool largeRender = false;
  // Smaller renders draw each pixel's inertia disc in the disc pass...
  bool inertiaDiscWanted = false;
  // ...and, above thumbnail size, skip it where it would fade to nothing.
  bool inertiaReachWanted = false;
  FrameSize stabilisation;        // the stage's size when it is wanted
  bool stabilisationWanted = false;
  bool historyWanted = false;  // the motion reveal: the look only where the performer moves
  bool studioWanted = false;   // the studio light
  bool debrisWanted = false;
  bool scaledWanted = false;      // rendered below full scale, so drawn offscreen
};
FrameShape ShapeFrame(const FrameRequest& request);

// What became of one of the frame's resources when the GL side made it ready:
// absent (not there, and not asked for), made this frame, kept from an earlier
// frame, or failed (asked for and could not be had).
enum class ResourceState { kAbsent, kMade, kKept, kFailed };
inline bool Usable(ResourceState s) { return s == ResourceState::kMade || s == ResourceState::kKept; }
// Made or tried: a history kept in it starts over.
inline bool Renewed(ResourceState s) { return s == ResourceState::kMade || s == ResourceState::kFailed; }

// What the GL side could make of the shape before the passes run.
struct FrameResources {
  ResourceState fieldSet = ResourceState::kAbsent;       // made: every history at the field size restarts
  ResourceState stabilisation = ResourceState::kAbsent;  // the stabilised pair, when the stage is wanted
  ResourceState history = ResourceState::kAbsent;        // the motion history's program and pair
  ResourceState inertia = ResourceState::kAbsent;        // the inertia low-pass target
  ResourceState inertiaReach = ResourceState::kAbsent;   // its program and targets at the field's size
  ResourceState flowReach = ResourceState::kAbsent;      // its program and cells at the field's size
  ResourceState inertiaDisc = ResourceState::kAbsent;    // the disc pass's programs and target
  ResourceState debris = ResourceState::kAbsent;         // the debris step, when debris is wanted
  ResourceState scaled = ResourceState::kAbsent;         // the scaled route's target
};

// Each pass's uniforms are its program's block (PassUniforms.h), filled here and
// uploaded as they are; beside them, what the GL side needs to run the pass.

struct StabilisePlan {
  bool run = false;
  FrameSize size;  // 0x0 when the stage does not run
  StabiliseUniforms uniforms;
};

// Compares the two newest stabilised frames into the motion history.
struct HistoryPlan {
  bool run = false;
  HistoryUniforms uniforms;
};

// Mask extraction, its two blur passes and its temporal smoothing: every frame.
struct FieldPlan {
  bool run = false;
  float texel[2] = {0.0f, 0.0f};  // the look's unit: one texel of its field, in uv
  // The look's unit and one texel of the analysis targets (MaskUniforms::gridTexel)
  // are the same (every frame 480 or more pixels along its long side): taps spaced
  // in the look's unit fall on texel centres.
  bool onGrid = true;
  // Off the grid, the reach of the kernel program both blur passes run (each with
  // its weights in its uniforms); 0: the program that filters its taps.
  int blurKernel = 0;
  MaskUniforms mask;
  BlurUniforms blur[2];  // along x, then along y
  FieldSmoothUniforms smooth;
};

struct MotionPlan {
  bool run = false;
  MotionUniforms uniforms;
};

struct PhysicsPlan {
  bool run = false;
  bool onGrid = true;       // the fields' (FieldPlan)
  int nearWindow = 0;       // off the grid, the texels the window lies within (NearWindowReach); 0: farther
  FlowInputUniforms flow;
  PhysicsUniforms uniforms;
  bool flowReach = false;  // the flow reach runs between the flow inputs and the step
  bool lowPass = false;  // large renders low-pass the displacement once here
  InertiaLowPassUniforms inertiaLowPass;
};

// Smaller renders: the largest displacement the inertia disc can read from each cell
// of the field, so the main program skips the disc where it would fade to nothing.
struct InertiaReachPlan {
  bool run = false;
  InertiaReachUniforms passes[2];  // along x, then along y
};

// Smaller renders with the inertia reach: each pixel's inertia disc drawn into a
// target of the main pass's size (the disc pass), only where the reach does not
// skip it, for the main program to read once instead of nine times.
struct InertiaDiscPlan {
  bool run = false;
  bool mark = false;  // the reach ran: the disc is drawn only where it does not skip it
  FrameSize target;   // the main pass's (MainPlan::target)
};

struct MainPlan {
  bool run = false;
  bool lean = false;              // the program composed without the studio light and the reveal
  bool bare = false;              // ...and without the effect's volume (lean is set too)
  FrameSize target;               // the size drawn at
  bool offscreen = false;
  int viewport[4] = {0, 0, 0, 0};  // the host's, when it draws straight to the host
  // The frame values: the input's rect as the fields have it (FieldPlan), the look's
  // unit, the size drawn at (the render offscreen, else the instance's viewport, as
  // the kit has it), the beat clock and the inertia switches.
  MainUniforms uniforms;
  bool bindMotion = false;
  bool bindReveal = false;
  bool bindInertia = false;
  bool bindInertiaDisc = false;  // the disc pass ran (InertiaDiscPlan)
};

// The scaled route's copy up to the host's frame viewport.
struct ScalePlan {
  bool run = false;
  int viewport[4] = {0, 0, 0, 0};
};

struct DebrisPlan {
  bool run = false;
  int material = 0;
  int autoMaterial = 0;
  float amount = 0.0f;
  float inertia = 0.0f;
  float collide = 0.0f;
  float ground = 0.0f;
  float stepTime = 0.0f;
  FrameSize render;
  int viewport[4] = {0, 0, 0, 0};  // the host's frame viewport the composite fills
  bool readMotion = false;         // the instance has a motion field to read
};

struct FramePlan {
  FrameShape shape;
  int frameViewport[4] = {0, 0, 0, 0};
  FrameSource source = FrameSource::kInput;
  StabilisePlan stabilise;
  HistoryPlan history;
  FieldPlan fields;
  MotionPlan motion;
  PhysicsPlan physics;
  InertiaReachPlan reach;
  InertiaDiscPlan disc;
  OutputRoute route = OutputRoute::kNone;
  MainPlan main;
  ScalePlan scale;
  DebrisPlan debris;
  // What the frame leaves behind for the next one.
  FrameClock clock;
  PipelineMemory memory;
};

// The size the main pass draws at: the render offscreen (the scaled and debris
// routes, as far as the resources let the frame take them), else the host's frame
// viewport.
FrameSize MainTargetSize(const FrameRequest& request, const FrameShape& shape, const FrameResources& resources);

// The whole frame. Pure: the same request and resources give the same plan.
FramePlan PlanFrame(const FrameRequest& request, const FrameResources& resources);

// pow(base, 60 * step time): a factor stated per 1/60 s, at any frame rate. A
// negative base (a parameter pushed below its range) counts as 0.
float PerSixtieth(float base, float stepTime);

}  // namespace vex
