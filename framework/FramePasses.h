// The frame's passes as one ordered table: each row has the pass's name, the plan's
// decision whether it runs this frame, and how it runs. The name is everything a
// pass is known by outside the code: the pass timer's span, the column of
// `vexhost --bench` and of scripts/bench's table, and the debug group a GPU capture
// tool shows around the pass.
//
//   pass       runs when                       file
//   stabilise  the key is smoothed (Person)    AnalysisPasses.cpp
//   history    the motion reveal is on         AnalysisPasses.cpp
//   mask       every frame                     AnalysisPasses.cpp
//   motion     the effect has the motion pass  AnalysisPasses.cpp
//   physics    every frame                     AnalysisPasses.cpp
//   inertia    large renders with inertia      AnalysisPasses.cpp
//   reach      smaller renders with inertia    AnalysisPasses.cpp
//   disc       the reach ran and its target    AnalysisPasses.cpp
//   main       every frame (main or lean)      OutputPasses.cpp
//   scale      the scaled route                OutputPasses.cpp
//   debris     the debris route                OutputPasses.cpp, debris/DebrisStep.cpp
#pragma once

#include <glad/gl.h>

#include <array>
#include <string>
#include <vector>

#include "framework/FramePlan.h"

namespace ffglkit {
class Shader;
class FullScreenQuad;
}  // namespace ffglkit

namespace vex {

class DebrisStep;
class FXBase;
class PassTimer;
struct FXPipelineState;

// What a frame's passes are carried out with. Each row takes from it only what its
// pass reads and writes, when the pass runs (so a pass sees what the passes before
// it left, e.g. the stabilised copy the stabilisation just drew).
struct PassFrame {
  const FramePlan& plan;
  FXPipelineState& state;
  DebrisStep& debris;
  ffglkit::Shader& mainProgram;  // the main or the lean one, as the plan chose
  const ffglkit::FullScreenQuad& quad;
  GLuint input;    // the host's input texture
  FXBase& effect;  // its hooks after the analysis and around the main draw
};

struct FramePass {
  const char* name;
  bool (*runs)(const FramePlan& plan);
  void (*run)(PassFrame& frame);
};

constexpr int kFramePassCount = 11;
const std::array<FramePass, kFramePassCount>& FramePasses();
std::vector<std::string> FramePassNames();

// The passes the plan decided on, in the table's order, each inside its debug group
// and its timer span.
void RunFramePasses(PassFrame& frame, PassTimer& timer);

// The timer every instance of the process shares, switched by FX_PASS_TIMES, with
// the frame's passes as its spans.
PassTimer& ProcessPassTimer();

}  // namespace vex
