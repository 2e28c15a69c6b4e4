#include "framework/FXPipelineState.h"

namespace vex {

bool FXPipelineState::EnsureFieldSet(int fieldHeight, bool motionPass, bool genericInertia, bool* created) {
  if (created) *created = false;
  const FrameSize requested{kFieldWidth, fieldHeight};
  if (storedField == requested && maskWork.Exists() && maskBlur.Exists()) return true;

  // Targets are only ever created after their release, so a target that survived a
  // failed attempt is replaced rather than refused.
  int creation = 0;
  auto recreate = [&](RenderTarget& target) {
    target.Release();
    if (creation++ == failFieldCreation) return false;
    return target.Create(static_cast<uint32_t>(requested.width), static_cast<uint32_t>(requested.height),
                         GL_RGBA16F);
  };
  // A set made only in part must not survive: its mask targets would already have
  // the new size, and once the host went back to the stored size the check above
  // would take the set as complete and draw into targets that do not exist.
  auto fail = [&] {
    ReleaseFieldSet();
    return false;
  };

  if (!recreate(maskWork) || !recreate(maskBlur) || !recreate(maskField.copy[0]) || !recreate(maskField.copy[1])) {
    return fail();
  }

  if (motionPass) {
    if (!recreate(motionField.copy[0]) || !recreate(motionField.copy[1])) return fail();
    // The trail starts from nothing rather than from whatever the driver left.
    motionField.copy[0].Clear();
    motionField.copy[1].Clear();
    motionWarmup = 2;
  }

  // Velocities and displacements integrate from frame to frame, so they must start
  // at exactly zero.
  for (int i = 0; i < 2; ++i) {
    if (!recreate(physics.copy[i]) || !recreate(spring.copy[i])) return fail();
    if (i == 0 && genericInertia && !recreate(inertia)) return fail();
    physics.copy[i].Clear();
    spring.copy[i].Clear();
  }

  fieldWarmup = 2;
  physicsWarmup = 2;
  storedField = requested;
  if (created) *created = true;
  return true;
}

void FXPipelineState::ReleaseFieldSet() {
  maskWork.Release();
  maskBlur.Release();
  maskField.Release();
  motionField.Release();
  physics.Release();
  spring.Release();
  inertia.Release();
}

void FXPipelineState::ReleaseTargets() {
  ReleaseFieldSet();
  stabilised.Release();
  history.Release();
  storedField = {};
  storedStabilisation = {};
}

void FXPipelineState::ReleasePrograms() {
  for (ffglkit::Shader* program : {&maskProgram, &blurProgram, &motionProgram, &physicsProgram,
                                   &inputStabiliseProgram, &fieldStabiliseProgram, &inertiaProgram,
                                   &historyProgram, &copyProgram}) {
    program->FreeGLResources();
  }
}

}  // namespace vex
