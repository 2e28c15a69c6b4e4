// The physics step as the pipeline draws it (the flow inputs, then one draw into
// both pairs) and as it was drawn before (two draws of the reference program, one
// per pair), for tests of the step and for comparing the two.
#pragma once

#include <string>
#include <vector>

#include "framework/FXPipelineState.h"
#include "framework/FrameSizes.h"
#include "framework/shaders/flowInputs.glsl.h"
#include "framework/shaders/physics.glsl.h"
#include "framework/shaders/spreadSource.glsl.h"
#include "tests/gl/passes/PassHarness.h"
#include "tests/gl/passes/fixtures/physicsFilteredFlow.glsl.h"
#include "tests/gl/passes/fixtures/physicsTwoDraw.glsl.h"
#include "tests/gl/passes/fixtures/physicsTwoReadSpread.glsl.h"

namespace vextest {

// The previous frame's copies, this frame's mask field and the step's uniforms.
struct PhysicsInputs {
  GLuint field = 0;   // mask field
  GLuint phys = 0;    // previous physics pair copy
  GLuint spring = 0;  // previous spring pair copy
  float dt = 1.0f / 60.0f;
  float warm = 1.0f;
  float inertia = 1.0f;
};

class PhysicsStepTest : public PassTest {
 protected:
  // The look's unit in texels of the field. 1 on every frame 480 or more pixels along
  // its long side; below that the field has a texel per pixel, coarser than the
  // look's unit, and the step is the program's off-grid variant.
  void SetLookPerGrid(float ratio) { lookPerGrid_ = ratio; }
  // Off the grid, the step whose window lies within `reach` texels of its centre
  // (thumbnails and small previews), as the pipeline compiles it where the plan
  // says so; 0: the four-texel taps.
  void SetNearWindow(int reach) { nearWindow_ = reach; }

  // The step's program for the current look unit, as the pipeline chooses it.
  GLuint StepProgram() { return ProgramForLookUnit(vex::glsl::physics); }

  // A physics text compiled as the pipeline would for the current look unit.
  GLuint ProgramForLookUnit(const char* text) {
    if (lookPerGrid_ == 1.0f) return Program(text);
    return Program((nearWindow_ > 0 ? vex::NearWindowText(text, nearWindow_) : vex::OffGridText(text)).c_str());
  }

  // The step's uniforms on a field of width x height; the two-draw program, older
  // than fields coarser than the look, has no grid texel.
  std::vector<PassUniform> StepUniforms(const PhysicsInputs& in, int width, int height, bool grid = true) const {
    const float texel[2] = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
    std::vector<PassUniform> uniforms = {{"fieldTexel", {lookPerGrid_ * texel[0], lookPerGrid_ * texel[1]}},
                                         {"stepTime", {in.dt}},
                                         {"warm", {in.warm}},
                                         {"inertia", {in.inertia}}};
    if (grid) uniforms.push_back({"gridTexel", {texel[0], texel[1]}});
    return uniforms;
  }

  // The flow inputs of a field of width x height, into a target `margin` texels
  // larger on every side.
  void FlowInputs(const PhysicsInputs& in, const Target& flow, int margin = vex::kFlowMargin) {
    Run(Program(vex::glsl::flowInputs), flow, {{"fieldTex", in.field}, {"physVTex", in.spring}},
        {{"margin", {static_cast<float>(margin)}}});
  }

  // The pipeline's step: the neighbour spread's texture and the flow inputs, then
  // one draw with the spring pair at location 0 and the physics pair at location 1.
  void OneDrawStep(const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys,
                   int margin = vex::kFlowMargin) {
    const Target& spread = NewTarget(spring.width, spring.height, GL_RGBA16F);
    Run(Program(vex::glsl::spreadSource), spread, {{"fieldTex", in.field}, {"physTex", in.phys}}, {});
    FlowInputs(in, flow, margin);
    Run(StepProgram(), Outputs({&spring, &phys}), spring.width, spring.height,
        {{"fieldTex", in.field},
         {"physTex", in.phys},
         {"physVTex", in.spring},
         {"flowTex", flow.texture},
         {"spreadTex", spread.texture}},
        StepUniforms(in, spring.width, spring.height));
  }

  // The step as it was drawn before the spread read its packed texture: each tap
  // reads the field and the previous physics.
  void TwoReadSpreadStep(const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
    FlowInputs(in, flow);
    Run(ProgramForLookUnit(vextest::glsl::physicsTwoReadSpread), Outputs({&spring, &phys}), spring.width,
        spring.height,
        {{"fieldTex", in.field}, {"physTex", in.phys}, {"physVTex", in.spring}, {"flowTex", flow.texture}},
        StepUniforms(in, spring.width, spring.height));
  }

  // The same with a new 16-bit flow target of the pipeline's margin.
  void OneDrawStep(const PhysicsInputs& in, const Target& spring, const Target& phys) {
    const int m = vex::kFlowMargin;
    OneDrawStep(in, NewTarget(spring.width + 2 * m, spring.height + 2 * m, GL_RGBA16F), spring, phys);
  }

  // The one-draw step as it read its flow inputs before, through the sampler's
  // bilinear filtering.
  void FilteredFlowStep(const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
    FlowInputs(in, flow);
    Run(Program(vextest::glsl::physicsFilteredFlow), Outputs({&spring, &phys}), spring.width, spring.height,
        {{"fieldTex", in.field}, {"physTex", in.phys}, {"physVTex", in.spring}, {"flowTex", flow.texture}},
        StepUniforms(in, spring.width, spring.height));
  }

  // The reference: stage 0 into the spring copy, stage 1 into the physics copy.
  void TwoDrawStep(const PhysicsInputs& in, const Target& spring, const Target& phys) {
    GLuint program = Program(vextest::glsl::physicsTwoDraw);
    for (const Target* out : {&spring, &phys}) {
      std::vector<PassUniform> uniforms = StepUniforms(in, out->width, out->height, false);
      uniforms.push_back({"stage", {out == &spring ? 0.0f : 1.0f}});
      Run(program, *out, {{"fieldTex", in.field}, {"physTex", in.phys}, {"physVTex", in.spring}}, uniforms);
    }
  }

 private:
  float lookPerGrid_ = 1.0f;
  int nearWindow_ = 0;
};

}  // namespace vextest
