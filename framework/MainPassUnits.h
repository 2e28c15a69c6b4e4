// The texture unit of each sampler of the effect's main program: the one table the
// framework header's sampler declarations are generated from (Composition.cpp), the
// main program is checked against at link (FXBase::MainProgramInterface) and the main
// pass binds from. The input is declared by the kit's effect preamble, which every
// kit effect reads; the framework only gives it its unit.
#pragma once

#include <cstddef>

namespace vex {

enum class MainSampler {
  kInput,
  kMaskField,
  kMotionField,
  kPhysField,
  kRevealField,
  kInertiaField,
  kInertiaDisc,
  kCount
};

struct MainSamplerUnit {
  const char* sampler;
  int unit;
  bool declaredByKit = false;
};

constexpr MainSamplerUnit kMainSamplerUnits[] = {
    {"inputTexture", 0, true},    // the input, or its stabilised copy
    {"maskField", 1},             // the smoothed mask field
    {"motionField", 3},           // the motion field (effects with the motion pass)
    {"physField", 5},             // body velocity and spring displacement
    {"revealField", 6},           // the motion history behind the reveal
    {"inertiaField", 15},         // the low-passed displacement of large renders
    {"inertiaDisc", 12},          // rg: each pixel's inertia disc, drawn by the disc pass
};
static_assert(sizeof(kMainSamplerUnits) / sizeof(kMainSamplerUnits[0]) == static_cast<size_t>(MainSampler::kCount),
              "one unit per main sampler");

}  // namespace vex
