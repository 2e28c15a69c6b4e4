// The analysis passes of a frame, each carrying out its part of the plan: the
// stabilisation and motion history at the input's size, then the mask field, the
// motion field and the body's physics at the field size. Every pass binds through
// one PassBindings and leaves the GL state as it found it.
#pragma once

#include <glad/gl.h>

#include "ffgl/FullScreenQuad.h"
#include "framework/FXPipelineState.h"
#include "framework/FramePlan.h"

namespace vex {

struct PassContext {
  FXPipelineState& state;
  const FramePlan& plan;
  const ffglkit::FullScreenQuad& quad;
  GLuint input;  // the host's input texture
};

// The texture the mask, motion and main passes read.
GLuint SourceTexture(const PassContext& ctx);

void RunStabilisation(const PassContext& ctx);
void RunMotionHistory(const PassContext& ctx);
void RunMaskField(const PassContext& ctx);
void RunMotionField(const PassContext& ctx);
void RunPhysics(const PassContext& ctx);
void RunInertiaLowPass(const PassContext& ctx);
void RunInertiaReach(const PassContext& ctx);

}  // namespace vex
