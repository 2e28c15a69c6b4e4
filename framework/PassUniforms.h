// The analysis passes' uniforms, one std140 block a program, as the plan fills them
// and the passes upload them (gl/UniformBlock.h says how a block struct is written).
// Each struct's name is its GLSL block's name and its fields are the block's members,
// in the same order; the static_asserts pin the std140 layout, the check at link
// pins the GLSL to it. Plain C++: the plan includes no GL header.
#pragma once

#include <array>
#include <cstddef>

#include "framework/BlurKernel.h"
#include "gl/UniformBlock.h"

namespace vex {

using ffglkit::kIsStd140Sized;
using ffglkit::UniformField;

// inputStabilize.glsl: the input blended with the previous stabilised frame.
struct StabiliseUniforms {
  static constexpr const char* kBlock = "StabiliseUniforms";
  alignas(16) float inputRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // the picture's texel centres in the input
  float amin = -1.0f;
  float warm = -1.0f;
  float inputOnGrid = 0.0f;  // 1 when the input texture has the stage's size
  static constexpr auto Fields() {
    return std::array{UniformField{"inputRect", offsetof(StabiliseUniforms, inputRect)},
                      UniformField{"amin", offsetof(StabiliseUniforms, amin)},
                      UniformField{"warm", offsetof(StabiliseUniforms, warm)},
                      UniformField{"inputOnGrid", offsetof(StabiliseUniforms, inputOnGrid)}};
  }
};
static_assert(offsetof(StabiliseUniforms, amin) == 16 && offsetof(StabiliseUniforms, inputOnGrid) == 24);
static_assert(sizeof(StabiliseUniforms) == 32 && kIsStd140Sized<StabiliseUniforms>);

// motionHistory.glsl: the two newest stabilised frames compared into the history.
struct HistoryUniforms {
  static constexpr const char* kBlock = "HistoryUniforms";
  alignas(16) float texel[2] = {0.0f, 0.0f};  // one texel of the stage's targets
  float threshold = 0.0f;                     // change that counts as motion
  float decay = 0.0f;
  float warm = -1.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"texel", offsetof(HistoryUniforms, texel)},
                      UniformField{"threshold", offsetof(HistoryUniforms, threshold)},
                      UniformField{"decay", offsetof(HistoryUniforms, decay)},
                      UniformField{"warm", offsetof(HistoryUniforms, warm)}};
  }
};
static_assert(offsetof(HistoryUniforms, threshold) == 8 && offsetof(HistoryUniforms, warm) == 16);
static_assert(sizeof(HistoryUniforms) == 32 && kIsStd140Sized<HistoryUniforms>);

// maskField.glsl: the mask extracted from the frame's source.
struct MaskUniforms {
  static constexpr const char* kBlock = "MaskUniforms";
  // The picture's texel centres in the frame's source (the input, or its stabilised
  // copy), for every pass that reads the source.
  alignas(16) float inputRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  alignas(8) float maxUV[2] = {1.0f, 1.0f};      // visible part of the source texture
  alignas(8) float gridTexel[2] = {0.0f, 0.0f};  // one texel of the analysis targets, in uv
  float maskMode = 0.0f;                         // 0 alpha, 1 luma key, 2 everything
  float lumaKey = 0.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"inputRect", offsetof(MaskUniforms, inputRect)},
                      UniformField{"maxUV", offsetof(MaskUniforms, maxUV)},
                      UniformField{"gridTexel", offsetof(MaskUniforms, gridTexel)},
                      UniformField{"maskMode", offsetof(MaskUniforms, maskMode)},
                      UniformField{"lumaKey", offsetof(MaskUniforms, lumaKey)}};
  }
};
static_assert(offsetof(MaskUniforms, maxUV) == 16 && offsetof(MaskUniforms, gridTexel) == 24 &&
              offsetof(MaskUniforms, maskMode) == 32 && offsetof(MaskUniforms, lumaKey) == 36);
static_assert(sizeof(MaskUniforms) == 48 && kIsStd140Sized<MaskUniforms>);

// blur.glsl and inertiaReach.glsl's kin: one of a separable filter's two passes.
struct BlurUniforms {
  static constexpr const char* kBlock = "BlurUniforms";
  alignas(16) float dir[2] = {0.0f, 0.0f};  // one step of the look's unit along the axis, in uv
  float passIndex = 0.0f;
  // The kernel program's weights (BlurKernel.h): texel m along the axis at
  // kernel[m + kBlurKernelMaxReach], soft weight then wide weight; zero elsewhere.
  alignas(16) float kernel[2 * kBlurKernelMaxReach + 1][4] = {};
  static constexpr auto Fields() {
    return std::array{UniformField{"dir", offsetof(BlurUniforms, dir)},
                      UniformField{"passIndex", offsetof(BlurUniforms, passIndex)},
                      UniformField{"kernel", offsetof(BlurUniforms, kernel)}};
  }
};
static_assert(offsetof(BlurUniforms, passIndex) == 8 && offsetof(BlurUniforms, kernel) == 16);
static_assert(sizeof(BlurUniforms) == 16 + 17 * 16 && kIsStd140Sized<BlurUniforms>);

