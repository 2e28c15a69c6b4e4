// What each analysis and output program is checked for at link: its block (the
// plan's struct for the pass, PassUniforms.h) and its samplers, on units 0, 1, ...
// in the order the pass binds them.
#pragma once

#include "framework/MainUniforms.h"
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
      ProgramInterface::Of<PhysicsUniforms>({"fieldTex", "physTex", "physVTex", "flowTex", "flowReachTex", "spreadTex"});
  return i;
}
// The physics without its velocity window reads neither the flow inputs nor their
// reach; its stencil mark reads the reach alone.
inline const ProgramInterface& PhysicsStill() {
  static const ProgramInterface i = [] {
    ProgramInterface still = ProgramInterface::Of<PhysicsUniforms>({"fieldTex", "physTex", "physVTex"});
    still.Sampler("flowTex", 3, true);
    still.Sampler("flowReachTex", 4, true);
    still.Sampler("spreadTex", 5);
    return still;
  }();
  return i;
}
inline const ProgramInterface& PhysicsMark() {
  static const ProgramInterface i = [] {
    ProgramInterface mark = ProgramInterface::Of<PhysicsUniforms>({});
    mark.Sampler("fieldTex", 0, true);
    mark.Sampler("physTex", 1, true);
    mark.Sampler("physVTex", 2, true);
    mark.Sampler("flowTex", 3, true);
    mark.Sampler("flowReachTex", 4);
    mark.Sampler("spreadTex", 5, true);
    return mark;
  }();
  return i;
}
inline const ProgramInterface& SpreadSource() {
  static const ProgramInterface i = ProgramInterface::Samplers({"fieldTex", "physTex"});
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
// The disc pass: the main program's frame values and the three textures of its
// inertia disc, which both programs declare: the mark reads the reach's (the field's
// size and the cells), the disc the displacement.
inline const ProgramInterface& InertiaDisc() {
  static const ProgramInterface i = [] {
    ProgramInterface disc = ProgramInterface::Of<MainUniforms>({});
    disc.Sampler("physField", 0, true);
    disc.Sampler("inertiaReach", 1, true);
    disc.Sampler("inertiaDisplacement", 2);
    return disc;
  }();
  return i;
}
inline const ProgramInterface& InertiaDiscMark() {
  static const ProgramInterface i = [] {
    ProgramInterface mark = ProgramInterface::Of<MainUniforms>({"physField", "inertiaReach"});
    mark.Sampler("inertiaDisplacement", 2, true);
    return mark;
  }();
  return i;
}
inline const ProgramInterface& Copy() {
  static const ProgramInterface i = ProgramInterface::Samplers({"src"});
  return i;
}

}  // namespace vex::interfaces
