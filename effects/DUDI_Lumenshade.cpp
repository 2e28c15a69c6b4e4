#include "effects/DUDI_Lumenshade.h"

#include "effects/lumenshade.glsl.h"

namespace vex {

DUDI_Lumenshade::DUDI_Lumenshade() {
  AddOption("Mode", {"Fill", "Dots", "Both"}, 1);
  AddRange("Hue", 0.36f, 0.0f, 1.0f);
  AddRange("Density", 0.6f, 0.0f, 1.0f);
  AddRange("Glow", 0.5f, 0.0f, 1.0f);
  AddRange("Volume_3D", 0.0f, 0.0f, 1.0f);
  AddRange("Mix", 1.0f, 0.0f, 1.0f);
  // Studio 3D on; "Auto" debris is row 6 ("Light"); standard Scope / Mask_Source defaults.
  SetupEffect(glsl::lumenshade, /*make3D*/ 1, /*defaultMaterial*/ 6, /*defaultsVariant*/ 0);
}

DUDI_Lumenshade::~DUDI_Lumenshade() = default;

}  // namespace vex
