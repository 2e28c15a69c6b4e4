// FXBase construction: the frame clock, the framework's standard parameters, their
// display names and the composition of the main program. Everything here runs
// without a GL context, also for the kit's query-only instance.
#include "framework/FXBase.h"

#include <algorithm>
#include <utility>

#include "framework/Composition.h"
#include "framework/FramePasses.h"
#include "framework/MainPassUnits.h"
#include "framework/ParamGroups.h"

namespace vex {

// The clock starts now, so a rendering instance's `time` counts from its creation
// by the host. One input is set by ffglqs::Effect.
FXBase::FXBase() : FXBase(FrameworkEnv::System()) {}

FXBase::FXBase(FrameworkEnv env)
    : clock_(MonotonicNs()),
      state_(env),
      debris_(env.programTexts),
      passTimer_(env.passTimer != nullptr ? *env.passTimer : ProcessPassTimer()) {}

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

void FXBase::SetupEffect(const std::string& effectText, const EffectSetup& setup) {
  traits_.autoMaterial = MaterialRowOf(setup.autoMaterial);

  // An effect with its own Motion_Sens handles motion itself: no motion group, no
  // motion pass, no reveal in the wrapper.
  const bool motionGroup = !HasParam("Motion_Sens");
  traits_.motionReveal = motionGroup;
  traits_.motionPass = motionGroup;
  // Judged on the text as written, before any rewriting.
  traits_.genericInertia = WantsGenericInertia(effectText);
  traits_.make3D = setup.studio3D;
  const size_t effectParams = GetParams().size();
  params_.Declare(*this, setup, motionGroup);

  // Names double as GLSL identifiers, so hosts get a readable form; no change
  // notice, since the host has not seen the parameters yet.
  for (const auto& param : GetParams()) {
    std::string display = param->GetName();
    std::replace(display.begin(), display.end(), '_', ' ');
    SetParamDisplayName(param->GetName(), display, /*raiseEvent*/ false);
  }
  // The effect's own parameters form one section; the framework's go to the
  // sections of the stages they steer.
  const auto& params = GetParams();
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string& name = params[i]->GetName();
    SetParamGroup(name, i < effectParams ? setup.effectGroup : FrameworkParamGroup(name));
  }

  CompositionSettings settings;
  settings.genericInertia = traits_.genericInertia;
  settings.make3D = traits_.make3D;
  settings.motionReveal = traits_.motionReveal;
  SetFragmentShader(ComposeMainCode(effectText, settings));
  // Lean program 1 leaves out the studio light and the reveal; lean program 2 the
  // effect's volume as well, for the frames where it is off too (the default look).
  CompositionSettings lean = settings;
  lean.make3D = false;
  lean.motionReveal = false;
  CompositionSettings bare = lean;
  bare.volume = false;
  std::vector<std::string> leanBodies;
  leanBodies.push_back(settings.make3D || settings.motionReveal ? ComposeMainCode(effectText, lean) : "");
  leanBodies.push_back(setup.volumeParam.empty() ? "" : ComposeMainCode(effectText, bare));
  SetLeanFragmentShaders(std::move(leanBodies));
}

std::string FXBase::MainVertexSource() { return MainVertexText(); }

ffglkit::ProgramInterface FXBase::MainProgramInterface() const {
  ffglkit::ProgramInterface expected = ffglkit::ProgramInterface::Of<MainUniforms>({});
  // The effect's parameters and the kit's clock values stay plain uniforms.
  expected.complete = false;
  for (const MainSamplerUnit& u : kMainSamplerUnits) expected.Sampler(u.sampler, u.unit, /*mayBeUnused*/ true);
  return expected;
}

void FXBase::AdvanceClock() {
  clock_.Advance(MonotonicNs(), DemoClockEnabled());
  // The kit writes the standard uniforms from its own fields.
  time_ = clock_.time();
  deltaTime_ = clock_.deltaTime();
  frame_ = clock_.frame();
}

void FXBase::SetTime(double seconds) {
  // The clock drops values it cannot use; the kit keeps the same host time, as sent.
  clock_.SetHostTime(seconds);
  CFFGLPlugin::SetTime(clock_.hostTime());
}

void FXBase::SetBeatInfo(float bpm, float barPhase) {
  clock_.SetBeat(bpm, barPhase);
  CFFGLPlugin::SetBeatInfo(clock_.bpm(), clock_.phase());
}

}  // namespace vex
