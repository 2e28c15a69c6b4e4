#include "framework/FXPipelineState.h"

namespace vex {

namespace {

// Targets are only ever created after their release, so a target that survived a
// failed attempt is replaced rather than refused.
bool Recreate(RenderTarget& target, int width, int height) {
  target.Release();
  return target.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), GL_RGBA16F);
}

}  // namespace

bool FXPipelineState::EnsureFieldSet(int fieldHeight, bool motionPass, bool genericInertia, bool* created) {
  if (created) *created = false;
  const FrameSize requested{kFieldWidth, fieldHeight};
  if (storedField == requested && maskWork.Exists() && maskBlur.Exists()) return true;

  const int w = requested.width;
  const int h = requested.height;
  if (!Recreate(maskWork, w, h) || !Recreate(maskBlur, w, h) || !Recreate(maskField.copy[0], w, h) ||
      !Recreate(maskField.copy[1], w, h)) {
    return false;
  }

  if (motionPass) {
    if (!Recreate(motionField.copy[0], w, h) || !Recreate(motionField.copy[1], w, h)) return false;
    // The trail starts from nothing rather than from whatever the driver left.
    motionField.copy[0].Clear();
    motionField.copy[1].Clear();
    motionWarmup = 2;
  }

  // Velocities and displacements integrate from frame to frame, so they must start
  // at exactly zero.
  for (int i = 0; i < 2; ++i) {
    if (!Recreate(physics.copy[i], w, h) || !Recreate(spring.copy[i], w, h)) return false;
    if (i == 0 && genericInertia && !Recreate(inertia, w, h)) return false;
    physics.copy[i].Clear();
    spring.copy[i].Clear();
  }

  fieldWarmup = 2;
  physicsWarmup = 2;
  storedField = requested;
  if (created) *created = true;
  return true;
}

void FXPipelineState::ReleaseTargets() {
  maskWork.Release();
  maskBlur.Release();
  maskField.Release();
  motionField.Release();
  physics.Release();
  spring.Release();
  inertia.Release();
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