// fieldStabilize.glsl: the blurred mask smoothed over time into the mask field.
struct FieldSmoothUniforms {
  static constexpr const char* kBlock = "FieldSmoothUniforms";
  alignas(16) float amin = -1.0f;  // 1 - smoothing factor; 1 copies the new field
  float warm = -1.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"amin", offsetof(FieldSmoothUniforms, amin)},
                      UniformField{"warm", offsetof(FieldSmoothUniforms, warm)}};
  }
};
static_assert(offsetof(FieldSmoothUniforms, warm) == 4);
static_assert(sizeof(FieldSmoothUniforms) == 16 && kIsStd140Sized<FieldSmoothUniforms>);

// motion.glsl: the motion field.
struct MotionUniforms {
  static constexpr const char* kBlock = "MotionUniforms";
  alignas(16) float inputRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // the mask's (MaskUniforms)
  alignas(8) float maxUV[2] = {1.0f, 1.0f};
  alignas(8) float fieldTexel[2] = {0.0f, 0.0f};  // the look's unit (FieldPlan::texel)
  alignas(8) float gridTexel[2] = {0.0f, 0.0f};
  float sens = 0.0f;
  float decay = 0.0f;
  float warm = -1.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"inputRect", offsetof(MotionUniforms, inputRect)},
                      UniformField{"maxUV", offsetof(MotionUniforms, maxUV)},
                      UniformField{"fieldTexel", offsetof(MotionUniforms, fieldTexel)},
                      UniformField{"gridTexel", offsetof(MotionUniforms, gridTexel)},
                      UniformField{"sens", offsetof(MotionUniforms, sens)},
                      UniformField{"decay", offsetof(MotionUniforms, decay)},
                      UniformField{"warm", offsetof(MotionUniforms, warm)}};
  }
};
static_assert(offsetof(MotionUniforms, maxUV) == 16 && offsetof(MotionUniforms, fieldTexel) == 24 &&
              offsetof(MotionUniforms, gridTexel) == 32 && offsetof(MotionUniforms, sens) == 40 &&
              offsetof(MotionUniforms, warm) == 48);
static_assert(sizeof(MotionUniforms) == 64 && kIsStd140Sized<MotionUniforms>);

// flowInputs.glsl: the physics step's flow inputs, with a margin around the field.
struct FlowInputUniforms {
  static constexpr const char* kBlock = "FlowInputUniforms";
  alignas(16) float margin = 0.0f;  // texels added on every side
  static constexpr auto Fields() { return std::array{UniformField{"margin", offsetof(FlowInputUniforms, margin)}}; }
};
static_assert(sizeof(FlowInputUniforms) == 16 && kIsStd140Sized<FlowInputUniforms>);

// physics.glsl: body velocity and spring in one step.
struct PhysicsUniforms {
  static constexpr const char* kBlock = "PhysicsUniforms";
  alignas(16) float fieldTexel[2] = {0.0f, 0.0f};  // the look's unit (FieldPlan::texel)
  alignas(8) float gridTexel[2] = {0.0f, 0.0f};
  float stepTime = 0.0f;  // seconds
  float warm = -1.0f;
  float inertia = 0.0f;
  float flowReach = 0.0f;  // 1: the flow reach ran this frame and the window may skip by it
  static constexpr auto Fields() {
    return std::array{UniformField{"fieldTexel", offsetof(PhysicsUniforms, fieldTexel)},
                      UniformField{"gridTexel", offsetof(PhysicsUniforms, gridTexel)},
                      UniformField{"stepTime", offsetof(PhysicsUniforms, stepTime)},
                      UniformField{"warm", offsetof(PhysicsUniforms, warm)},
                      UniformField{"inertia", offsetof(PhysicsUniforms, inertia)},
                      UniformField{"flowReach", offsetof(PhysicsUniforms, flowReach)}};
  }
};
static_assert(offsetof(PhysicsUniforms, gridTexel) == 8 && offsetof(PhysicsUniforms, stepTime) == 16 &&
              offsetof(PhysicsUniforms, inertia) == 24 && offsetof(PhysicsUniforms, flowReach) == 28);
static_assert(sizeof(PhysicsUniforms) == 32 && kIsStd140Sized<PhysicsUniforms>);

// inertiaLowPass.glsl: the displacement low-passed once per field texel.
struct InertiaLowPassUniforms {
  static constexpr const char* kBlock = "InertiaLowPassUniforms";
  alignas(16) float aspectYX = 0.0f;  // frame height / width: keeps the disc round on screen
  static constexpr auto Fields() {
    return std::array{UniformField{"aspectYX", offsetof(InertiaLowPassUniforms, aspectYX)}};
  }
};
static_assert(sizeof(InertiaLowPassUniforms) == 16 && kIsStd140Sized<InertiaLowPassUniforms>);

// inertiaReach.glsl: one of the reach's two passes.
struct InertiaReachUniforms {
  static constexpr const char* kBlock = "InertiaReachUniforms";
  alignas(16) float radius[2] = {0.0f, 0.0f};  // the disc's reach beyond a cell, in field texels
  float passIndex = 0.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"radius", offsetof(InertiaReachUniforms, radius)},
                      UniformField{"passIndex", offsetof(InertiaReachUniforms, passIndex)}};
  }
};
static_assert(offsetof(InertiaReachUniforms, passIndex) == 8);
static_assert(sizeof(InertiaReachUniforms) == 16 && kIsStd140Sized<InertiaReachUniforms>);

}  // namespace vex
