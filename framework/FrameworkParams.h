// The framework's own parameters: how an effect sets them up, the handles the
// framework keeps to them once they are declared, and their values read once per
// frame as typed fields. Each parameter is one row of the table in
// FrameworkParams.cpp: its declaration, its default and the field it is read into.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "debris/MaterialTable.h"

namespace ffglqs {
class Param;
class Plugin;
}  // namespace ffglqs

namespace vex {

enum class ScopeOption { kFullFrame = 0, kPerson = 1 };
enum class MaskSourceOption { kAlpha = 0, kLumaKey = 1 };

// What an effect chooses when it sets up the framework.
struct EffectSetup {
  bool studio3D = false;                                // declares Studio_3D, composes the 3D figure
  MaterialKind autoMaterial = MaterialKind::kFragment;  // the row the Material option "Auto" picks
  ScopeOption defaultScope = ScopeOption::kPerson;
  MaskSourceOption defaultMaskSource = MaskSourceOption::kAlpha;
  std::string effectGroup = "Look";  // the host's section for the effect's own parameters
  // The effect's own parameter whose value is the largest amount it hands the common
  // library's vol3D, if it has one: at 0.001 or below the volume leaves every colour
  // as it is, and the frame can take a main program composed without it.
  std::string volumeParam;
};

// The framework parameters' values in one frame, as the host set them.
struct FrameValues {
  float motionMode = 0.0f;  // Motion_Mode: above 0.5 the look shows where the performer moves
  float motion = 0.0f;
  float motionSens = 0.0f;
  float motionDecay = 0.0f;
  float studio3D = 0.0f;  // Studio_3D, where the effect declared it
  float debris = 0.0f;
  float collide = 0.0f;
  float ground = 0.0f;
  int material = 0;  // Material, rounded to its option
  float edgeSmooth = 0.0f;
  float inertia = 0.0f;
  float scope = 0.0f;       // Scope: below 0.5 "Full Frame"
  float maskSource = 0.0f;  // Mask_Source as the host set it; the mask program rounds it
  float lumaKey = 0.0f;
  float renderScale = 0.0f;  // Render_Scale's option, as the host set it
  // The effect's volume parameter (EffectSetup::volumeParam); 1 where it names none,
  // so that the volume is never taken for off.
  float volume = 1.0f;
};

class FrameworkParams {
 public:
  // How many parameters the framework can declare (rows of its table).
  static constexpr std::size_t kCount = 15;

  // Declares the framework's parameters after the effect's own, in the order hosts
  // see them. The motion group is left out when the effect has its own Motion_Sens.
  void Declare(ffglqs::Plugin& plugin, const EffectSetup& setup, bool motionGroup);
  // The values this frame. A parameter the framework did not declare reads as its
  // declared default; only the motion group can be missing, and then nothing reads it.
  FrameValues Read() const;
  // The same values for an instance nobody has touched (what a fresh frame sees).
  static FrameValues Defaults(const EffectSetup& setup);

 private:
  using Handle = std::shared_ptr<ffglqs::Param>;
  // Resolved once, by name and first match, as the host addresses parameters: an
  // effect that declares one of these names itself keeps its own.
  void Resolve(const ffglqs::Plugin& plugin);

  EffectSetup setup_;
  std::array<Handle, kCount> handles_;  // one per row of the table, null where not declared
  Handle volume_;                       // the effect's volume parameter, when it names one
};

}  // namespace vex
