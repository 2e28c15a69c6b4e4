// Everything the frame pipeline keeps from one frame to the next: the analysis
// targets, their current indices and warm-up counters, the framework programs with
// their sticky failure flags, the pooled targets and the stored sizes.
#pragma once

#include "ffgl/Shader.h"
#include "framework/RenderTarget.h"
#include "framework/TargetPool.h"

namespace vex {

struct FXPipelineState {
  // Filled in by the frame pipeline.
};

}  // namespace vex
