/*
 * Declares the Lumenshade effect's six parameters, then hands its program text to FXBase. The
 * setup turns on the 3D studio, uses the Light material for "Auto" debris and names Volume_3D as
 * the volume parameter. The default constructor uses the system environment.
 */
#include "effects/DUDI_Lumenshade.h"

#include <utility>

#include "effects/lumenshade.glsl.h"

namespace vex {

DUDI_Lumenshade::DUDI_Lumenshade() : DUDI_Lumenshade(FrameworkEnv::System()) {}

DUDI_Lumenshade::DUDI_Lumenshade(FrameworkEnv env) : FXBase(std::move(env)) {
  AddOption("Mode", {"Fill", "Dots", "Both"}, 1);
  AddRange("Hue", 0.36f, 0.0f, 1.0f);
  AddRange("Density", 0.6f, 0.0f, 1.0f);
  AddRange("Glow", 0.5f, 0.0f, 1.0f);
  AddRange("Volume_3D", 0.0f, 0.0f, 1.0f);
  AddRange("Mix", 1.0f, 0.0f, 1.0f);
  EffectSetup setup;
  setup.studio3D = true;
  setup.autoMaterial = MaterialKind::kLight;
  setup.volumeParam = "Volume_3D";  // finish() hands vol3D at most Volume_3D
  SetupEffect(glsl::lumenshade, setup);
}

DUDI_Lumenshade::~DUDI_Lumenshade() = default;

}  // namespace vex
