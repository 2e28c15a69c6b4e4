// FXBase construction: the frame clock, the framework's standard parameters, their
// display names and the composition of the main program. Everything here runs
// without a GL context, also for the kit's query-only instance.
#include "framework/FXBase.h"

#include <algorithm>
#include <utility>

#include "framework/Composition.h"

namespace vex {

// The clock starts now, so a rendering instance's `time` counts from its creation
// by the host. One input is set by ffglqs::Effect.
FXBase::FXBase() : clock_(WallClockNs()) {}

// GL objects are released in Clean only: the destructor may run without the
// instance's context current.
FXBase::~FXBase() = default;

void FXBase::AddRange(const std::string& name, float defaultValue, float min, float max) {
  AddParam(ffglqs::ParamRange::Create(name, defaultValue, ffgl::RangeStruct{min, max}));
}

void FXBase::AddOption(const std::string& name, std::vector<std::string> labels, int defaultIndex) {
  AddParam(ffglqs::ParamOption::Create(name, std::move(labels), defaultIndex));
}

float FXBase::ReadParam(const char* name, float fallback) const {
  const auto param = GetParam(name);
  return param ? param->GetValue() : fallback;
}

void FXBase::SetupEffect(const std::string& effectText, int make3D, int defaultMaterial, int defaultsVariant) {
  defaultMaterial_ = std::clamp(defaultMaterial, 0, 9);

  // An effect with its own Motion_Sens handles motion itself: no motion group, no
  // motion pass, no reveal in the wrapper.
  if (!HasParam("Motion_Sens")) {
    AddOption("Motion_Mode", {"No Motion", "Motion"}, 0);
    AddRange("Motion", 1.0f, 0.0f, 1.0f);
    AddRange("Motion_Sens", 0.6f, 0.0f, 1.0f);
    AddRange("Motion_Decay", 0.92f, 0.0f, 0.99f);
    motionReveal_ = true;
    motionPassEnabled_ = true;
  }

  // Judged on the text as written, before any rewriting.
  genericInertia_ = WantsGenericInertia(effectText);

  make3D_ = make3D != 0;
  if (make3D_) AddRange("Studio_3D", 0.0f, 0.0f, 1.0f);

  AddRange("Debris", 0.35f, 0.0f, 1.0f);
  AddRange("Collide", 1.0f, 0.0f, 1.0f);
  AddRange("Ground", 1.0f, 0.0f, 1.0f);
  AddOption("Material",
            {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light", "Sparks",
             "Sand Dust", "Digital"},
            0);
  AddRange("Edge_Smooth", 0.8f, 0.0f, 1.0f);
  AddRange("Inertia", 1.0f, 0.0f, 2.0f);
  AddOption("Scope", {"Full Frame", "Person"}, defaultsVariant == 2 ? 0 : 1);
  AddOption("Mask_Source", {"Alpha (Mattebloom)", "Luma Key"}, defaultsVariant == 1 ? 1 : 0);
  AddRange("Luma_Key", 0.12f, 0.0f, 1.0f);
  AddOption("Render_Scale", {"Auto", "Full", "75%", "50%"}, 0);

  // Names double as GLSL identifiers, so hosts get a readable form; no change
  // notice, since the host has not seen the parameters yet.
  for (const auto& param : GetParams()) {
    std::string display = param->GetName();
    std::replace(display.begin(), display.end(), '_', ' ');
    SetParamDisplayName(param->GetName(), display, /*raiseEvent*/ false);
  }

  CompositionSettings settings;
  settings.genericInertia = genericInertia_;
  settings.make3D = make3D_;
  settings.motionReveal = motionReveal_;
  SetFragmentShader(ComposeMainCode(effectText, settings));
}

void FXBase::AdvanceClock() {
  clock_.Advance(WallClockNs(), DemoClockEnabled());
  // The kit writes the standard uniforms from its own fields.
  time_ = clock_.time();
  deltaTime_ = clock_.deltaTime();
  frame_ = clock_.frame();
}

void FXBase::SetTime(double seconds) {
  // The clock drops values it cannot use; the kit keeps the same host time.
  clock_.SetHostTime(seconds);
  CFFGLPlugin::SetTime(clock_.hostTime());
}

void FXBase::SetBeatInfo(float bpm, float barPhase) {
  clock_.SetBeat(bpm, barPhase);
  CFFGLPlugin::SetBeatInfo(clock_.bpm(), clock_.phase());
}

}  // namespace vex
