// The main program's frame values, one std140 block (gl/UniformBlock.h says how a
// block struct is written), filled by the plan (MainPlan::uniforms) and uploaded by
// the main pass in one call. The GLSL side is shaders/pieces/mainUniforms.glsl, which
// both stages of the main program declare: the vertex stage reads maxUV, the
// fragment stage the rest. Plain C++: the plan includes no GL header.
//
// The effect's parameters and the kit's clock values (time, deltaTime, frame, bpm,
// phase) are not here: the kit writes those by name, as a host and an effect's text
// know them. resolution is here because the main pass draws at a size of its own
// (the render's, offscreen) that the kit's host-sized value would misstate.
#pragma once

#include <array>
#include <cstddef>

#include "gl/UniformBlock.h"

namespace vex {

struct MainUniforms {
  static constexpr const char* kBlock = "MainUniforms";
  // The picture's texel centres in the input: min uv (xy), max uv (zw).
  alignas(16) float inputRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  alignas(8) float maxUV[2] = {1.0f, 1.0f};       // visible part of the input texture
  alignas(8) float fieldTexel[2] = {0.0f, 0.0f};  // the look's unit, one texel of its field, in uv
  alignas(8) float resolution[2] = {1.0f, 1.0f};  // the size drawn at, in pixels
  float beatClock = 0.0f;                         // host bars elapsed, fractional
  // 1 when the displacement was low-passed per field texel (large renders), 0 when the
  // program reads it through its own disc; -1 (unused) without the generic inertia.
  float fxInertiaPre = -1.0f;
  float fxInertiaReach = 0.0f;  // 1 when the inertia reach ran this frame
  float fxInertiaDisc = 0.0f;   // 1 when the disc pass drew each pixel's inertia disc
  // The pixel of the disc pass's target at gl_FragCoord (0, 0): the host's viewport
  // origin when the main pass draws straight into the host's framebuffer.
  alignas(8) float fxDiscOrigin[2] = {0.0f, 0.0f};
  static constexpr auto Fields() {
    return std::array{ffglkit::UniformField{"inputRect", offsetof(MainUniforms, inputRect)},
                      ffglkit::UniformField{"maxUV", offsetof(MainUniforms, maxUV)},
                      ffglkit::UniformField{"fieldTexel", offsetof(MainUniforms, fieldTexel)},
                      ffglkit::UniformField{"resolution", offsetof(MainUniforms, resolution)},
                      ffglkit::UniformField{"beatClock", offsetof(MainUniforms, beatClock)},
                      ffglkit::UniformField{"fxInertiaPre", offsetof(MainUniforms, fxInertiaPre)},
                      ffglkit::UniformField{"fxInertiaReach", offsetof(MainUniforms, fxInertiaReach)},
                      ffglkit::UniformField{"fxInertiaDisc", offsetof(MainUniforms, fxInertiaDisc)},
                      ffglkit::UniformField{"fxDiscOrigin", offsetof(MainUniforms, fxDiscOrigin)}};
  }
};
static_assert(offsetof(MainUniforms, maxUV) == 16 && offsetof(MainUniforms, fieldTexel) == 24 &&
              offsetof(MainUniforms, resolution) == 32 && offsetof(MainUniforms, beatClock) == 40 &&
              offsetof(MainUniforms, fxInertiaPre) == 44 && offsetof(MainUniforms, fxInertiaReach) == 48 &&
              offsetof(MainUniforms, fxInertiaDisc) == 52 && offsetof(MainUniforms, fxDiscOrigin) == 56);
static_assert(sizeof(MainUniforms) == 64 && ffglkit::kIsStd140Sized<MainUniforms>);

}  // namespace vex
