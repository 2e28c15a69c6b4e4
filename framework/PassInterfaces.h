// What each analysis and output program is checked for at link: its block (the
// plan's struct for the pass, PassUniforms.h) and its samplers, on units 0, 1, ...
// in the order the pass binds them.
#pragma once

#include "framework/PassUniforms.h"
#include "gl/ProgramInterface.h"

namespace vex::interfaces {

using ffglkit::ProgramInterface;

inline const ProgramInterface& InputStabilise() {
  static const ProgramInterface i = ProgramInterface::Of<StabiliseUniforms>({"inputTexture", "prevTex"});
  return i;
}
inline const ProgramInterface& History() {
  static const ProgramInterface i = ProgramInterface::Of<HistoryUniforms>({"curTex", "prevTex", "histTex"});
  return i;
}
inline const ProgramInterface& Mask() {
  static const ProgramInterface i = ProgramInterface::Of<MaskUniforms>({"inputTexture"});
  return i;
}
inline const ProgramInterface& Blur() {
  static const ProgramInterface i = ProgramInterface::Of<BlurUniforms>({"src"});
  return i;
}
inline const ProgramInterface& FieldSmooth() {
  static const ProgramInterface i = ProgramInterface::Of<FieldSmoothUniforms>({"curTex", "prevTex"});
  return i;
}
inline const ProgramInterface& Motion() {
  static const ProgramInterface i = ProgramInterface::Of<MotionUniforms>({"inputTexture", "prevTex"});
  return i;
}
inline const ProgramInterface& FlowInputs() {
  static const ProgramInterface i = ProgramInterface::Of<FlowInputUniforms>({"fieldTex", "physVTex"});
  return i;
}
inline const ProgramInterface& Physics() {
  static const ProgramInterface i =
      ProgramInterface::Of<PhysicsUniforms>({"fieldTex", "physTex", "physVTex", "flowTex", "flowReachTex"});
  return i;
}
inline const ProgramInterface& FlowReach() {
  static const ProgramInterface i = ProgramInterface::Of<FlowInputUniforms>({"flowTex"});
  return i;
}
inline const ProgramInterface& InertiaLowPass() {
  static const ProgramInterface i = ProgramInterface::Of<InertiaLowPassUniforms>({"physTex"});
  return i;
}
inline const ProgramInterface& InertiaReach() {
  static const ProgramInterface i = ProgramInterface::Of<InertiaReachUniforms>({"src"});
  return i;
}
inline const ProgramInterface& Copy() {
  static const ProgramInterface i = ProgramInterface::Samplers({"src"});
  return i;
}

}  // namespace vex::interfaces
