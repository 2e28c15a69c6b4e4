// The plugin's 21 parameters as a host sees them through plugMain: names, display
// names, types, ranges, defaults and option labels (options report the range 0..1).
// The Linux end-to-end tests and the Windows check program both hold the module to
// this one table. Header-only, with no GL and no test framework, so any program
// can include it.
#pragma once

#include <cstdint>
#include <vector>

#include "ffgl/FfglAbi.h"

namespace vextest {

struct HostParamRow {
  const char* name;
  const char* display;
  uint32_t type;
  float min, max, def;
  std::vector<const char*> labels;
};

inline const std::vector<HostParamRow>& HostParamTable() {
  using ffgl::FF_TYPE_OPTION;
  using ffgl::FF_TYPE_STANDARD;
  static const std::vector<HostParamRow> rows = {
      {"Mode", "Mode", FF_TYPE_OPTION, 0, 1, 1, {"Fill", "Dots", "Both"}},
      {"Hue", "Hue", FF_TYPE_STANDARD, 0, 1, 0.36f, {}},
      {"Density", "Density", FF_TYPE_STANDARD, 0, 1, 0.6f, {}},
      {"Glow", "Glow", FF_TYPE_STANDARD, 0, 1, 0.5f, {}},
      {"Volume_3D", "Volume 3D", FF_TYPE_STANDARD, 0, 1, 0, {}},
      {"Mix", "Mix", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Motion_Mode", "Motion Mode", FF_TYPE_OPTION, 0, 1, 0, {"No Motion", "Motion"}},
      {"Motion", "Motion", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Motion_Sens", "Motion Sens", FF_TYPE_STANDARD, 0, 1, 0.6f, {}},
      {"Motion_Decay", "Motion Decay", FF_TYPE_STANDARD, 0, 0.99f, 0.92f, {}},
      {"Studio_3D", "Studio 3D", FF_TYPE_STANDARD, 0, 1, 0, {}},
      {"Debris", "Debris", FF_TYPE_STANDARD, 0, 1, 0.35f, {}},
      {"Collide", "Collide", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Ground", "Ground", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Material",
       "Material",
       FF_TYPE_OPTION,
       0,
       1,
       0,
       {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light", "Sparks",
        "Sand Dust", "Digital"}},
      {"Edge_Smooth", "Edge Smooth", FF_TYPE_STANDARD, 0, 1, 0.8f, {}},
      {"Inertia", "Inertia", FF_TYPE_STANDARD, 0, 2, 1, {}},
      {"Scope", "Scope", FF_TYPE_OPTION, 0, 1, 1, {"Full Frame", "Person"}},
      {"Mask_Source", "Mask Source", FF_TYPE_OPTION, 0, 1, 0, {"Alpha (Mattebloom)", "Luma Key"}},
      {"Luma_Key", "Luma Key", FF_TYPE_STANDARD, 0, 1, 0.12f, {}},
      {"Render_Scale", "Render Scale", FF_TYPE_OPTION, 0, 1, 0, {"Auto", "Full", "75%", "50%"}},
  };
  return rows;
}

}  // namespace vextest
