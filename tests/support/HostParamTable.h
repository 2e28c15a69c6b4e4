// The plugin's 21 parameters as a host sees them through plugMain: names, display
// names, groups, types, ranges, defaults and option labels (options report the
// range 0..1), and the texts a host's browser shows for the plugin.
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
  const char* group;
  uint32_t type;
  float min, max, def;
  std::vector<const char*> labels;
};

inline const std::vector<HostParamRow>& HostParamTable() {
  using ffgl::FF_TYPE_OPTION;
  using ffgl::FF_TYPE_STANDARD;
  static const std::vector<HostParamRow> rows = {
      {"Mode", "Mode", "Look", FF_TYPE_OPTION, 0, 1, 1, {"Fill", "Dots", "Both"}},
      {"Hue", "Hue", "Look", FF_TYPE_STANDARD, 0, 1, 0.36f, {}},
      {"Density", "Density", "Look", FF_TYPE_STANDARD, 0, 1, 0.6f, {}},
      {"Glow", "Glow", "Look", FF_TYPE_STANDARD, 0, 1, 0.5f, {}},
      {"Volume_3D", "Volume 3D", "Look", FF_TYPE_STANDARD, 0, 1, 0, {}},
      {"Mix", "Mix", "Look", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Motion_Mode", "Motion Mode", "Motion", FF_TYPE_OPTION, 0, 1, 0, {"No Motion", "Motion"}},
      {"Motion", "Motion", "Motion", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Motion_Sens", "Motion Sens", "Motion", FF_TYPE_STANDARD, 0, 1, 0.6f, {}},
      {"Motion_Decay", "Motion Decay", "Motion", FF_TYPE_STANDARD, 0, 0.99f, 0.92f, {}},
      {"Studio_3D", "Studio 3D", "Look", FF_TYPE_STANDARD, 0, 1, 0, {}},
      {"Debris", "Debris", "Debris", FF_TYPE_STANDARD, 0, 1, 0.35f, {}},
      {"Collide", "Collide", "Debris", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Ground", "Ground", "Debris", FF_TYPE_STANDARD, 0, 1, 1, {}},
      {"Material",
       "Material",
       "Debris",
       FF_TYPE_OPTION,
       0,
       1,
       0,
       {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light", "Sparks",
        "Sand Dust", "Digital"}},
      {"Edge_Smooth", "Edge Smooth", "Body", FF_TYPE_STANDARD, 0, 1, 0.8f, {}},
      {"Inertia", "Inertia", "Body", FF_TYPE_STANDARD, 0, 2, 1, {}},
      {"Scope", "Scope", "Key", FF_TYPE_OPTION, 0, 1, 1, {"Full Frame", "Person"}},
      {"Mask_Source", "Mask Source", "Key", FF_TYPE_OPTION, 0, 1, 0, {"Alpha (Mattebloom)", "Luma Key"}},
      {"Luma_Key", "Luma Key", "Key", FF_TYPE_STANDARD, 0, 1, 0.12f, {}},
      {"Render_Scale", "Render Scale", "Output", FF_TYPE_OPTION, 0, 1, 0, {"Auto", "Full", "75%", "50%"}},
  };
  return rows;
}

// The plugin's description and About text (code 13).
constexpr const char* kHostDescription =
    "Draws a glowing single-hue look over a keyed performer (fill, outline and sparkling edge dots) that "
    "follows the body, with optional 3D lighting, motion reveal and debris.";
constexpr const char* kHostAbout = "Vex Lumenshade 1.0. Copyright (c) The Vex Lumenshade authors. MIT License.";

}  // namespace vextest
