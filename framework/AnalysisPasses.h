// The analysis passes of a frame, each carrying out its part of the plan with only
// what it reads and writes: the stabilisation and motion history at the input's
// size, then the mask field, the motion field, the body's physics and the inertia
// low-pass at the field size. Every pass binds through one PassBindings and leaves
// the GL state as it found it.
#pragma once

#include <glad/gl.h>

#include "framework/FramePlan.h"
#include "gl/FullScreenQuad.h"
#include "gl/MultiTargetFramebuffer.h"
#include "gl/RenderTarget.h"
#include "gl/Shader.h"

namespace vex {

// The input blended with the previous stabilised frame into the pair's other copy.
struct StabiliseIO {
  ffglkit::Shader& program;
  GLuint input;
  TargetPair& stabilised;
};
void RunStabilisation(const StabilisePlan& plan, const StabiliseIO& io, const ffglkit::FullScreenQuad& quad);

// The two newest stabilised frames compared into the history's other copy.
struct HistoryIO {
  ffglkit::Shader& program;
  GLuint newest;
  GLuint previous;
  TargetPair& history;
};
void RunMotionHistory(const HistoryPlan& plan, const HistoryIO& io, const ffglkit::FullScreenQuad& quad);

// Extraction into the work target, a separable blur through the blur target and
// back, then the temporal smoothing into the mask field's other copy. The blur's
// radii are the look's: on the grid (FieldPlan::onGrid) its taps fall on texel
// centres and are fetched, else `blur` is the variant that filters them.
struct MaskFieldIO {
  ffglkit::Shader& extract;
  ffglkit::Shader& blur;
  ffglkit::Shader& smooth;
  GLuint source;
  RenderTarget& work;
  RenderTarget& blurred;
  TargetPair& field;
};
void RunMaskField(const FieldPlan& plan, const MaskFieldIO& io, const ffglkit::FullScreenQuad& quad);

struct MotionFieldIO {
  ffglkit::Shader& program;
  GLuint source;
  TargetPair& motion;
};
void RunMotionField(const MotionPlan& plan, const MotionFieldIO& io, const ffglkit::FullScreenQuad& quad);

// The neighbour spread's packed texture and the flow inputs of this frame, their
// reach when the plan runs it, then body
// velocity and spring in one draw into the other copies of both pairs (through the
// framebuffer for the current index), which then flip together. As the blur,
// `program` is the off-grid variant where the window's taps fall between the flow
// inputs' texels.
struct PhysicsIO {
  ffglkit::Shader& flowProgram;
  ffglkit::Shader& program;
  GLuint field;
  RenderTarget& flowInputs;
  ffglkit::Shader* reachProgram;  // both set when the plan runs the flow reach
  RenderTarget* flowReach;
  TargetPair& velocity;
  TargetPair& spring;
  const MultiTargetFramebuffer (&out)[2];
  // With the flow reach, the step is drawn in parts where these are given: the mark
  // program sets the stencil on the texels that need the velocity window, `program`
  // draws those, and the still program (no window) the others. A software rasteriser
  // runs both sides of every branch and every loop at least once, so only the
  // stencil spares it the window's reads where they weigh nothing.
  ffglkit::Shader* markProgram;
  ffglkit::Shader* stillProgram;
  const MultiTargetFramebuffer (&splitOut)[2];
  // The neighbour spread's texture, drawn first from the previous velocity and the field.
  ffglkit::Shader& spreadProgram;
  RenderTarget& spread;
};
void RunPhysics(const PhysicsPlan& plan, const PhysicsIO& io, const ffglkit::FullScreenQuad& quad);

// Large renders low-pass the displacement once per field texel instead of per pixel.
struct InertiaIO {
  ffglkit::Shader& program;
  GLuint physics;
  RenderTarget& inertia;
};
void RunInertiaLowPass(const PhysicsPlan& plan, const InertiaIO& io, const ffglkit::FullScreenQuad& quad);

// Smaller renders: where the inertia disc can read a displacement that shows, the
// largest one within its reach of each cell, along x into `rows` and then along y.
struct InertiaReachIO {
  ffglkit::Shader& program;
  GLuint physics;
  RenderTarget& rows;
  RenderTarget& reach;
};
void RunInertiaReach(const InertiaReachPlan& plan, const InertiaReachIO& io, const ffglkit::FullScreenQuad& quad);

// The disc pass: each pixel's inertia disc, drawn with the main pass's frame values
// at its size. With the mark (the inertia reach ran), the mark program first sets the
// stencil on the pixels the reach does not skip and `program` draws only those; the
// others are zero.
struct InertiaDiscIO {
  ffglkit::Shader& markProgram;
  ffglkit::Shader& program;
  GLuint physics;
  GLuint reach;
  GLuint displacement;
  const MultiTargetFramebuffer& out;
};
void RunInertiaDisc(const InertiaDiscPlan& plan, const MainUniforms& uniforms, const InertiaDiscIO& io,
                    const ffglkit::FullScreenQuad& quad);

}  // namespace vex
