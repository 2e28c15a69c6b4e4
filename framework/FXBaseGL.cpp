// FXBase's GL life: Init compiles the framework programs every frame needs, Clean
// releases every program and target the instance owns.
#include "framework/FXBase.h"
#include "gl/TargetPool.h"
#include "shaders/blur.glsl.h"
#include "shaders/fieldStabilize.glsl.h"
#include "gl/fullscreen.glsl.h"
#include "shaders/inertiaLowPass.glsl.h"
#include "shaders/inputStabilize.glsl.h"
#include "shaders/maskField.glsl.h"
#include "shaders/motion.glsl.h"
#include "shaders/physics.glsl.h"

namespace vex {

namespace {
const char* Pick(const std::string& override, const char* builtIn) {
  return override.empty() ? builtIn : override.c_str();
}
}  // namespace

ffgl::FFResult FXBase::Init() {
  FXPipelineState& st = state_;
  const char* vs = glsl::fullscreen;
  // Compiled in the order the frame uses them; the first failure ends Init, and the
  // kit's teardown (which calls Clean) releases whatever did compile.
  bool ok = st.maskProgram.Compile(vs, glsl::maskField) && st.blurProgram.Compile(vs, glsl::blur) &&
            (!motionPassEnabled() || st.motionProgram.Compile(vs, glsl::motion)) &&
            st.physicsProgram.Compile(vs, glsl::physics) &&
            st.inputStabiliseProgram.Compile(vs, glsl::inputStabilize) &&
            st.fieldStabiliseProgram.Compile(vs, glsl::fieldStabilize) &&
            (!genericInertia() || st.inertiaProgram.Compile(vs, Pick(st.overrides.inertia, glsl::inertiaLowPass)));
  return ok ? ffgl::FF_SUCCESS : ffgl::FF_FAIL;
}

void FXBase::Clean() {
  FXPipelineState& st = state_;
  st.ReleasePrograms();
  st.ReleaseTargets();
  TargetPool::Release(st.scaled);
  st.storedScaled = {};
  debris_.Release();
  st.historyFailed = false;
  st.copyFailed = false;
  st.stabilisationActive = false;
  st.historyActive = false;
  frameTimer_.Release();
}

}  // namespace vex
